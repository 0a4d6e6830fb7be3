/*
 * Plays the whole login, from the server list to the main scene, against a LocalServer that runs
 * in the test's own thread. Two observers stand in for the screens: one answers the quick start
 * with a login, the other fills in the name form. The until helper moves server and game forward
 * in turn, and posts shows which screens were called for. The second login depends on the account
 * and password that the first one stored.
 */
#include "SessionFixture.h"

#include "engine/FileUtils.h"
#include "game/model/SettingsKeys.h"
#include "game/net/LoopbackPeer.h"
#include "game/net/NetManager.h"
#include "game/session/SessionNotifications.h"
#include "server/LocalServer.h"

#include <chrono>
#include <thread>

namespace mirvo::test {
namespace {

/// The login road against the game's own local server, over loopback, as a new visitor plays it.
class LoginRoadOnTheLocalServer : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // With net as the outbox, requests travel over real connections, and the session is told
        // when those open or drop.
        Seam<Outbox>::connect(&net);
        Seam<ConnectionListener>::connect(&session());
        server::ServerOptions options;
        options.configPort = 0;
        options.dataDir = platform.writable / "server";
        server = std::make_unique<server::LocalServer>(options);

        // As the login screen does: the list it downloaded, the quick start, and the name form.
        ValueMap list;
        // All entries name the same server, so whichever the clock picks leads there, and attempts
        // that use up entries do not empty the list.
        constexpr int kEntries = 20;
        list["num"] = kEntries;
        for (int entry = 1; entry <= kEntries; ++entry) {
            list[std::to_string(entry)] =
                ValueMap{{"ip", server->address()}, {"port", static_cast<int>(server->loginPort())}};
        }
        ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(list, "LoginInfo.plist"));
        session().initLoginIPAndPort();
        // On the first start nothing is stored, so a new visitor is requested; on the second the
        // stored account and password are sent instead.
        quickStart = NotificationCentre::getInstance()->observe(kNotificationFirstEnterGame, [](const Value&) {
            const std::string account = DataManagement::getXmlString(keys::kAccount);
            const std::string password = DataManagement::getXmlString(keys::kPassword);
            if (!account.empty() && !password.empty()) {
                store().setDataToServerLogin(false, true, account, password, "", "");
            } else {
                store().setDataToServerLogin(true, true, "", "", "", "");
                DataManagement::setXmlBool(keys::kIsVisit, true);
            }
        });
        nameForm = NotificationCentre::getInstance()->observe(kNotificationSetName, [](const Value&) {
            // The 1 given here is the gender that the test later finds stored as 女.
            NetWorkManager::getInstance()->enterAsNewPlayer("杭州", 1, "小明同学");
        });
    }
    void TearDown() override {
        // The server's data lies in the fixture's writable directory, so the server goes before
        // the fixture is torn down.
        server.reset();
        SessionTest::TearDown();
    }

    /// Runs the game and the server until the condition holds; false after ten seconds.
    bool until(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Neither side has a thread of its own here; without this call the game's requests
            // would stay unanswered.
            server->poll();
            runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    NetOutbox net;
    std::unique_ptr<server::LocalServer> server;
    Subscription quickStart;
    Subscription nameForm;
    Posts posts{kNotificationSetName, kNotificationGoMainScene};
};

TEST_F(LoginRoadOnTheLocalServer, AVisitorChoosesANameEntersAndComesBackAsTheSameAccount) {
    session().setLoginType(NetWorkManager::kQuickLogin);
    session().connectServer(0);
    ASSERT_TRUE(until([&] { return posts.names().size() == 2; }));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationSetName, kNotificationGoMainScene}));
    const UserData& user = store().getUserInfo();
    const int accid = user._OwnInformation._accid;
    EXPECT_GE(accid, 10'000'000);
    EXPECT_EQ(user._OwnInformation._nickname, "小明同学");
    EXPECT_EQ(user._OwnInformation._sex, "女");
    // The new account has friend 1999 from the start, although the test adds none.
    EXPECT_TRUE(std::any_of(user._friendVec.begin(), user._friendVec.end(),
                            [](const FriendData& friendData) { return friendData._accid == 1999; }));
    EXPECT_TRUE(session().hasEnteredPlatform());
    EXPECT_EQ(credentials.secrets.at(keys::kPassword), NetWorkManager::kVisitorPasswordDefault);

    // The player logs out and starts again: the same visitor comes back, with its name.
    store()._isUserLogout = true;
    // The logout flag is set before the connections close; otherwise the session could take the
    // closing for a drop and log in again by itself. It is cleared again before the new start.
    NetManager0::getInstance()->disconnect();
    session().closeSocket1();
    ASSERT_FALSE(NetManager1::getInstance()->isConnected());
    store()._isUserLogout = false;
    // With the player's data wiped, the account and name checked at the end must have come from
    // the server again.
    store()._userData._OwnInformation = OwnInformation{};
    posts.seen.clear();
    session().setLoginType(NetWorkManager::kQuickLogin);
    session().connectServer(0);
    ASSERT_TRUE(until([&] { return !posts.seen.empty(); }));
    // The account already has a name, so the name form is not called for this time.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationGoMainScene}));
    EXPECT_EQ(store().getUserInfo()._OwnInformation._accid, accid);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._nickname, "小明同学");
}

} // namespace
} // namespace mirvo::test
