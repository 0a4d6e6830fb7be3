/*
 * Makes nodes, styles and places them, and adds them to a parent, keeping no state between calls.
 * The small builders pass through put() for z order and tag, while buttons and hotspots join their
 * menu through addItem() with the same slot. addModalFrame() and addPageFrame() are compositions
 * of the small builders, and there the order of calls matters as much as the z orders. The
 * returned handle refers to the node already in the tree, so later changes through it show on the
 * screen.
 */
#include "game/kit/Builders.h"

#include "game/kit/BlockLayer.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace mirvo {
namespace {

// Applies to the pressed image alone and multiplies with the button's own scale: at a style scale
// of 1.5 the pressed image shows at 1.35.
constexpr float kPressedScale = 0.9f;

// The page frame's pictures.
constexpr char kBackdrop[] = "Background/bg_mask.png";
constexpr char kPageFrame[] = "PublicUI/frame_big.png";
constexpr char kOrnamentDown[] = "PublicUI/frame_down.png";
constexpr char kOrnamentUp[] = "PublicUI/frame_up.png";
constexpr char kOrnamentSide[] = "PublicUI/frame_lr.png";
constexpr char kTitlePlate[] = "PublicUI/publicTitle.png";
// Lies above the menu that addModalFrame() would use and above content at lower z on the frame, so
// a screen that must cover an ornament needs a higher z.
constexpr int kOrnamentZ = 5;

/// The round buttons with a back, return or close mark, and the captions of a cancel and a close: what Escape
/// presses.
constexpr const char* kBackPictures[] = {kBackButton, "PublicUI/go_back.png", "Exchange/back.png", "Game/fanhui.png"};
// Compared after the spaces are dropped, so a caption added here must be written without them.
constexpr const char* kBackCaptions[] = {"取消", "关闭"};

void put(Node& parent, const Handle<Node>& child, Slot slot) {
    parent.addChild(child, slot.z, slot.tag);
}

Handle<Sprite> placeSprite(Node& parent, Handle<Sprite> sprite, Vec2 position, const SpriteStyle& style) {
    sprite->setScale(style.scale);
    sprite->setAnchorPoint(style.anchor);
    sprite->setPosition(position);
    put(parent, sprite, style.slot);
    return sprite;
}

} // namespace

Handle<Label> addLabel(Node& parent, std::string text, float fontSize, Vec2 position, const LabelStyle& style) {
    auto label = Label::create(std::move(text), fontSize, style.face);
    label->setColor(style.colour);
    label->setAnchorPoint(style.anchor);
    // Wrap width and alignment come before the fit, which measures the label as it then stands.
    if (style.wrapWidth > 0) {
        label->setWrapWidth(style.wrapWidth);
    }
    label->setAlignment(style.align);
    if (style.fitWidth > 0) {
        fitFontToWidth(*label, style.fitWidth);
    }
    label->setPosition(position);
    put(parent, label, style.slot);
    return label;
}

void fitFontToWidth(Label& label, float width) {
    // Glyphs are about proportional to the font, so one step nearly fits; the second takes off what rounding left.
    for (int step = 0; step < 2 && label.contentSize().width > width; ++step) {
        // With width 200, a text 300 wide at font 40 goes to 26.7; should it then measure 202, the
        // second step gives 26.4. The loop's test also keeps the divisor above zero for any width
        // from 0 up, so an empty label is left alone.
        label.setFontSize(label.fontSize() * width / label.contentSize().width);
    }
}

Handle<Sprite> addSprite(Node& parent, const std::string& picture, Vec2 position, const SpriteStyle& style) {
    return placeSprite(parent, Sprite::create(picture), position, style);
}

Handle<Sprite> addFrameSprite(Node& parent, const std::string& frameName, Vec2 position, const SpriteStyle& style) {
    return placeSprite(parent, Sprite::createWithFrame(frameName), position, style);
}

Handle<NineSliceSprite> addPanel(Node& parent, Size size, Vec2 centre, const std::string& picture, Slot slot) {
    auto panel = NineSliceSprite::create(picture);
    panel->setPreferredSize(size);
    panel->setPosition(centre);
    put(parent, panel, slot);
    return panel;
}

Handle<ColorLayer> addDimmer(Node& parent, std::uint8_t alpha, Slot slot) {
    auto dimmer = ColorLayer::create({0, 0, 0, alpha}, VisibleRect::getVisibleRect().size);
    dimmer->setShade(true);
    put(parent, dimmer, slot);
    return dimmer;
}

Handle<BlockLayer> addBlocker(Node& parent, Slot slot) {
    auto blocker = BlockLayer::create();
    put(parent, blocker, slot);
    return blocker;
}

Handle<Menu> addMenu(Node& parent, Slot slot) {
    auto menu = Menu::create();
    // With the menu at the origin, item positions read as positions in the parent; addHotspot()
    // counts on this for its rectangle.
    menu->setPosition(0, 0);
    put(parent, menu, slot);
    return menu;
}

