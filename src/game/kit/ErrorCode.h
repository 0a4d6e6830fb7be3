#pragma once

#include "engine/Singleton.h"

#include <map>
#include <string>

namespace mirvo {

/// The texts of the two results that the message box's OK button acts on: it offers a forced login for the first
/// and goes back to the login for the second. The box recognises them by these very bytes.
inline constexpr char kAskForcedLoginText[] = "该账号已在线,是否强制登陆";
inline constexpr char kLoggedInElsewhereText[] = "您的账号已在其他设备登录";

/// The one place where the result codes of the servers become words: a failed reply hands its code here, and the
/// player sees the code's text in a message box over the running scene. A code the table does not hold shows
/// nothing, on purpose: there is no fallback text.
class ErrorCode : public Singleton<ErrorCode> {
public:
    ErrorCode();

    /// Shows the text of the code in a message box on the running scene, or nothing for a code without text.
    void VerificationResult(int code);
    /// The text of the code; empty when the table holds none.
    std::string textOf(int code) const;

private:
    void InitError();

    std::map<int, std::string> m_errors;
};

} // namespace mirvo
