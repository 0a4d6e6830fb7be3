/*
 * Leads a new player by darkening the screen around a hole, pointing with an animated finger and
 * opening story boxes. `create` registers the guide with the data store and installs a touch
 * filter; the caller adds it to a screen and then asks for a mask, a finger or a story. The filter
 * reads only the hole set by `MengBan`, not the mask's look, so touches can be held back under a
 * clear mask. Mask and finger are kept as weak handles, because the node tree owns them.
 */
#include "game/screens/guide/NewbieGuide.h"

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

namespace mirvo {
namespace {

constexpr char kRipple[] = "Game/dianquan.png";
constexpr char kFinger[] = "Game/shouzhi.png";
constexpr float kBlinkSeconds = 1.3f;
constexpr float kSwipeSeconds = 1.2f;
/// The finger points with its tip, the picture's top-left corner.
constexpr Vec2 kFingerTip{0, 1};
/// The story box's share of the visible area.
constexpr float kStoryWidth = 0.9f;
constexpr float kStoryHeight = 0.26f;
constexpr int kStoryLayout = 2;

} // namespace

NewbieGuide::NewbieGuide() = default;

NewbieGuide::~NewbieGuide() {
    // Asks for an existing store only, so that destroying a guide late does not bring a new store
    // to life. The store holds a raw pointer, which must be cleared before the guide is gone.
    if (DataManagement* store = DataManagement::existingInstance()) {
        store->ClearNewBieguidNode(this);
    }
}

Handle<NewbieGuide> NewbieGuide::create(Vec2) {
    auto guide = std::make_shared<NewbieGuide>();
    DataManagement::getInstance()->SetNewBieguidNode(guide.get());
    auto filter = TouchListener::create();
    filter->setSwallowTouches(true);
    // The listener belongs to the guide, so the callback holds a raw pointer; a shared handle
    // would form a cycle and keep the guide alive for good.
    filter->onBegan = [raw = guide.get()](const Touch& touch) { return raw->onTouchBegan(touch); };
    guide->addTouchListener(filter);
    return guide;
}

bool NewbieGuide::onTouchBegan(const Touch& touch) {
    // An empty hole lets nothing through, not even a touch on its one point.
    const Vec2 at = touch.location;
    const bool inHole = _holeSize.width > 0 && _holeSize.height > 0 && at.x >= _holePos.x &&
                        at.x <= _holePos.x + _holeSize.width && at.y >= _holePos.y &&
                        at.y <= _holePos.y + _holeSize.height;
    // True claims the touch, and the swallowing listener then keeps it from the nodes below. The
    // hole's edges count as inside: for a hole at (100, 200) sized 150 by 150, a touch at (250,
    // 350) passes and one at (251, 350) is held.
    return !inHole;
}

// `show` decides only how dark the mask is; the hole filters touches either way. The handles
// follow the newest mask, so call `RemoveMengbang` before putting up another.
void NewbieGuide::MengBan(bool show, Vec2 position, Size size) {
    _holePos = position;
    _holeSize = size;
    auto container = Layer::create();
    addChild(container, kMaskZ);
    container->setGlobalZ(kMaskGlobalZ);
    auto colour = ColorLayer::create({0, 0, 0, show ? kDark : std::uint8_t{0}}, Director::kDesignSize);
    colour->setShade(show);
    // Drawn only outside the hole; an empty hole leaves the whole screen dark.
    auto clip = ClippingNode::create(Rect{position, size});
    clip->setInverted(true);
    clip->setContentSize(size);
    clip->addChild(colour);
    container->addChild(clip, 1);
    _mengbanNode = container;
    _mengbanColor = colour;
}

// Only the picture goes. The hole keeps its last place and size, and the touch filter goes on
// using them.
void NewbieGuide::RemoveMengbang() {
    if (auto container = _mengbanNode.lock()) {
        container->removeAllChildren();
        container->removeFromParent();
    }
    _mengbanNode.reset();
    _mengbanColor.reset();
}

void NewbieGuide::CreateShouAni(Vec2 position) {
    auto ripple = Sprite::create(kRipple);
    ripple->setPosition(position);
    addChild(ripple, kTapHintZ);
    auto finger = Sprite::create(kFinger);
    finger->setAnchorPoint(kFingerTip);
    finger->setPosition(ripple->contentSize().width / 2, ripple->contentSize().height / 2);
    // As the ripple's child the finger moves, hides and goes with it, so `_shouzhi` needs to name
    // only the ripple.
    ripple->addChild(finger);
    // Both blink in step: the ripple spreads and fades while the finger lifts away, then both are back.
    ripple->runAction(repeatForever(sequence(fadeTo(0, 255), fadeOut(kBlinkSeconds))));
    finger->runAction(repeatForever(sequence(fadeOut(kBlinkSeconds), fadeTo(0, 255))));
    _shouzhi = ripple;
    _shouzhiSprite = finger;
}

// The finger sweeps along the middle of the area from left to right, then jumps back. For (100,
// 200) sized 300 by 80 it runs from (100, 240) to (400, 240) in 1.2 seconds.
void NewbieGuide::CreateShouAni(Vec2 position, Size size) {
    const Vec2 from{position.x, position.y + size.height / 2};
    const Vec2 to{position.x + size.width, from.y};
    auto finger = Sprite::create(kFinger);
    finger->setAnchorPoint(kFingerTip);
    finger->setPosition(from);
    addChild(finger, kSwipeZ);
    finger->runAction(repeatForever(sequence(easeSineOut(moveTo(kSwipeSeconds, to)), place(from))));
    _shouzhi = finger;
    _shouzhiSprite = finger;
}

void NewbieGuide::RemoveShouzhi() {
    if (auto hint = _shouzhi.lock()) {
        hint->removeFromParent();
    }
    _shouzhi.reset();
    _shouzhiSprite.reset();
}

// Finger and mask go opposite ways: showing the finger clears the mask, and hiding it darkens the
// mask.
void NewbieGuide::SetShouzhiVisible(bool visible) {
    if (auto hint = _shouzhi.lock()) {
        hint->setVisible(visible);
    }
    SetMengbanVisible(visible);
}

void NewbieGuide::SetMengbanVisible(bool clear) {
    if (auto colour = _mengbanColor.lock()) {
        colour->setOpacity(clear ? 0 : kDark);
    }
}

// No value means there is no mask, while 0 means a mask that is up but clear.
std::optional<std::uint8_t> NewbieGuide::maskOpacity() const {
    if (auto colour = _mengbanColor.lock()) {
        return colour->opacity();
    }
    return std::nullopt;
}

bool NewbieGuide::isFingerShown() const {
    auto hint = _shouzhi.lock();
    return hint && hint->isVisible();
}

void NewbieGuide::openStory(e_StoryType id, float globalZ) {
    const Vec2 corner = VisibleRect::rightTop();
    auto story = StoryLine::CreateJuqingKuang(kStoryLayout, {kStoryWidth * corner.x, kStoryHeight * corner.y}, id);
    // With no box made for the id, the call leaves the guide as it was.
    if (!story) {
        return;
    }
    // Ranked above every node of the screens, the box hears every touch while it is shown.
    story->setGlobalZ(globalZ);
    addChild(story, kStoryZ);
}

void NewbieGuide::AddjuqingByID(e_StoryType id) {
    openStory(id, kStoryGlobalZ);
}

void NewbieGuide::Addjuqing() {
    openStory(ST_FIRST_MATCH_INTRO, kGameStoryGlobalZ);
}

void NewbieGuide::AddjuqingToPveofSilde() {
    openStory(ST_PVE_SWIPE, kGameStoryGlobalZ);
}

void NewbieGuide::RemoveNewguide() {
    // When this drops the last handle, the destructor runs and takes the guide out of the data
    // store.
    removeFromParent();
}

} // namespace mirvo
