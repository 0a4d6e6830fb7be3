/*
 * Checks the helpers that assemble buttons, labels, cells and frames from pictures and text. Most
 * tests register pictures of known size on the fake platform, build a piece, and compare the
 * positions, scales and child order that follow from those sizes. Taps and drawing order are
 * checked on the finished tree, since other code relies on how the pieces are nested and named.
 */
#include "game/kit/Builders.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/KitFixture.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"

namespace mirvo::test {
namespace {

using Builders = KitTest;

// Finds the caption by name, so it also proves that the name was given. The reference stays valid
// because the image owns the label; it must not be used after the image has gone.
Label& caption(const Node& image) {
    auto label = image.childByName<Label>(kButtonLabelName);
    EXPECT_NE(label, nullptr);
    return *label;
}

TEST_F(Builders, MenuSpriteCentresItsNamedCaptionAndScalesWithIt) {
    platform.addPicture("b.png", 320, 120);
    auto normal = menuSprite("确定", 60, "b.png", 1.0f);
    auto pressed = menuSprite("确定", 60, "b.png", 0.9f);
    EXPECT_EQ(caption(*normal).text(), "确定");
    // Half of the 320 by 120 picture, so the caption is centred in the picture's own coordinates.
    EXPECT_EQ(caption(*normal).position(), (Vec2{160, 60}));
    EXPECT_EQ(caption(*normal).color(), kWhite);
    // The same font size shows smaller on the pressed image, through its own scale.
    const Rect shown = caption(*pressed).boundingBox();
    // The bounding box is in the coordinates of the pressed image, which leaves out that image's
    // own scale. Multiplying by its transform gives the width as seen, 0.9 of the normal one.
    const Transform toScene = pressed->localTransform();
    EXPECT_FLOAT_EQ(toScene.a * shown.size.width, 0.9f * caption(*normal).boundingBox().size.width);

    auto black = menuSpriteBlack("确定", 60, "b.png", 1.0f);
    ASSERT_EQ(black->children().size(), 1u);
    EXPECT_EQ(black->children()[0]->color(), kBlack);
    // The black variant has a label but leaves it unnamed, so a lookup by name does not find it.
    // The variant after it takes a text and creates no label.
    EXPECT_EQ(black->childByName(kButtonLabelName), nullptr);
    EXPECT_TRUE(menuSprite2("b.png", "不显示", 0.9f)->children().empty());
}

TEST_F(Builders, ACellShowsItsIconAtTheSquareOfItsScale) {
    platform.addPicture("cell.png", 400, 200);
    platform.addPicture("icon.png", 100, 100);
    // The fractions are of the cell's picture: the icon goes to 0.2 × 400 = 80 and 0.5 × 200 =
    // 100, the label to 0.6 × 400 = 240. The last argument scales both the cell and the icon
    // within it, so the icon shows at 0.9 × 0.9 = 0.81.
    auto cell = menuSprite3("cell.png", "icon.png", 0.2f, 0.5f, "金币", 40, 0, 0, 0, 0.6f, 0.5f, 0.9f);
    ASSERT_EQ(cell->children().size(), 2u);
    const Node& icon = *cell->children()[0];
    const Node& label = *cell->children()[1];
    EXPECT_EQ(icon.position(), (Vec2{80, 100}));
    EXPECT_FLOAT_EQ(cell->scale() * icon.scale(), 0.81f);
    EXPECT_FLOAT_EQ(label.position().x, 240);
    EXPECT_FLOAT_EQ(label.position().y, 100);
    EXPECT_EQ(label.color(), kBlack);
}

TEST_F(Builders, GreyingStaysUntilRemoved) {
    auto sprite = Sprite::create("any.png");
    graySprite(*sprite);
    // Greyed twice and cleared once: the state is a switch, not a count.
    graySprite(*sprite);
    EXPECT_TRUE(sprite->isGrey());
    removeGray(*sprite);
    EXPECT_FALSE(sprite->isGrey());
}

TEST_F(Builders, SavingANodeWritesAPictureOfItsWholeSize) {
    auto node = Sprite::create();
    node->setContentSize({100.7f, 50.2f});
    node->setAnchorPoint({0, 0});
    TongGuoSpriteSavetoFile(*node, "share.png");
    ASSERT_EQ(platform.images.written.size(), 1u);
    const Image& saved = platform.images.written.begin()->second;
    // The size 100.7 by 50.2 is cut down to whole pixels; rounding would have given a width of
    // 101.
    EXPECT_EQ(saved.width, 100);
    EXPECT_EQ(saved.height, 50);
}

TEST_F(Builders, AButtonFiresFromItsPressedPictureAndKeepsItsPlace) {
    platform.addPicture("b.png", 320, 120);
    auto menu = addMenu(*scene);
    int fired = 0;
    auto button = addButton(*menu, "b.png", "领取", {540, 300}, [&fired](MenuItem&) { ++fired; },
                            {.fontSize = 70, .pressedFontSize = 63, .textColour = kBlack, .slot = {.tag = 7}});
    EXPECT_EQ(button->tag(), 7);
    EXPECT_EQ(caption(*button->normalImage()).fontSize(), 70);
    EXPECT_EQ(caption(*button->selectedImage()).fontSize(), 63);
    EXPECT_EQ(caption(*button->selectedImage()).color(), kBlack);
    EXPECT_FLOAT_EQ(button->selectedImage()->scale(), 0.9f);
    // The picture is 320 wide, so the button reaches 160 to each side. A tap at 159 counts
    // although the pressed image, at 0.9, reaches only 144: the touch area does not shrink with
    // it.
    tap({540 + 159, 300});
    tap({540 + 161, 300});
    EXPECT_EQ(fired, 1);

    auto bare = addButton(*menu, "b.png", "", {540, 600}, {});
    EXPECT_EQ(caption(*bare->normalImage()).text(), " ");
}

TEST_F(Builders, LabelsTakeTheirStyle) {
    auto label = addLabel(*scene, "称谓:", 30, {200, 300}, {.colour = kYellow, .anchor = {0, 0.5f}, .slot = {.z = 3}});
    EXPECT_EQ(label->anchorPoint(), (Vec2{0, 0.5f}));
    EXPECT_EQ(label->color(), kYellow);
    EXPECT_EQ(label->localZ(), 3);
    EXPECT_EQ(label->parent(), scene.get());
    auto wrapped = addLabel(*scene, "一二三四五六七八九十", 40, {}, {.wrapWidth = 200});
    EXPECT_GT(wrapped->lineCount(), 1);
}

TEST_F(Builders, AModalFrameLiesOnItsBlockerAndDimmer) {
    auto popup = Layer::create();
    auto [frame, menu] = addModalFrame(*popup, {750, 460}, VisibleRect::center());
    // The order of the children is the order of the layers: the blocker that takes touches lies
    // lowest, then the dimmer, then the frame. The menu hangs on the frame and so lies above the
    // blocker.
    ASSERT_EQ(popup->children().size(), 3u);
    EXPECT_NE(dynamic_cast<BlockLayer*>(popup->children()[0].get()), nullptr);
    EXPECT_EQ(popup->children()[1]->opacity(), 200);
    EXPECT_EQ(popup->children()[2], frame);
    EXPECT_EQ(frame->contentSize(), (Size{750, 460}));
    EXPECT_EQ(menu->parent(), frame.get());
}

TEST_F(Builders, APageFrameSpreadsItsSideOrnamentsByTheirHeight) {
    platform.addPicture("PublicUI/frame_lr.png", 44, 300);
    auto page = Layer::create();
    auto frame = addPageFrame(*page, "好     友");
    EXPECT_EQ(frame->contentSize(), (Size{0.991f * 1080, 0.901f * 1920}));
    std::vector<float> left;
    for (const auto& child : frame->children()) {
        // Both sides use the same picture, so the rotation tells them apart: the left ones are not
        // turned.
        if (child->shownPicture() == "PublicUI/frame_lr.png" && child->rotation() == 0) {
            left.push_back(child->position().y);
        }
    }
    const float h = frame->contentSize().height;
    ASSERT_EQ(left.size(), 3u);
    // The height is 0.901 × 1920 = 1729.92. The first ornament's centre lies half its 300 above a
    // gap of about 170, at 320; each further one adds 300 and a gap of about 120, giving about 740
    // and 1160.
    EXPECT_FLOAT_EQ(left[0], 150 + 0.0983f * h);
    EXPECT_FLOAT_EQ(left[1], left[0] + 300 + 0.0694f * h);
    EXPECT_FLOAT_EQ(left[2], left[1] + 300 + 0.0694f * h);
    bool titled = false;
    // Searches the whole page, so the title may sit at any depth below it.
    page->walkInDrawingOrder([&titled](Node& node) { titled |= node.shownText() == "好     友"; });
    EXPECT_TRUE(titled);
}

TEST_F(Builders, AnchorsFollowTheVisibleArea) {
    // The origin is the lower left corner and y grows upwards, so the top anchors have y 1920 and
    // the bottom ones 0.
    EXPECT_EQ(VisibleRect::center(), (Vec2{540, 960}));
    EXPECT_EQ(VisibleRect::top(), (Vec2{540, 1920}));
    EXPECT_EQ(VisibleRect::right(), (Vec2{1080, 960}));
    EXPECT_EQ(VisibleRect::rightTop(), (Vec2{1080, 1920}));
    EXPECT_EQ(VisibleRect::bottom(), (Vec2{540, 0}));
    EXPECT_EQ(VisibleRect::rightBottom(), (Vec2{1080, 0}));
    EXPECT_EQ(VisibleRect::left(), (Vec2{0, 960}));
    EXPECT_EQ(VisibleRect::leftTop(), (Vec2{0, 1920}));
    EXPECT_EQ(VisibleRect::leftBottom(), (Vec2{0, 0}));
    EXPECT_EQ(VisibleRect::getVisibleRect(), (Rect{{0, 0}, {1080, 1920}}));
}

} // namespace
} // namespace mirvo::test
