/*
 * Builds menu buttons from cached sprite frames. The factories differ only in how they make the
 * two pictures; they all pass them to setImages(), which also sets the place and the callback, so
 * a button is complete when it is handed out. A toggle also remembers its two frame names and a
 * flag, from which changeImage() later picks the picture to show.
 */
#include "game/kit/STBButton.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace mirvo {
namespace {

constexpr float kCaptionSize = 50;

// Makes a new sprite on each call. The factories rely on this, since the normal and the pressed
// state each need a node of their own, even when both show the same frame.
Handle<Sprite> frame(const std::string& name) {
    return Sprite::createWithFrame(name);
}

/// The picture with `centred` on its middle.
Handle<Sprite> withCentred(Handle<Sprite> base, Handle<Node> centred) {
    // The middle is taken from the base's own size: on a background of 200 by 80 the child goes to
    // (100, 40). Both handles are used without a test, so both must hold a node.
    const Size size = base->contentSize();
    centred->setPosition(size.width / 2, size.height / 2);
    base->addChild(std::move(centred));
    return base;
}

Handle<Label> caption(const std::string& text) {
    auto label = Label::create(text, kCaptionSize);
    label->setColor({0, 0, 0});
    return label;
}

} // namespace

// Starts without pictures or callback; the factories fill them in through setImages().
STBButton::STBButton() : MenuItemSprite(nullptr, nullptr, nullptr, {}) {}

void STBButton::setImages(Handle<Node> normal, Handle<Node> selected, Vec2 position, Callback callback) {
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setCallback(std::move(callback));
    setPosition(position);
}

Handle<STBButton> STBButton::create(const std::string& normal, const std::string& selected, Vec2 position,
                                    Callback callback) {
    auto button = std::make_shared<STBButton>();
    button->setImages(frame(normal), frame(selected), position, std::move(callback));
    return button;
}

Handle<STBButton> STBButton::create(const std::string& normalBackground, const std::string& normalIcon,
                                    const std::string& selectedBackground, const std::string& selectedIcon,
                                    Vec2 position, Callback callback) {
    auto button = std::make_shared<STBButton>();
    button->setImages(withCentred(frame(normalBackground), frame(normalIcon)),
                      withCentred(frame(selectedBackground), frame(selectedIcon)), position, std::move(callback));
    return button;
}

Handle<STBButton> STBButton::create(const std::string& normalBackground, const std::string& selectedBackground,
                                    const std::string& icon, Vec2 position, Callback callback) {
    auto button = std::make_shared<STBButton>();
    // The icon is made twice because a node can hang under only one parent, and each background
    // needs its own.
    button->setImages(withCentred(frame(normalBackground), frame(icon)),
                      withCentred(frame(selectedBackground), frame(icon)), position, std::move(callback));
    return button;
}

Handle<STBButton> STBButton::createString(const std::string& normalBackground, const std::string& selectedBackground,
                                          const std::string& text, Vec2 position, Callback callback) {
    auto button = std::make_shared<STBButton>();
    button->setImages(withCentred(frame(normalBackground), caption(text)),
                      withCentred(frame(selectedBackground), caption(text)), position, std::move(callback));
    return button;
}

Handle<STBButton> STBButton::create(const std::string& name, float normalScale, float selectedScale, Vec2 position,
                                    Callback callback) {
    auto button = std::make_shared<STBButton>();
    auto normal = frame(name);
    // The scale belongs to the sprite and not to the frame, so two sprites of one frame can differ
    // in size.
    normal->setScale(normalScale);
    auto selected = frame(name);
    selected->setScale(selectedScale);
    button->setImages(normal, selected, position, std::move(callback));
    return button;
}

Handle<STBButton> STBButton::createChangeButton(const std::string& first, const std::string& second, Vec2 position,
                                                Callback callback) {
    auto button = std::make_shared<STBButton>();
    button->_firstFrameName = first;
    button->_secondFrameName = second;
    // True means that the first frame is the one on show, so the first changeImage() goes to the
    // second.
    button->_isSelect = true;
    button->setImages(frame(first), frame(second), position, std::move(callback));
    return button;
}

// For a toggle made of A and B, the first call shows B and clears the flag, the next shows A and
// sets it again. Both states get the same picture, so after the first call pressing no longer
// changes the look. Only createChangeButton() fills in the two names this relies on.
void STBButton::changeImage() {
    const std::string& shown = _isSelect ? _secondFrameName : _firstFrameName;
    changePng(shown, shown);
    _isSelect = !_isSelect;
}

// Leaves the flag and the remembered names alone, so a later changeImage() replaces these pictures
// with one of the toggle's own.
void STBButton::changePng(const std::string& normal, const std::string& selected) {
    setNormalImage(frame(normal));
    setSelectedImage(frame(selected));
}

} // namespace mirvo
