// What the servers write to their log while players register, log in, enter and redeem a gift code: the
// accounts and what happened, never a password, a session id or a code.

#include "server/ServerTestKit.h"

#include <fmt/format.h>

#include <string>

namespace mirvo::test {
namespace {

using Secrecy = ServerTest;

TEST_F(Secrecy, TheServersLogNoPasswordSessionIdOrGiftCode) {
    constexpr char kPassword[] = "k9Secret";
    constexpr char kWrongPassword[] = "k9Wrong";
    constexpr char kGiftCode[] = "MIRVO";
    const LogCapture log;

    ASSERT_EQ(registerAccount("lihua", kPassword).result(), 0u);
    EXPECT_NE(logInAs("lihua", kWrongPassword).result(), 0u);
    const msg::LoginResponse login = logInAs("lihua", kPassword);
    ASSERT_EQ(login.result(), 0u);
    msg::LoginResponse forged = login;
    forged.set_session_id(login.session_id() ^ 1);
    enter(forged);
    EXPECT_NE(snapshot.result(), 0u);
    auto client = enter(login);
    ASSERT_EQ(snapshot.result(), 0u);
    client->pending();
    msg::GetPrivilegeCodeAwardReq redeem;
    redeem.set_privilege_code(kGiftCode);
    for (const std::uint32_t result : {0u, 827u}) {
        client->send(redeem);
        EXPECT_EQ(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), result);
        client->pending(); // the new balance
    }

    const std::string text = log.text();
    EXPECT_NE(text.find("redeemed a gift code"), std::string::npos) << "the log says what happened:\n" << text;
    for (const std::string& secret : {std::string(kPassword), std::string(kWrongPassword), std::string(kGiftCode),
                                      std::to_string(login.session_id()), std::to_string(forged.session_id()),
                                      fmt::format("{:x}", login.session_id())}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " is in the log:\n" << text;
    }
}

} // namespace
} // namespace mirvo::test
