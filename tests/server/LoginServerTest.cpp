/*
 * Checks what a game client meets before it plays: the configuration page, the login list, the
 * ports of the servers, and the rules for registering, logging in and turning a visitor into a
 * named account. Most tests talk to the server of the ServerTest fixture, over HTTP on the
 * configuration port and with login messages for the accounts; the port test starts LocalServer
 * objects of its own. Within a test the order counts, since later requests reuse names, ids and
 * passwords from earlier ones.
 */
#include "server/ServerTestKit.h"

#include "tables/PropertyList.h"

#include <httplib.h>

#include <gmock/gmock.h>

#include <asio/ip/tcp.hpp>
#include <unistd.h>

#include <memory>
#include <regex>
#include <set>
#include <vector>

namespace mirvo::test {
namespace {

using LoginServer = ServerTest;

TEST_F(LoginServer, ConfigurationPageAnnouncesOnlyTheLoginListWhoseEntriesNameTheLoginServer) {
    httplib::Client http("127.0.0.1", server().configPort());
    const auto page = http.Get("/check/update.html");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    ASSERT_GE(page->body.size(), 17u);
    std::string flags;
    // The flags stand at the even positions 0 to 16, which gives nine characters and explains the
    // minimum of 17 above. Position 14 lands at index 7 of flags, the second 1 of the expected
    // text.
    for (std::size_t position = 0; position <= 16; position += 2) {
        flags += page->body[position];
    }
    // The login list counts only together with the switch at position 14.
    EXPECT_EQ(flags, "100000010");

    const auto list = http.Get("/check/download/LoginInfo.plist");
    ASSERT_TRUE(list);
    const auto parsed = parsePropertyList(list->body);
    ASSERT_TRUE(parsed && parsed->isMap());
    const Value& entries = *parsed;
    // Every connection attempt of a client uses one entry up.
    ASSERT_EQ(entries["num"].asInt(), 20);
    for (int entry = 1; entry <= 20; ++entry) {
        EXPECT_EQ(entries[std::to_string(entry)]["ip"].asString(), "127.0.0.1");
        EXPECT_EQ(entries[std::to_string(entry)]["port"].asInt(), server().loginPort());
    }
    EXPECT_EQ(http.Get("/check/download/secret.txt")->status, 404);
}

/// The first of `count` ports in a row that nothing listens on now, below the range that the system hands out
/// for free ports, where other tests' servers and clients take theirs.
std::uint16_t freePortsInARow(int count) {
    // The process id spreads test processes over different starting ports. The remainder is taken
    // before the multiplication, so the start lies between 20000 and 29995: process 4321 gives 321
    // * 5, hence 21605. Being static, the value carries on from call to call.
    static std::uint16_t next = static_cast<std::uint16_t>(20000 + ::getpid() % 2000 * 5);
    for (;;) {
        const std::uint16_t first = next;
        // Moved on before the probing, so a run that turns out to be taken is not tried again at
        // once, and the next call looks further on. With a count of 4, a first of 31996 reaches
        // 32000 and sends the next search back to 20000.
        next = static_cast<std::uint16_t>(first + count >= 32000 ? 20000 : first + count);
        asio::io_context context;
        // Holds the ports probed so far until the whole run is decided, then closes them on
        // leaving the scope so that the caller can bind them. It is declared after context because
        // the acceptors must be destroyed before it.
        std::vector<std::unique_ptr<asio::ip::tcp::acceptor>> taken;
        asio::error_code error;
        for (int offset = 0; offset < count && !error; ++offset) {
            auto& probe = *taken.emplace_back(std::make_unique<asio::ip::tcp::acceptor>(context));
            probe.open(asio::ip::tcp::v4(), error);
            // Lets a port be bound on which only closed connections linger. The call overwrites
            // the error of open, but it fails as well on a socket that did not open, so the check
            // below still skips the bind.
            probe.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
            if (!error) {
                probe.bind({asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(first + offset)}, error);
            }
        }
        if (!error) {
            return first;
        }
    }
}

TEST_F(LoginServer, TheServersTakeThePortsAfterTheConfigurationPortAndKeepThemWhenStartedAgain) {
    const std::uint16_t first = freePortsInARow(4);
    server::ServerOptions options;
    options.configPort = first;
    options.dataDir = m_data.path() / "fixed";
    options.assetDirectories = {m_assets.path()};
    options.clock = &m_clock;
    // The second round starts on the data directory that the first one left, once the first server
    // has been destroyed at the end of its round.
    for (int start = 0; start < 2; ++start) {
        server::LocalServer fixed(options);
        EXPECT_EQ(fixed.configPort(), first);
        EXPECT_EQ(fixed.loginPort(), first + 1);
        EXPECT_EQ(fixed.platformPort(), first + 2);
        EXPECT_EQ(fixed.battlePort(), first + 3);
        // The login list and the login name them, as the game follows them.
        httplib::Client http("127.0.0.1", first);
        const auto list = http.Get("/check/download/LoginInfo.plist");
        ASSERT_TRUE(list);
        EXPECT_EQ((*parsePropertyList(list->body))["1"]["port"].asInt(), first + 1);
        TestClient login(fixed, fixed.loginPort());
        login.send(visitorRequest());
        EXPECT_EQ(login.receive<msg::LoginResponse>().plat_port(), first + 2u);
    }
    // One set by itself; the others stay beside the configuration port.
    options.battlePort = freePortsInARow(1);
    server::LocalServer chosen(options);
    EXPECT_EQ(chosen.battlePort(), options.battlePort);
    EXPECT_EQ(chosen.loginPort(), first + 1);
}

TEST_F(LoginServer, VisitorsGetUnguessableNamesAndLogInAgainWithTheDefaultPassword) {
    const msg::LoginResponse first = createVisitor();
    const msg::LoginResponse second = createVisitor();
    for (const auto& visitor : {first, second}) {
        ASSERT_EQ(visitor.result(), 0u);
        EXPECT_TRUE(std::regex_match(visitor.accname(), std::regex("[a-z0-9]{6,12}"))) << visitor.accname();
        // Together with the next line this keeps ids from 10000000 up to 2147483647, which a
        // signed 32-bit integer still holds.
        EXPECT_GE(visitor.accid(), 10'000'000u);
        EXPECT_LT(visitor.accid(), 1u << 31);
        EXPECT_TRUE(visitor.freshman());
        EXPECT_NE(visitor.session_id(), 0u);
        EXPECT_EQ(visitor.plat_ip(), "127.0.0.1");
        EXPECT_EQ(visitor.plat_port(), server().platformPort());
    }
    EXPECT_NE(first.accname(), second.accname());
    EXPECT_NE(first.accid(), second.accid());

    // The client sends its visitor flag on later logins; it changes nothing.
    msg::LoginRequest again = visitorRequest();
    again.set_accname(first.accname());
    again.set_password("908172");
    again.set_is_register(false);
    const msg::LoginResponse relogin = logIn(again);
    EXPECT_EQ(relogin.result(), 0u);
    EXPECT_EQ(relogin.accid(), first.accid());
    EXPECT_EQ(relogin.accname(), first.accname());
    EXPECT_NE(relogin.session_id(), first.session_id());
}

TEST_F(LoginServer, RegistrationAndLoginRefuseWithTheCodesTheClientKnows) {
    const msg::LoginResponse registered = registerAccount("lihua", "secret1");
    ASSERT_EQ(registered.result(), 0u);
    EXPECT_TRUE(registered.freshman());
    EXPECT_EQ(registered.accname(), "lihua");

    struct Case {
        const char* what;
        bool registering;
        const char* accname;
        const char* password;
        std::uint32_t result;
    };
    // The cases run in this order against the one account registered above. The last one also
    // shows that the attempt to register lihua again did not replace its password. A wrong
    // password and an unknown name share the code 114, so a client cannot tell them apart.
    const Case cases[] = {
        {"a taken name", true, "lihua", "another1", 111},
        {"a wrong password", false, "lihua", "secret2", 114},
        {"an unknown account", false, "nobody", "secret1", 114},
        {"an empty account", false, "", "secret1", 109},
        {"a registration without a name", true, "", "secret1", 109},
        {"the right password after a wrong one", false, "lihua", "secret1", 0},
    };
    for (const Case& c : cases) {
        const auto response = c.registering ? registerAccount(c.accname, c.password) : logInAs(c.accname, c.password);
        EXPECT_EQ(response.result(), c.result) << c.what;
        if (c.result != 0) {
            EXPECT_FALSE(response.has_session_id()) << c.what;
        } else {
            EXPECT_EQ(response.accid(), registered.accid()) << c.what;
        }
    }
}

TEST_F(LoginServer, AVisitorBecomesARegisteredAccountWithItsProgressOnlyWithItsOwnPassword) {
    msg::LoginResponse visitor;
    newPlayer(&visitor);

    // Asks for a new name while pointing at the visitor to take over, with only the visitor's
    // password wrong.
    msg::LoginRequest wrong = visitorRequest();
    wrong.set_accname("fresh");
    wrong.set_password("secret1");
    wrong.set_is_tourist(false);
    wrong.set_tourist_accname(visitor.accname());
    wrong.set_tourist_password("123456");
    const msg::LoginResponse stranger = logIn(wrong);
    ASSERT_EQ(stranger.result(), 0u);
    EXPECT_NE(stranger.accid(), visitor.accid()) << "a wrong visitor password registers a new account";

    // The copy keeps the new password secret1 and the visitor's name. The account name has to
    // change because the request before has already registered fresh.
    msg::LoginRequest upgrade = wrong;
    upgrade.set_accname("wangwu");
    upgrade.set_tourist_password("908172");
    const msg::LoginResponse upgraded = logIn(upgrade);
    ASSERT_EQ(upgraded.result(), 0u);
    EXPECT_EQ(upgraded.accid(), visitor.accid());
    EXPECT_EQ(upgraded.accname(), "wangwu");
    EXPECT_FALSE(upgraded.freshman()) << "the visitor had chosen a name already";

    EXPECT_EQ(logInAs(visitor.accname(), "908172").result(), 114u) << "the visitor's name is gone";
    EXPECT_EQ(logInAs("wangwu", "secret1").accid(), visitor.accid());

    // No longer a visitor, it cannot be taken over by another upgrade.
    upgrade.set_accname("zhaoliu");
    upgrade.set_tourist_accname("wangwu");
    upgrade.set_tourist_password("secret1");
    EXPECT_NE(logIn(upgrade).accid(), visitor.accid());
}

} // namespace
} // namespace mirvo::test
