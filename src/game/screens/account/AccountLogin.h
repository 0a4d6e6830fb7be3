#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCentre.h"

#include <string>

namespace mirvo {

/// The form for logging in with an account name and password, over the login screen. It opens filled with the
/// account kept on the device, so that one tap logs in again, and leads to the registration form. Once the
/// typed values pass their checks it connects to the login server and, when that is up, logs in.
class AccountLogin : public Layer {
public:
    static constexpr int kLoginTag = 1;
    static constexpr int kRegisterTag = 2;
    static constexpr int kBackTag = 3;
    static constexpr char kEmptyText[] = "账号密码不能为空";
    static constexpr char kBadPasswordText[] = "密码长度需大于6且不能有中文";

    static Handle<AccountLogin> create();

    void onEnter() override;
    void onExit() override;

    /// Log in, open the registration form, or close.
    void ButtonCallBack(MenuItem& sender);
    /// The login connection is up for this form: sends the login.
    void zhangHaoDengLu();

private:
    bool init();
    void initUi();
    void addButton();

    Node* _frame = nullptr;
    Subscription m_connected;
};

/// Whether a typed password may be sent: six bytes or more, all of them ASCII.
bool isAcceptablePassword(const std::string& password);

} // namespace mirvo
