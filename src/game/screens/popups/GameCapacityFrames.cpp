// The decorated frames that most panels draw behind their content. They have no buttons and no behaviour; the
// screen adds its content above them.

#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/screens/popups/GameCapacity.h"

#include <initializer_list>

namespace mirvo {
namespace {

constexpr char kBackdrop[] = "Background/bg_mask.png";
constexpr char kInnerPanel[] = "PublicUI/frame_mask.png";
constexpr char kFrame[] = "PublicUI/frame_big.png";
constexpr char kOrnamentDown[] = "PublicUI/frame_down.png";
constexpr char kOrnamentUp[] = "PublicUI/frame_up.png";
constexpr char kOrnamentSide[] = "PublicUI/frame_lr.png";
constexpr char kTitlePlate[] = "PublicUI/publicTitle.png";
// Orders children within a frame, not within the popup, whose own panels all sit at z 1. The title
// plate shares this value.
constexpr int kOrnamentZ = 5;
constexpr float kTurned = 180;

/// The ornaments on the top and bottom edges of a frame, centred at these heights.
void addEdgeOrnaments(Node& frame, float downY, float upY) {
    // Both heights count from the frame's bottom edge in its own coordinates. The frame must
    // already have its final size, since the middle is taken from it.
    const float middle = frame.contentSize().width / 2;
    mirvo::addSprite(frame, kOrnamentDown, {middle, downY}, {.slot = {.z = kOrnamentZ}});
    mirvo::addSprite(frame, kOrnamentUp, {middle, upY}, {.slot = {.z = kOrnamentZ}});
}

/// One ornament on each side, the right one turned round, at these x and one height.
void addSideOrnaments(Node& frame, float leftX, float rightX, float y) {
    for (const auto& [x, turn] : {std::pair{leftX, 0.0f}, std::pair{rightX, kTurned}}) {
        mirvo::addSprite(frame, kOrnamentSide, {x, y}, {.slot = {.z = kOrnamentZ}})->setRotation(turn);
    }
}

} // namespace

Handle<GameCapacity> GameCapacity::createBigFrame(std::string title) {
    return build([&](GameCapacity& popup) { return popup.InitBigFrame(title); });
}

bool GameCapacity::InitBigFrame(const std::string& title) {
    // addPageFrame lays out the whole page, and the initialiser cannot report failure.
    addPageFrame(*this, title);
    return true;
}

Handle<GameCapacity> GameCapacity::createMidFrame() {
    return build([](GameCapacity& popup) { return popup.InitMidFrame(); });
}

bool GameCapacity::InitMidFrame() {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    const Vec2 centre = VisibleRect::center();
    mirvo::addSprite(*this, kBackdrop, centre, {.slot = {.z = 1}})->setScale(0.8254908f, 0.6436363f);
    // Sizes are fractions of the visible area. At 1080 by 1920 this panel is about 800 by 1140 and
    // the frame about 880 by 1220, which leaves a border of 40 on every side.
    addPanel(*this, {0.7407f * width, 0.5938f * height}, centre, kInnerPanel, {.z = 1});
    auto frame = addPanel(*this, {0.8148f * width, 0.6354f * height}, centre, kFrame, {.z = 1});
    const Size size = frame->contentSize();
    addEdgeOrnaments(*frame, 0.0231f * size.height, 0.9769f * size.height);
    // Two ornaments down each side, one just below the middle and one just above it.
    const float sideHeight = Sprite::create(kOrnamentSide)->contentSize().height;
    // Half the picture's height is taken off or added so that the gap between the two stays the
    // same for any picture. With a frame 1000 high and a picture 100 high, the centres lie at 416
    // and 584, and the facing edges at 466 and 534.
    for (const float y : {0.466f * size.height - sideHeight / 2, 0.534f * size.height + sideHeight / 2}) {
        addSideOrnaments(*frame, 0.0251f * size.width, 0.974f * size.width, y);
    }
    return true;
}

Handle<GameCapacity> GameCapacity::createSmallFrame() {
    return build([](GameCapacity& popup) { return popup.InitSmallFrame(); });
}

bool GameCapacity::InitSmallFrame() {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    const Vec2 centre = VisibleRect::center();
    addPanel(*this, {0.8426f * width, 0.4063f * height}, centre, kInnerPanel, {.z = 1});
    auto frame = addPanel(*this, {0.9167f * width, 0.4479f * height}, centre, kFrame, {.z = 1});
    const Size size = frame->contentSize();
    addEdgeOrnaments(*frame, 0.0179f * size.height, 0.9821f * size.height);
    // This frame is low, so one ornament at half height serves each side.
    addSideOrnaments(*frame, 0.0206f * size.width, 0.9785f * size.width, 0.5f * size.height);
    return true;
}

Handle<GameCapacity> GameCapacity::createFrame(std::string title, Size size) {
    // build runs the lambda once, before it returns, so the title can be captured by reference and
    // moved out.
    return build([&](GameCapacity& popup) { return popup.InitFrame(std::move(title), size); });
}

bool GameCapacity::InitFrame(std::string title, Size size) {
    const Vec2 centre = VisibleRect::center();
    // Margins here are fixed units, not fractions: a 900 by 600 frame gets an 815 by 510 panel.
    // The size must therefore exceed 85 by 90.
    addPanel(*this, {size.width - 85, size.height - 90}, centre, kInnerPanel, {.z = 1});
    // The frame must stay the last child added to the popup: InitEnterFDFrame and
    // InitEnterFightFrame fetch it with children().back() to put their texts on it. Ornaments and
    // title go on the frame itself for that reason.
    auto frame = addPanel(*this, size, centre, kFrame, {.z = 1});
    addEdgeOrnaments(*frame, 31, size.height - 33);
    addSideOrnaments(*frame, 22, size.width - 23, 0.5f * size.height);
    // The prompts pass an empty title and get the bare frame.
    if (!title.empty()) {
        auto plate = mirvo::addSprite(*frame, kTitlePlate, {0.5f * size.width, 0.9595f * size.height},
                                      {.slot = {.z = kOrnamentZ}});
        const Size plateSize = plate->contentSize();
        // The label is a child of the plate, so it is centred in the plate's coordinates and
        // follows it if the plate moves.
        addLabel(*plate, std::move(title), 60, {plateSize.width / 2, plateSize.height / 2},
                 {.colour = kGold, .face = FontFace::Display, .slot = {.z = 6}});
    }
    return true;
}

} // namespace mirvo
