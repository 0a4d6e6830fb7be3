#pragma once

#include "engine/Sprite.h"

namespace mirvo {

struct Touch;

/// The small framed head of a player in the cells of the lists: the picture of the player's portrait id and sex,
/// or the robot's, in a round frame. A finger put down on it opens the player's card over the running scene, a
/// friend's card for a friend, another player's otherwise; the touch goes on to the list below, so that it still
/// scrolls. The creating screen keeps the player's account id in the portrait's tag; a head without one is a
/// picture only.
class HeadPortraits : public Sprite {
public:
    /// No picture and no card: the frame alone.
    static constexpr int kFrameOnly = 0;
    /// The robot's picture, whatever the sex.
    static constexpr int kRobot = 99;

    static Handle<HeadPortraits> crateHead(int iconId, int sex);

    int iconId() const { return m_iconId; }
    /// The picture inside the frame, or null for the frame alone.
    const Handle<Sprite>& picture() const { return m_picture; }

private:
    bool Init(int iconId, int sex);
    bool onTouchBegan(const Touch& touch);

    int m_iconId = 0;
    Handle<Sprite> m_picture;
};

} // namespace mirvo
