/*
 * Computes easing curves as plain functions of linear progress and wraps each of them around an
 * action. The curve functions keep no state, so they can be called in any order and from several
 * actions at once. A factory moves its action, together with a curve held in a std::function, into
 * eased(), which builds the Ease. Curves that need only the progress are passed as they are, while
 * a rate or period is captured by value in a lambda and so stays fixed for that action.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>

namespace mirvo {

namespace curve {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// The usual overshoot of the back curves: about a tenth past the end.
constexpr float kOvershoot = 1.70158f;

} // namespace

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    // The reciprocal exponent makes this the inverse of easeIn: with rate 2, easeIn(0.5) is 0.25
    // and easeOut(0.25) is 0.5. The rate must not be zero.
    return std::pow(t, 1 / rate);
}

float easeInOut(float t, float rate) {
    const float doubled = t * 2;
    // The second half is the first turned about the midpoint, and both give 0.5 at t = 0.5. With
    // rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return doubled < 1 ? 0.5f * std::pow(doubled, rate) : 1.0f - 0.5f * std::pow(2 - doubled, rate);
}

float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}

float sineOut(float t) {
    return std::sin(t * kPi / 2);
}

float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float exponentialIn(float t) {
    // The start is pinned because the formula alone would give 2^-10 - 0.001 there, slightly below
    // zero.
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}

float exponentialOut(float t) {
    // Without the test the curve would stop at 1 - 2^-10, about 0.999, and never quite reach the
    // end.
    return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (t * 2 - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (t * 2 - 1)));
}

float backIn(float t) {
    // The result is negative until t is about 0.63 and lowest, about -0.1, near t = 0.42.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

float backOut(float t) {
    const float u = t - 1;
    // This is 1 - backIn(1 - t) written out, so the overshoot lies above 1 near the end.
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

float backInOut(float t) {
    const float overshoot = kOvershoot * 1.525f;
    float doubled = t * 2;
    if (doubled < 1) {
        return doubled * doubled * ((overshoot + 1) * doubled - overshoot) / 2;
    }
    // Moves the second half onto -1 to 0, where the backOut shape applies; both halves give 0.5
    // where they meet.
    doubled -= 2;
    return doubled * doubled * ((overshoot + 1) * doubled + overshoot) / 2 + 1;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    // A quarter period turns the sine into a negative cosine, so the swing is at its full height
    // when u is 0 and the curve arrives at exactly 1. The period is a divisor and must not be
    // zero.
    const float shift = period / 4;
    const float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - shift) * kPi * 2 / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    const float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * kPi * 2 / period) + 1;
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    const float shift = period / 4;
    const float u = t * 2 - 1;
    if (u < 0) {
        return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - shift) * kPi * 2 / period);
    }
    return std::pow(2.0f, -10 * u) * std::sin((u - shift) * kPi * 2 / period) * 0.5f + 1;
}

float bounceOut(float t) {
    // All four arcs share the factor 2.75 squared, 7.5625, so each one meets the next at exactly
    // 1. The second arc, for instance, dips to 0.75 at its centre and is 0.5 / 2.75 wide on either
    // side, which adds 0.25 again.
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
    return t < 0.5f ? bounceIn(t * 2) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

} // namespace curve

namespace {

ActionHandle eased(ActionHandle action, std::function<float(float)> function) {
    return std::make_shared<Ease>(std::move(action), std::move(function));
}

} // namespace

ActionHandle easeIn(ActionHandle action, float rate) {
    // The curve:: prefix is needed: inside this function a bare easeIn names the factory, not the
    // curve.
    return eased(std::move(action), [rate](float t) { return curve::easeIn(t, rate); });
}
ActionHandle easeOut(ActionHandle action, float rate) {
    return eased(std::move(action), [rate](float t) { return curve::easeOut(t, rate); });
}
ActionHandle easeInOut(ActionHandle action, float rate) {
    return eased(std::move(action), [rate](float t) { return curve::easeInOut(t, rate); });
}
ActionHandle easeSineIn(ActionHandle action) {
    return eased(std::move(action), curve::sineIn);
}
ActionHandle easeSineOut(ActionHandle action) {
    return eased(std::move(action), curve::sineOut);
}
ActionHandle easeSineInOut(ActionHandle action) {
    return eased(std::move(action), curve::sineInOut);
}
ActionHandle easeExponentialIn(ActionHandle action) {
    return eased(std::move(action), curve::exponentialIn);
}
ActionHandle easeExponentialOut(ActionHandle action) {
    return eased(std::move(action), curve::exponentialOut);
}
ActionHandle easeExponentialInOut(ActionHandle action) {
    return eased(std::move(action), curve::exponentialInOut);
}
ActionHandle easeBackIn(ActionHandle action) {
    return eased(std::move(action), curve::backIn);
}
ActionHandle easeBackOut(ActionHandle action) {
    return eased(std::move(action), curve::backOut);
}
ActionHandle easeBackInOut(ActionHandle action) {
    return eased(std::move(action), curve::backInOut);
}
ActionHandle easeElasticIn(ActionHandle action, float period) {
    return eased(std::move(action), [period](float t) { return curve::elasticIn(t, period); });
}
ActionHandle easeElasticOut(ActionHandle action, float period) {
    return eased(std::move(action), [period](float t) { return curve::elasticOut(t, period); });
}
ActionHandle easeElasticInOut(ActionHandle action, float period) {
    return eased(std::move(action), [period](float t) { return curve::elasticInOut(t, period); });
}
ActionHandle easeBounceIn(ActionHandle action) {
    return eased(std::move(action), curve::bounceIn);
}
ActionHandle easeBounceOut(ActionHandle action) {
    return eased(std::move(action), curve::bounceOut);
}
ActionHandle easeBounceInOut(ActionHandle action) {
    return eased(std::move(action), curve::bounceInOut);
}

} // namespace mirvo
