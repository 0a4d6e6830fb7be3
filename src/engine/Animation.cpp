/*
 * Builds animations from numbered frames and plays them by turning progress into a frame number.
 * The animation itself is shared and read only while it plays; each Animate keeps just the step it
 * showed last.
 */
#include "engine/Animation.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mirvo {

std::shared_ptr<Animation> Animation::fromFrameNames(const std::string& prefix, int count, float secondsPerFrame,
                                                     const std::string& suffix, int loops) {
    auto animation = std::make_shared<Animation>();
    animation->secondsPerFrame = secondsPerFrame;
    animation->loops = std::max(1, loops);
    SpriteFrameCache& cache = *SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        animation->frames.push_back(cache.frame(fmt::format("{}{}{}", prefix, i, suffix)));
    }
    return animation;
}

Animate::Animate(std::shared_ptr<const Animation> animation)
    : Action(animation ? animation->duration() : 0), m_animation(std::move(animation)) {
    if (!m_animation) {
        // An empty animation stands in for null, so update() and animation() can use the pointer
        // without a check.
        m_animation = std::make_shared<const Animation>();
    }
}

void Animate::start(Node* target) {
    Action::start(target);
    m_shown = -1;
}

void Animate::update(float progress) {
    const auto& frames = m_animation->frames;
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (frames.empty() || !sprite) {
        return;
    }
    const int count = static_cast<int>(frames.size());
    const int total = count * std::max(1, m_animation->loops);
    // Steps count through all loops. With 4 frames and 2 loops, progress 0.6 gives step 4, the
    // first frame of the second loop. Progress 1 would give 8, and the clamp makes it 7, so the
    // last frame stays.
    const int step = std::clamp(
        static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(total))), 0, total - 1);
    const int index = step % count;
    // Sets the frame only when the step changes, not on every update.
    if (step != m_shown) {
        m_shown = step;
        sprite->setSpriteFrame(frames[index]);
    }
}

std::shared_ptr<Action> animate(std::shared_ptr<const Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

} // namespace mirvo
