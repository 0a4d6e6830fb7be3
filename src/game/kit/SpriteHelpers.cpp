/*
 * Builds the picture nodes that buttons and list cells are made of. The captioned button images
 * share one helper, which centres a label on the picture, while the list cell places its icon and
 * caption by fractions of the background's size. Positions are worked out in the parent's unscaled
 * coordinates, and the parent's scale then acts on the children too. Short helpers switch a
 * sprite's grey drawing and save a node as a PNG.
 */
#include "game/kit/SpriteHelpers.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RenderToImage.h"
#include "game/kit/Builders.h"
#include "tables/TextHelpers.h"

#include <algorithm>

namespace mirvo {
namespace {

/// What a button's caption keeps clear of its icon and its edge, in all.
constexpr float kLabelMargin = 16;

Handle<Sprite> captioned(const std::string& text, int fontSize, const std::string& picture, float scale, Color3B colour,
                         bool named) {
    auto label = Label::create(text, static_cast<float>(fontSize));
    label->setColor(colour);
    auto sprite = Sprite::create(picture);
    const Size size = sprite->contentSize();
    // The size is the picture's own, before scaling: a picture of 200 by 80 gets its caption at
    // (100, 40) whatever `scale` is.
    label->setPosition(size.width / 2, size.height / 2);
    if (named) {
        sprite->addChild(label, 0, kButtonLabelName);
    } else {
        sprite->addChild(label);
    }
    sprite->setScale(scale);
    return sprite;
}

} // namespace

Handle<Sprite> menuSprite(const char* text, int fontSize, const std::string& picture, float scale) {
    return captioned(a2u(text), fontSize, picture, scale, {255, 255, 255}, true);
}

Handle<Sprite> menuSpriteBlack(const char* text, int fontSize, const std::string& picture, float scale) {
    return captioned(a2u(text), fontSize, picture, scale, {0, 0, 0}, false);
}

Handle<Sprite> menuSprite2(const std::string& picture, const std::string&, float scale) {
    auto sprite = Sprite::create(picture);
    sprite->setScale(scale);
    return sprite;
}

Handle<Sprite> menuSprite3(const std::string& background, const std::string& icon, float iconX, float iconY,
                           const char* text, int fontSize, int red, int green, int blue, float labelX, float labelY,
                           float scale) {
    auto cell = Sprite::create(background);
    cell->setScale(scale);
    const Size size = cell->contentSize();

    auto picture = Sprite::create(icon);
    picture->setScale(scale);
    picture->setPosition(size.width * iconX, size.height * iconY);
    cell->addChild(picture);

    auto label = Label::create(text, static_cast<float>(fontSize));
    label->setPosition(size.width * labelX, size.height * labelY);
    // A long number shrinks to stay between the icon and the edge.
    const float centre = size.width * labelX;
    // Measured in the background's own coordinates, where the icon is drawn at `scale`. With a
    // background 400 wide, an icon 100 wide at 0.2 and scale 1, the icon ends at 80 + 50 = 130. A
    // caption centred at 240 has 110 free on its left and 160 on its right; it grows both ways
    // from its centre, so the smaller side counts twice: 220 - 16 = 204.
    const float iconRight = size.width * iconX + picture->contentSize().width * scale / 2;
    const float room = 2 * std::min(centre - iconRight, size.width - centre) - kLabelMargin;
    // Without room, as when the caption's centre lies on the icon, the label keeps the font size
    // it was given.
    if (room > 0) {
        fitFontToWidth(*label, room);
    }
    label->setColor(
        {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)});
    cell->addChild(label);
    return cell;
}

void graySprite(Sprite& sprite) {
    sprite.setGrey(true);
}

void removeGray(Sprite& sprite) {
    sprite.setGrey(false);
}

void TongGuoSpriteSavetoFile(Node& node, const std::string& fileName) {
    // The caller gets no result, so a failed save shows up in the log alone.
    if (!saveNodeToPng(node, fileName)) {
        log::warning("Could not save the picture {}", fileName);
    }
}

} // namespace mirvo
