/*
 * Lays a dimmer over the page, puts a framed panel with the account texts on it and answers the
 * touches. One listener, registered in init and removed in the destructor, carries a touch from
 * began, which may unmask the password, to ended, which masks it and may close the view. The
 * password label gets its text in showPassword alone, which reads the store anew each time.
 */
#include "game/screens/account/ShowMesaage.h"

#include "engine/Director.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"

namespace mirvo {

ShowMesaage::~ShowMesaage() {
    if (m_listener) {
        Director::getInstance()->touches().removeListener(m_listener.get());
    }
}

Handle<ShowMesaage> ShowMesaage::create() {
    auto view = std::make_shared<ShowMesaage>();
    return view->init() ? view : nullptr;
}

bool ShowMesaage::init() {
    auto dimmer = ColorLayer::create({0, 0, 0, 200}, contentSize());
    dimmer->setShade(true);
    addChild(dimmer, 1);
    auto frame = addPanel(*dimmer, {750, 500}, VisibleRect::center());
    m_frame = frame.get();
    const Size size = frame->contentSize();
    addLabel(*frame, kAccountCaption + DataManagement::getXmlString(keys::kAccount), 45,
             {0.1f * size.width, 0.75f * size.height}, kLeftStyle);
    m_password = addLabel(*frame, {}, 45, {0.1f * size.width, 0.5f * size.height}, kLeftStyle).get();
    // The label was made empty; this gives it its first text, the caption and the masked password.
    showPassword(false);
    addLabel(*frame, kReminder, 45, {0.1f * size.width, 0.25f * size.height}, kLeftStyle);

    m_listener = TouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    m_listener->onEnded = [this](const Touch& touch) { onTouchEnded(touch); };
    // A cancelled touch masks the password as well, but is no tap, so it skips the test that
    // closes the view.
    m_listener->onCancelled = [this](const Touch&) { showPassword(false); };
    Director::getInstance()->touches().addListener(m_listener, kTouchPriority);
    return true;
}

void ShowMesaage::showPassword(bool shown) {
    // Masked, so that a glance over the player's shoulder does not take it; shown while a finger holds it.
    const std::string password = DataManagement::getXmlString(keys::kPassword);
    m_password->setText(kPasswordCaption + (shown ? password : InputBox::ChanggePassWord(password)));
}

bool ShowMesaage::onTouchBegan(const Touch& touch) {
    if (m_password->containsScenePoint(touch.location)) {
        showPassword(true);
    }
    // Claims touches that miss the password too, so that onTouchEnded hears of a tap outside the
    // frame.
    return true;
}

void ShowMesaage::onTouchEnded(const Touch& touch) {
    showPassword(false);
    // The frame's rectangle is in its parent's coordinates, so the scene location is converted to
    // those first.
    if (!getSpritRect(*m_frame).contains(m_frame->parent()->fromScene(touch.location))) {
        // This may release the last handle to the view, so no member is used after it.
        removeFromParent();
    }
}

Rect ShowMesaage::getSpritRect(const NineSliceSprite& frame) {
    // The position is taken as the frame's middle: a frame of 750 by 500 at (400, 600) starts at
    // (25, 350).
    const Size size = frame.contentSize();
    const Vec2 position = frame.position();
    return {{position.x - size.width / 2, position.y - size.height / 2}, size};
}

} // namespace mirvo
