#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace mirvo {

/// The opening of every game: "ready" plays between two closed doors, the doors ring and slide apart to uncover
/// the board, and the game begins; the game music starts with it. In the first guided duel the end opens the
/// tutorial's introduction instead, whose end begins the game. It runs once, 3 s in all, and cannot be skipped.
class ReadyGoLayer : public Layer {
public:
    static Handle<ReadyGoLayer> create();

    /// From the start to the doors' opening, and the doors' slide.
    static constexpr float kReadySeconds = 2.4f;
    static constexpr float kDoorSeconds = 0.6f;

private:
    bool init();
    void ReadyGo();
    void RemoveReady();
    void RemoveGo();

    Handle<Sprite> m_leftDoor;
    Handle<Sprite> m_rightDoor;
    Handle<Sprite> m_readySprite;
};

} // namespace mirvo
