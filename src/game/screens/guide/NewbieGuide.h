#pragma once

#include "engine/Layer.h"
#include "game/screens/guide/StoryLine.h"

#include <cstdint>
#include <optional>

namespace mirvo {

class ColorLayer;
class Sprite;
struct Touch;

/// The tutorial overlay that a screen lays over itself to lead a new player to one control at a time: a mask that
/// darkens all but a rectangular hole, a filter that lets only touches inside the hole through, a pointing finger
/// and the story dialogues. It holds no tutorial of its own: the screen says where the hole and the finger go and
/// which story to tell, and a story's end acts back on the overlay. It stays at its parent's origin, so holes and
/// hints are in the coordinates of the screen it lies on.
///
/// The overlay keeps only weak hold of its mask and finger: acting on one that was never made, or is gone, does
/// nothing.
class NewbieGuide : public Layer {
public:
    NewbieGuide();
    ~NewbieGuide() override;

    /// The overlay, registered in the data store as the live one; the position is not used.
    static Handle<NewbieGuide> create(Vec2 position);

    /// A new mask with its hole at `position` (lower-left corner) of `size`, dark (alpha 200) when `show`, else
    /// invisible; either way only touches in the hole pass. A zero size lets none through.
    void MengBan(bool show, Vec2 position, Size size);
    /// Removes the newest mask; the hole goes on filtering touches.
    void RemoveMengbang();
    /// A pulsing tap hint at the point.
    void CreateShouAni(Vec2 position);
    /// A finger that swipes across the middle of the rectangle, left to right.
    void CreateShouAni(Vec2 position, Size size);
    void RemoveShouzhi();
    /// Shows or hides the finger; showing it clears the mask, hiding it darkens the mask.
    void SetShouzhiVisible(bool visible);
    /// True clears the newest mask, false darkens it.
    void SetMengbanVisible(bool clear);
    /// Opens a story in the box the screens use.
    void AddjuqingByID(e_StoryType id);
    /// Opens the guided duel's introduction.
    void Addjuqing();
    /// Opens the story of the first growth-road level's swipe.
    void AddjuqingToPveofSilde();
    /// Removes the whole overlay, with its mask, hint and any story.
    void RemoveNewguide();

    /// The touch filter: a touch in the hole, edges included, goes on to the screen; any other is taken.
    bool onTouchBegan(const Touch& touch);

    Rect hole() const { return {_holePos, _holeSize}; }
    /// The newest mask's opacity; nullopt without one.
    std::optional<std::uint8_t> maskOpacity() const;
    bool isFingerShown() const;

    // The drawing order of the overlay's parts, and how they rank for drawing and touches.
    static constexpr int kMaskZ = 10;
    static constexpr int kSwipeZ = 19;
    static constexpr int kStoryZ = 20;
    static constexpr int kTapHintZ = 251;
    static constexpr float kMaskGlobalZ = 400;
    static constexpr float kStoryGlobalZ = 200;
    static constexpr float kGameStoryGlobalZ = 300;
    static constexpr std::uint8_t kDark = 200;

private:
    void openStory(e_StoryType id, float globalZ);

    WeakHandle<Layer> _mengbanNode;
    WeakHandle<ColorLayer> _mengbanColor;
    Vec2 _holePos;
    Size _holeSize;
    WeakHandle<Node> _shouzhi;
    WeakHandle<Sprite> _shouzhiSprite;
};

} // namespace mirvo
