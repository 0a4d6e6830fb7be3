/*
 * Collects an account name and two passwords, checks them and registers over a login connection.
 * The input boxes and the handlers share no members: typed values pass through the settings store,
 * under the input keys. The button only checks and connects; the request goes out when the
 * manual-registration notification arrives. A later notification that the player must choose a
 * name, or may enter the main scene, counts as success and ends the visitor state.
 */
#include "game/screens/account/Register.h"

#include "engine/Settings.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountForms.h"
#include "game/screens/account/AccountLogin.h"
#include "game/screens/account/AccountTips.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

namespace mirvo {

Handle<Register> Register::create() {
    auto form = std::make_shared<Register>();
    return form->init() ? form : nullptr;
}

// initUi has to come first, since it sets _frame, to which the three boxes are added. Each box
// shares its height fraction with its label: 0.63, 0.55 and 0.47.
bool Register::init() {
    initUi();
    addButton();
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    addFormBox(*_frame, kRegisterPrompt, EditBox::InputFlag::Sensitive, IPUTBOX_ACCOUNT, {0.62f * w, 0.63f * h});
    addFormBox(*_frame, kRegisterPrompt, EditBox::InputFlag::Password, IPUTBOX_PASSWORD, {0.62f * w, 0.55f * h});
    addFormBox(*_frame, kRegisterPrompt, EditBox::InputFlag::Password, IPUTBOX_PASSWORD_AGAIN, {0.62f * w, 0.47f * h});
    return true;
}

void Register::initUi() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    addBlocker(*this, {.z = -10});
    _frame = addFormBackground(*this);
    addFormLabel(*this, "账   号：", 65, {0.27f * w, 0.63f * h});
    addFormLabel(*this, "密   码：", 65, {0.27f * w, 0.55f * h});
    addFormLabel(*this, "确认密码：", 60, {0.26f * w, 0.47f * h});
}

void Register::addButton() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    auto menu = addMenu(*this);
    // The namespace must be written out: inside this class the plain name finds the member
    // addButton, which takes no arguments.
    mirvo::addButton(*menu, kActionButton, "注  册", {0.5f * w, 0.37f * h},
                     [this](MenuItem& item) { okCallBack(item); },
                     {.fontSize = 70, .pressedFontSize = 63, .scale = 0.8f})
        ->setRole(ButtonRole::Main);
    addFormBackButton(*menu, [this](MenuItem&) { removeFromParent(); });
}

// The form listens only while it is on stage; onExit ends the same three subscriptions, so a form
// that has left does not react to another login.
void Register::onEnter() {
    Layer::onEnter();
    auto* centre = NotificationCentre::getInstance();
    m_connected = centre->observe(kNotificationManualRegistration, [this](const Value&) { manualRegistration(); });
    m_settled[0] = centre->observe(kNotificationSetName, [this](const Value&) { registered(); });
    m_settled[1] = centre->observe(kNotificationGoMainScene, [this](const Value&) { registered(); });
}

void Register::onExit() {
    m_connected.end();
    for (auto& subscription : m_settled) {
        subscription.end();
    }
    Layer::onExit();
}

void Register::okCallBack(MenuItem&) {
    const std::string account = DataManagement::getXmlString(keys::kInputAccount);
    const std::string password = DataManagement::getXmlString(keys::kInputPasswordOne);
    const std::string again = DataManagement::getXmlString(keys::kInputPasswordTwo);
    // The order decides which message appears. A password typed once and left empty the second
    // time counts as a mismatch; with all three boxes empty the passwords are equal, so the empty
    // text is shown.
    if (password != again) {
        addTip(*this, kMismatchText);
    } else if (password.empty() || again.empty() || account.empty()) {
        addTip(*this, AccountLogin::kEmptyText);
    } else if (const auto warning = checkWarning({account, password, again})) {
        addTip(*this, *warning);
    } else if (!isAcceptablePassword(password) || !isAcceptablePassword(again)) {
        addTip(*this, AccountLogin::kBadPasswordText);
    } else {
        // Reached only with values that passed every check. Nothing is sent yet: the login type is
        // set before connecting, and manualRegistration does the sending.
        DataManagement::getInstance()->_isAccountLogin = true;
        NetWorkManager::getInstance()->setLoginType(NetWorkManager::kRegistration);
        NetWorkManager::getInstance()->connectServer(0);
    }
}

// Reads the values from the store again, as okCallBack hands nothing over.
void Register::manualRegistration() {
    DataManagement& store = *DataManagement::getInstance();
    const std::string account = DataManagement::getXmlString(keys::kInputAccount);
    const std::string password = DataManagement::getXmlString(keys::kInputPasswordOne);
    // The visitor's own credentials travel with the new ones, so that the server keeps its progress. The
    // device stays a visitor's until the server has taken the registration: a refusal must leave the visitor
    // account reachable.
    m_upgrading = Settings::getInstance()->getBool(keys::kIsVisit, false);
    if (m_upgrading) {
        store.setDataToServerLogin(true, false, account, password, DataManagement::getXmlString(keys::kAccount),
                                   DataManagement::getXmlString(keys::kPassword));
    } else {
        // Without a visitor account the last two credentials are empty and m_upgrading stays
        // false, so registered will leave the visitor setting alone.
        store.setDataToServerLogin(true, false, account, password, "", "");
    }
}

// Either of two notifications leads here. The flag is cleared on the first, so a second one writes
// nothing, nor does one that comes when no upgrade is in flight.
void Register::registered() {
    if (m_upgrading) {
        m_upgrading = false;
        DataManagement::setXmlBool(keys::kIsVisit, false);
    }
}

} // namespace mirvo
