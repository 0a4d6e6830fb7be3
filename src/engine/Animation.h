#pragma once

#include "engine/Action.h"
#include "engine/SpriteFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace mirvo {

/// Frames shown one after another, each for the same time.
struct Animation {
    std::vector<SpriteFrameRef> frames;
    float secondsPerFrame = 0.1f;
    int loops = 1;

    float duration() const { return static_cast<float>(frames.size()) * secondsPerFrame * static_cast<float>(loops); }
    /// Frames named `prefix` + 1, 2, … `count` + `suffix` from the sprite-frame cache; missing ones are recorded
    /// and shown as the placeholder.
    static std::shared_ptr<Animation> fromFrameNames(const std::string& prefix, int count, float secondsPerFrame,
                                                     const std::string& suffix = ".png", int loops = 1);
};

/// Plays an animation on a sprite. The sprite takes the size of each frame and keeps the last one at the end.
class Animate final : public Action {
public:
    explicit Animate(std::shared_ptr<const Animation> animation);
    void start(Node* target) override;
    void update(float progress) override;
    const Animation& animation() const { return *m_animation; }

private:
    std::shared_ptr<const Animation> m_animation;
    int m_shown = -1;
};

std::shared_ptr<Action> animate(std::shared_ptr<const Animation> animation);

} // namespace mirvo
