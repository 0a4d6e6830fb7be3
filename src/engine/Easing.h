/*
 * Declares the easing curves and, for each one, a factory of matching name that wraps an action
 * with it.
 */
#pragma once

#include "engine/Actions.h"

namespace mirvo {

/// Curves that map linear progress (0 to 1) onto eased progress. Back and elastic curves overshoot.
namespace curve {
// The rate is an exponent: 1 leaves progress linear, and larger values make the start slower.
// easeOut uses its reciprocal, so zero is not allowed there.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// The period is the length of one swing, and the curve divides by it, so it must not be zero.
// Progress at or beyond either end returns exactly 0 or 1.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
} // namespace curve

ActionHandle easeIn(ActionHandle action, float rate);
ActionHandle easeOut(ActionHandle action, float rate);
ActionHandle easeInOut(ActionHandle action, float rate);
ActionHandle easeSineIn(ActionHandle action);
ActionHandle easeSineOut(ActionHandle action);
ActionHandle easeSineInOut(ActionHandle action);
ActionHandle easeExponentialIn(ActionHandle action);
ActionHandle easeExponentialOut(ActionHandle action);
ActionHandle easeExponentialInOut(ActionHandle action);
ActionHandle easeBackIn(ActionHandle action);
ActionHandle easeBackOut(ActionHandle action);
ActionHandle easeBackInOut(ActionHandle action);
ActionHandle easeElasticIn(ActionHandle action, float period = 0.3f);
ActionHandle easeElasticOut(ActionHandle action, float period = 0.3f);
// This curve runs on doubled progress, so a period of 0.3 spans only 0.15 of the action.
ActionHandle easeElasticInOut(ActionHandle action, float period = 0.3f);
ActionHandle easeBounceIn(ActionHandle action);
ActionHandle easeBounceOut(ActionHandle action);
ActionHandle easeBounceInOut(ActionHandle action);

} // namespace mirvo
