#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCentre.h"

namespace mirvo {

/// The registration form, over the account-login form: an account name and the password twice. A device that
/// plays as a visitor turns its visitor account into the registered one, progress and all; any other device
/// registers a new account. Once the values pass their checks it connects to the login server and, when that
/// is up, registers.
class Register : public Layer {
public:
    static constexpr char kMismatchText[] = "两次密码不匹配";

    static Handle<Register> create();

    void onEnter() override;
    void onExit() override;

    /// The registration button.
    void okCallBack(MenuItem& sender);
    /// The login connection is up for this form: sends the registration.
    void manualRegistration();

private:
    bool init();
    void initUi();
    void addButton();
    /// The login went through and the platform answered: a visitor that registered is a visitor no more.
    void registered();

    Node* _frame = nullptr;
    Subscription m_connected;
    Subscription m_settled[2];
    /// The registration in flight upgrades the visitor account.
    bool m_upgrading = false;
};

} // namespace mirvo
