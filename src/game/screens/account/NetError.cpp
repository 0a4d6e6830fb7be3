/*
 * Builds a modal frame with the message and a retry button, and answers that button by replacing
 * the whole scene with a new login scene.
 */
#include "game/screens/account/NetError.h"

#include "engine/Director.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/screens/account/LoginLayer.h"

namespace mirvo {
namespace {

constexpr Size kFrameSize{750, 460};
constexpr float kFrameRaise = 80;
constexpr float kTextWidth = 700;
constexpr ButtonStyle kRetryStyle{.fontSize = 55, .pressedFontSize = 49};

} // namespace

Handle<NetError> NetError::createError(const std::string& text) {
    auto popup = std::make_shared<NetError>();
    return popup->initError(text) ? popup : nullptr;
}

bool NetError::initError(const std::string& text) {
    setContentSize(Director::getInstance()->visibleSize());
    // The frame sits 80 above the centre to leave room for the button, whose negative y of the
    // same 80 puts it below the frame's lower edge.
    auto [frame, menu] = addModalFrame(*this, kFrameSize, VisibleRect::center() + Vec2{0, kFrameRaise});
    const Size size = frame->contentSize();
    addLabel(*frame, text, 40, {size.width / 2, size.height / 2},
             {.wrapWidth = kTextWidth, .align = TextAlign::Center});
    auto retry = addButton(
        *menu, kActionButton, kRetryCaption, {size.width / 2, -kFrameRaise},
        [this](MenuItem& item) { MenuAllCallback(item); }, kRetryStyle);
    retry->setName(text);
    return true;
}

// The popup is not removed by hand: it belongs to the scene being replaced.
void NetError::MenuAllCallback(MenuItem&) {
    Director::getInstance()->replaceScene(LoginLayer::createScene());
}

} // namespace mirvo
