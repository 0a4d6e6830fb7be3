// The box that the network-wait overlay leaves when no reply came: back to the login, or reconnect in place.

#include "engine/Director.h"
#include "game/kit/Builders.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr Size kFrameSize{750, 460};
constexpr float kRaise = 80;
constexpr float kTextWidth = 400;
constexpr int kQuitTag = 1;
constexpr int kReconnectTag = 2;
constexpr ButtonStyle kChoice{.fontSize = 60, .pressedFontSize = 54, .scale = 0.8f};
/// `DataManagement::_menuTag` while the login scene is the open screen.
constexpr int kLoginScreenTag = 2;

} // namespace

Handle<GameCapacity> GameCapacity::createNetworkErrorTipFrame(std::string text) {
    return build([&](GameCapacity& popup) { return popup.InitNetworkErrorTip(std::move(text)); });
}

bool GameCapacity::InitNetworkErrorTip(std::string text) {
    auto [frame, menu] = addModalFrame(*this, kFrameSize, VisibleRect::center() + Vec2{0, kRaise});
    const Size size = frame->contentSize();
    addLabel(*frame, std::move(text), 40, {size.width / 2, size.height / 2},
             {.wrapWidth = kTextWidth, .align = TextAlign::Center});
    const auto act = [this](MenuItem& item) { CallBackNetworkError(item); };
    addButton(*menu, kActionButton, "退  出", {0.22f * size.width, -kRaise}, act, kChoice)->setTag(kQuitTag);
    addButton(*menu, kActionButton, "重  连", {0.78f * size.width, -kRaise}, act, kChoice)->setTag(kReconnectTag);
    return true;
}

void GameCapacity::CallBackNetworkError(MenuItem& sender) {
    DataManagement& store = *DataManagement::getInstance();
    switch (sender.tag()) {
    case kReconnectTag:
        // Unless the login scene is showing, the player stays where the failure happened.
        if (store._menuTag != kLoginScreenTag) {
            store._isLoginAgain = 1;
        }
        routes().reloginSilently();
        removeFromParent();
        break;
    case kQuitTag:
        // The login starts from the beginning, so every connection goes first, and none of them may log in
        // again by itself meanwhile; the login scene lifts the hold when it starts.
        store._isUserLogout = true;
        routes().closeConnection(ConnectionKind::Login);
        routes().closeConnection(ConnectionKind::Platform);
        routes().closeConnection(ConnectionKind::Battle);
        routes().openLoginScene();
        break;
    default:
        break;
    }
}

Handle<GameCapacity> GameCapacity::createNetworkErrorFrame(std::string text) {
    return build([&](GameCapacity& popup) { return popup.InitNetworkErrorFrame(std::move(text)); });
}

bool GameCapacity::InitNetworkErrorFrame(std::string text) {
    addBlocker(*this);
    addDimmer(*this);
    auto frame = addPanel(*this, kFrameSize, VisibleRect::center() + Vec2{0, kRaise});
    const Size size = frame->contentSize();
    addLabel(*frame, std::move(text), 40, {size.width / 2, size.height / 2},
             {.wrapWidth = kTextWidth, .align = TextAlign::Center});
    auto menu = addMenu(*this, {.z = 40});
    addButton(*menu, kActionButton, "退出游戏", {VisibleRect::center().x, 0.6f * VisibleRect::center().y},
              [this](MenuItem&) { removeFromParent(); }, {.fontSize = 70, .scale = 0.8f});
    return true;
}

} // namespace mirvo
