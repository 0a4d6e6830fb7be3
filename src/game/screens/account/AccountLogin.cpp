/*
 * Shows the login form and carries an account login through in two steps. ButtonCallBack reads the
 * typed values from the stored settings, tests them and starts the connection; zhangHaoDengLu
 * sends them when the account-login notification arrives. The form listens for that notification
 * only between onEnter and onExit. The steps hand nothing to each other directly, so the second
 * reads the same settings again.
 */
#include "game/screens/account/AccountLogin.h"

#include "engine/Director.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountForms.h"
#include "game/screens/account/AccountTips.h"
#include "game/screens/account/Register.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

namespace mirvo {

Handle<AccountLogin> AccountLogin::create() {
    auto form = std::make_shared<AccountLogin>();
    return form->init() ? form : nullptr;
}

bool AccountLogin::init() {
    // This has to come first: it sets _frame, which the addFormBox calls below dereference.
    initUi();
    addButton();
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    // A kept account and password fill the boxes, so that one tap logs in with them.
    const std::string account = DataManagement::getXmlString(keys::kAccount);
    const std::string password = DataManagement::getXmlString(keys::kPassword);
    // The heights 0.6 and 0.5 repeat those of the captions in initUi, so a caption and its box
    // have to be moved together.
    addFormBox(*_frame, account.empty() ? kAccountPrompt : account.c_str(), EditBox::InputFlag::Sensitive,
               IPUTBOX_ACCOUNT, {0.6f * w, 0.6f * h});
    addFormBox(*_frame, password.empty() ? kPasswordPrompt : password.c_str(), EditBox::InputFlag::Password,
               IPUTBOX_PASSWORD, {0.6f * w, 0.5f * h});
    return true;
}

void AccountLogin::initUi() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    // At z -1 the blocker lies behind the form's own children, which are added at 0 or above.
    addBlocker(*this, {.z = -1});
    _frame = addFormBackground(*this);
    addFormLabel(*this, "账  号：", 65, {0.27f * w, 0.6f * h});
    addFormLabel(*this, "密  码：", 65, {0.27f * w, 0.5f * h});
}

void AccountLogin::addButton() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    auto menu = addMenu(*this);
    auto callback = [this](MenuItem& item) { ButtonCallBack(item); };
    // The namespace is spelled out because the member addButton hides the free function of the
    // same name.
    mirvo::addButton(*menu, kActionButton, "注  册", {0.3f * w, 0.38f * h}, callback,
                     {.fontSize = 70, .pressedFontSize = 63, .scale = 0.8f, .slot = {.tag = kRegisterTag}});
    mirvo::addButton(*menu, kActionButton, "登  录", {0.7f * w, 0.38f * h}, callback,
                     {.fontSize = 70, .pressedFontSize = 63, .scale = 0.8f, .slot = {.tag = kLoginTag}})
        ->setRole(ButtonRole::Main);
    addFormBackButton(*menu, callback, kBackTag);
}

void AccountLogin::onEnter() {
    Layer::onEnter();
    // The callback captures this form, so the subscription is kept in a member that onExit can
    // end.
    m_connected = NotificationCentre::getInstance()->observe(kNotificationAccountLogin,
                                                             [this](const Value&) { zhangHaoDengLu(); });
}

void AccountLogin::onExit() {
    // Off the screen the form logs nobody in.
    m_connected.end();
    Layer::onExit();
}

void AccountLogin::ButtonCallBack(MenuItem& sender) {
    switch (sender.tag()) {
    case kLoginTag: {
        const std::string account = DataManagement::getXmlString(keys::kInputAccount);
        const std::string password = DataManagement::getXmlString(keys::kInputPasswordOne);
        // The order of the tests matters. A refused box stores a message in place of its value, so
        // that is looked for before the password rule, which would otherwise judge the message as
        // if it were a password.
        if (account.empty() || password.empty()) {
            addTip(*this, kEmptyText);
        } else if (const auto warning = checkWarning({account, password})) {
            addTip(*this, *warning);
        } else if (!isAcceptablePassword(password)) {
            addTip(*this, kBadPasswordText);
        } else {
            // The login type is set before connecting, so that it is in place when the connection
            // comes up.
            NetWorkManager::getInstance()->setLoginType(NetWorkManager::kAccountLogin);
            NetWorkManager::getInstance()->connectServer(0);
        }
        break;
    }
    case kRegisterTag:
        if (auto form = Register::create()) {
            addChild(form);
        }
        break;
    case kBackTag:
        // Nothing may touch the form after this, since the parent's handle may have been the last
        // one.
        removeFromParent();
        break;
    default:
        break;
    }
}

void AccountLogin::zhangHaoDengLu() {
    DataManagement& store = *DataManagement::getInstance();
    // Both flags are false because the player names an account here; LoginLayer passes true for
    // both when it asks for a new visitor account.
    store.setDataToServerLogin(false, false, DataManagement::getXmlString(keys::kInputAccount),
                               DataManagement::getXmlString(keys::kInputPasswordOne), "", "");
    store._isAccountLogin = true;
}

bool isAcceptablePassword(const std::string& password) {
    // The length counts bytes: "abc12" fails with 5 and "abc123" passes with 6. Two Chinese
    // characters also make 6 bytes in UTF-8, so the length alone would not stop them.
    return password.size() >= 6 && !InputBox::IncludeChinese(password.c_str());
}

} // namespace mirvo
