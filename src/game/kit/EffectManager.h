#pragma once

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Singleton.h"

#include <string>

namespace mirvo {

/// Turns an animation id into a frame animation, ready to run once on a sprite of the caller's: the board's flips
/// and highlights, the banners, the mentor effects, the chests, the result screens and the VIP marks. The frames
/// are those of the effect atlases that the start-up scene loads into the sprite-frame cache.
class EffectManager : public Singleton<EffectManager> {
public:
    /// A new animation of the id's frames, not yet running; null for an id without one, or whose frames were not
    /// loaded.
    Handle<Action> getAnimate(int id);
    /// The animation of frames `prefix`1.png to `prefix``count`.png, each shown for `secondsPerFrame`; null when
    /// the first is not loaded.
    Handle<Action> getAnimate(const std::string& prefix, float secondsPerFrame, int count);
};

} // namespace mirvo