Handle<MenuItemSprite> addButton(Menu& menu, const std::string& picture, const std::string& text, Vec2 position,
                                 MenuItem::Callback callback, const ButtonStyle& style) {
    // A picture alone still gets the blank caption, so that every button has its "pLabel".
    const std::string caption = text.empty() ? " " : text;
    // The blank caption takes font size 1 whatever the style says, so that its label needs next to
    // no room. Other sizes lose their fraction: 40.5 becomes 40.
    const int size = text.empty() ? 1 : static_cast<int>(style.fontSize);
    const int pressedSize = text.empty()                ? 1
                            : style.pressedFontSize > 0 ? static_cast<int>(style.pressedFontSize)
                                                        : size;
    auto normal = menuSprite(caption.c_str(), size, picture, 1.0f);
    auto pressed = menuSprite(caption.c_str(), pressedSize, picture, kPressedScale);
    // The caption is found by name, so menuSprite() must have named it, the blank one included.
    // Both images take the colour, or the text would change colour under the finger.
    if (style.textColour != kWhite) {
        for (const auto& image : {normal, pressed}) {
            image->childByName(kButtonLabelName)->setColor(style.textColour);
        }
    }
    auto item = MenuItemSprite::create(normal, pressed, std::move(callback));
    item->setScale(style.scale);
    item->setPosition(position);
    item->setRole(buttonRole(picture, text));
    menu.addItem(item, style.slot.z, style.slot.tag);
    return item;
}

// Drops plain spaces byte by byte, which leaves UTF-8 characters whole because their bytes are
// never a space. A caption "取 消" becomes "取消" and gives Back on whatever picture; a back picture
// gives Back with whatever caption.
ButtonRole buttonRole(std::string_view picture, std::string_view caption) {
    std::string bare;
    for (const char c : caption) {
        if (c != ' ') {
            bare += c;
        }
    }
    // The whole path has to match, so the same picture under another folder or spelling gets no
    // role from it.
    const bool back = std::find(std::begin(kBackPictures), std::end(kBackPictures), picture) != std::end(kBackPictures);
    const bool cancel = std::find(std::begin(kBackCaptions), std::end(kBackCaptions), bare) != std::end(kBackCaptions);
    return back || cancel ? ButtonRole::Back : ButtonRole::None;
}

Handle<MenuItemSprite> addHotspot(Menu& menu, Rect area, MenuItem::Callback callback, Slot slot) {
    // Called twice below, because the normal and the pressed state need a sprite of their own. The
    // sprites have no picture; their size alone gives the button its extent.
    auto image = [&area] {
        auto sprite = Sprite::create();
        sprite->setContentSize(area.size);
        return sprite;
    };
    auto item = MenuItemSprite::create(image(), image(), std::move(callback));
    // Items are placed by their centre: an area at (100, 50) of 200 by 80 puts the item at (200,
    // 90).
    item->setPosition(area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2);
    menu.addItem(item, slot.z, slot.tag);
    return item;
}

// Blocker, dimmer and frame share z 0, so the order of these calls stacks them: a blocker added
// last would lie over the frame and take the touches meant for its buttons.
ModalFrame addModalFrame(Node& popup, Size frameSize, Vec2 centre, std::uint8_t dim) {
    addBlocker(popup);
    addDimmer(popup, dim);
    auto frame = addPanel(popup, frameSize, centre);
    // The menu is a child of the frame, so button positions count from the frame's corner, and z 1
    // lifts it over content added at the default z.
    auto menu = addMenu(*frame, {.z = 1});
    return {std::move(frame), std::move(menu)};
}

// Measures are fractions of the visible area, so the page follows the screen: at 1080 by 1920 the
// frame is about 1070 by 1730 and the title's font about 60.
Handle<NineSliceSprite> addPageFrame(Node& page, const std::string& title) {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    const Vec2 centre = VisibleRect::center();

    addBlocker(page);
    auto backdrop = addSprite(page, kBackdrop, centre, {.slot = {.z = 1}});
    backdrop->setShade(true);
    // Replaces the even scale that addSprite() set, since width and height need different factors
    // here.
    backdrop->setScale(1.0000362f, 0.9375272f);

    // At z 2 the plate covers the frame although it is added earlier. Backdrop and frame share z
    // 1, so the backdrop has to go in first or it would hide the frame.
    auto plate = addSprite(page, kTitlePlate, {centre.x, 0.9367f * height}, {.slot = {.z = 2}});
    const Size plateSize = plate->contentSize();
    addLabel(*plate, title, 0.056f * width, {0.5f * plateSize.width, 0.4338f * plateSize.height},
             {.colour = kGold, .face = FontFace::Display, .slot = {.z = 1}});

    auto frame = addPanel(page, {0.991f * width, 0.901f * height}, centre, kPageFrame, {.z = 1});
    const Size frameSize = frame->contentSize();
    addSprite(*frame, kOrnamentDown, {0.5f * frameSize.width, 0.0179f * frameSize.height}, {.slot = {.z = kOrnamentZ}});
    addSprite(*frame, kOrnamentUp, {0.5f * frameSize.width, 0.9821f * frameSize.height}, {.slot = {.z = kOrnamentZ}});
    // Three ornaments down each side, spread by their own height.
    for (const auto& [x, turn] : {std::pair{0.0206f, 0.0f}, std::pair{0.9785f, 180.0f}}) {
        // Starts afresh for each side, so both columns stand at the same heights.
        float y = 0;
        for (int k = 0; k < 3; ++k) {
            // Added without a position, because the place depends on the height of the loaded
            // picture.
            auto side = addSprite(*frame, kOrnamentSide, {}, {.slot = {.z = kOrnamentZ}});
            const float sideHeight = side->contentSize().height;
            // For an ornament 100 high on a frame 1000 high the centres come to 148.3, 317.7 and
            // 487.1, which leaves 69.4 between neighbours.
            y = k == 0 ? sideHeight / 2 + 0.0983f * frameSize.height : y + sideHeight + 0.0694f * frameSize.height;
            side->setPosition(x * frameSize.width, y);
            // One picture serves both sides; the half turn is about its centre, so the position
            // holds.
            side->setRotation(turn);
        }
    }
    return frame;
}

} // namespace mirvo
