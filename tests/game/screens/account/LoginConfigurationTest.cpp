// The login screen's configuration against a configuration server on loopback: the update page says which
// files to fetch, the buttons act once a login list is loaded, and a failure offers to try again.

#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountFixture.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/NetError.h"
#include "game/session/SessionNotifications.h"
#include "tables/PropertyList.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace mirvo::test {
namespace {

using namespace std::chrono_literals;

// `num` gives the number of servers and the entries are keyed from 1 up to it, so the loaded
// vectors have an order that can be checked.
constexpr char kLoginList[] =
    R"(<plist version="1.0"><dict><key>num</key><integer>2</integer>)"
    R"(<key>1</key><dict><key>ip</key><string>10.0.0.1</string><key>port</key><integer>7001</integer></dict>)"
    R"(<key>2</key><dict><key>ip</key><string>10.0.0.2</string><key>port</key><integer>7002</integer></dict>)"
    R"(</dict></plist>)";

// The handlers run on the server's threads while the test thread changes the page and reads the
// fetched names, so m_guard covers both m_page and m_fetched. A test that wants another login list
// sets m_loginList before it opens the screen, while no request is running.
class LoginConfiguration : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        // The packaged list names no servers, so any server found in the store later must have
        // come from a download.
        platform.addFile("configure/LoginInfo.plist", "<plist version=\"1.0\"><dict><key>num</key><integer>0</integer>"
                                                      "</dict></plist>");
        platform.addFile("configure/MoveNotice.plist", "<plist version=\"1.0\"><dict/></plist>");
        platform.addFile("configure/Annoucement.plist", "<plist version=\"1.0\"><dict/></plist>");
        // page() takes m_guard itself, so this handler must not hold it: a std::mutex locked twice
        // by one thread is undefined behaviour.
        m_server.Get("/check/update.html", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(page(), "text/plain");
        });
        // Any file name is accepted and noted, so the recorded list shows what the screen asked
        // for, not what the server offers. Files other than the login list get an empty
        // dictionary.
        m_server.Get(R"(/check/download/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string file = request.matches[1];
            std::lock_guard lock(m_guard);
            m_fetched.push_back(file);
            response.set_content(file == "LoginInfo.plist" ? m_loginList : "<plist><dict/></plist>", "text/plain");
        });
        // The system picks a free port, so that runs side by side do not collide; a failed bind
        // gives no positive port and ends the set-up here.
        const int port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The thread needs a moment to start serving. Going on only once it runs means that
        // TearDown's stop() meets a running server and the join can return.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
        LoginLayer::setConfigurationServer("127.0.0.1:" + std::to_string(port));
    }
    void TearDown() override {
        // The client goes first, so that no request is under way when the server stops. The join
        // must follow stop(), which is what makes listen_after_bind return. The server address is
        // static and would outlast the test, so the default is put back.
        HttpClient::getInstance()->shutdown();
        m_server.stop();
        m_thread.join();
        LoginLayer::setConfigurationServer(LoginLayer::kDefaultConfigurationServer);
        AccountScreenTest::TearDown();
    }

    void setPage(std::string text) {
        std::lock_guard lock(m_guard);
        m_page = std::move(text);
    }
    std::string page() {
        std::lock_guard lock(m_guard);
        return m_page;
    }
    /// The files downloaded, in name order: the downloads of one page run side by side.
    std::vector<std::string> fetched() {
        std::lock_guard lock(m_guard);
        std::vector<std::string> files = m_fetched;
        std::sort(files.begin(), files.end());
        return files;
    }

    /// A new login screen on the scene, run until the check and every download it started have answered.
    LoginLayer& openAndSettle() {
        {
            // The inner block frees the lock before the screen runs; held any longer, it would
            // block the download handler and the requests would stay pending until the deadline.
            std::lock_guard lock(m_guard);
            m_fetched.clear();
        }
        auto layer = LoginLayer::create();
        // The scene holds the layer once the local handle is gone, so the returned reference is
        // good until the layer is removed.
        scene->addChild(layer);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The body runs before the count is looked at, because nothing is pending until the new
        // screen has had a frame to ask. run() moves the game's time, while the sleep gives the
        // network threads real time; the deadline is in real time too.
        do {
            run(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        } while (HttpClient::getInstance()->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline);
        run(0.05);
        return *layer;
    }

    std::string m_loginList = kLoginList;

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_guard;
    std::string m_page;
    std::vector<std::string> m_fetched;
};

TEST_F(LoginConfiguration, ThePageSaysWhatToFetchAndEveryPageLeavesAServerList) {
    // In byte order, as fetched() sorts them: capitals come before small letters, which puts
    // data_99.xml last.
    const std::vector<std::string> everything = {"Annoucement.plist", "Leveldata99.plist", "LoginInfo.plist",
                                                 "MoveNotice.plist", "data_99.xml"};
    struct Case {
        const char* page;
        std::vector<std::string> fetched;
    };
    // A first field other than 1 fetches nothing, whatever follows. After it, the second row sets
    // fields 2, 3, 6, 7 and 8 and gets five files; the row of all ones gets the same five, so
    // fields 4, 5 and 9 add no file. The row with only fields 1 and 8 set gets the login list
    // alone.
    const Case cases[] = {
        {"0,0,0,0,0,0,0,0,0", {}},
        {"1,1,1,0,0,1,1,1,0", everything},
        {"1,1,1,1,1,1,1,1,1", everything},
        {"0,1,1,0,0,0,0,0,0", {}},
        {"1,0,0,0,0,0,0,1,0", {"LoginInfo.plist"}},
        {"0,0,0,0,0,0,0,1,1", {}},
        // Pages that fetch no list: the kept one is loaded all the same.
        {"1,0,0,0,0,0,0,0,0", {}},
        {"x,0,0,0,0,0,0,1,0", {}},
        {"1,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        setPage(c.page);
        LoginLayer& layer = openAndSettle();
        EXPECT_EQ(fetched(), c.fetched);
        EXPECT_TRUE(layer.isReady());
        layer.removeFromParent();
    }
    // The downloaded list is the one in use: two servers, in entry order.
    EXPECT_EQ(store().LoginIpVec, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    // The last pages fetched no list, so these servers come from the copy an earlier page
    // downloaded and the later screens loaded again.
    EXPECT_EQ(store().LoginPortVec, (std::vector<int>{7001, 7002}));
}

TEST_F(LoginConfiguration, TheQuickStartKeepsAVisitorWhosePasswordWasLost) {
    struct Case {
        bool visitor;
        const char* password;
        bool newVisitor;
        std::string sentPassword;
    };
    const Case cases[] = {
        {true, "kept-one", false, "kept-one"},
        // The kept password is gone: a visitor logs in with the visitors' password and keeps its account.
        {true, "", false, NetWorkManager::visitorPassword()},
        // A registered account's password is its own: without it a new visitor is made.
        {false, "", true, ""},
    };
    setPage("0,0,0,0,0,0,0,0,0");
    // One screen serves all the rounds, since the notification posted in each is answered by the
    // layer on the scene. The page of zeros keeps downloads out of it.
    LoginLayer& layer = openAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // Emptied in each round, so that exactly one request is expected and index 0 is this
        // round's.
        outbox.sent.clear();
        keep(keys::kAccount, "v8Kq2mZp0aLx7Yt");
        keep(keys::kPassword, c.password);
        DataManagement::setXmlBool(keys::kIsVisit, c.visitor);
        NotificationCentre::getInstance()->post(kNotificationFirstEnterGame);
        ASSERT_EQ(sent(MessageId::LoginRequest).size(), 1u);
        const auto request = sent(MessageId::LoginRequest)[0].as<msg::LoginRequest>();
        EXPECT_EQ(request.is_register(), c.newVisitor);
        // A new visitor asks to register with an empty account name: the kept account is left out,
        // although its key is still set.
        EXPECT_EQ(request.accname(), c.newVisitor ? "" : "v8Kq2mZp0aLx7Yt");
        EXPECT_EQ(request.password(), c.sentPassword);
    }
    layer.removeFromParent();
}

TEST_F(LoginConfiguration, TheFirstStartCopiesThePackagedListsOnce) {
    // With nothing to download, only the copying from the package could change these files.
    setPage("0,0,0,0,0,0,0,0,0");
    openAndSettle().removeFromParent();
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kHaveCopyLoginInfo, false));
    const std::string copy = DataManagement::getXmlString(keys::kAnnouncementAddress);
    // The setting holds the full path of the copy in the writable folder, and the game finds the
    // file through it later.
    EXPECT_EQ(copy, (platform.writable / "Annoucement.plist").string());
    EXPECT_TRUE(FileUtils::getInstance()->exists(DataManagement::getXmlString(keys::kMoveNoticeAddress)));
    EXPECT_TRUE(FileUtils::getInstance()->exists(DataManagement::getXmlString(keys::kLoginInfoAddress)));

    // A copy the game changed since is not copied over again.
    ASSERT_TRUE(FileUtils::getInstance()->writeText(copy, "changed"));
    // This second screen finds the flag from the first one set, so it must leave the edited copy
    // alone.
    openAndSettle();
    EXPECT_EQ(FileUtils::getInstance()->readText(copy), "changed");
}

TEST_F(LoginConfiguration, AListThatIsNoDictionaryIsAFailedDownloadAndKeepsTheButtonsDead) {
    // The download itself succeeds; it is the content that cannot be read as a dictionary, and
    // that alone must count as a failure.
    m_loginList = "<html>maintenance</html>";
    setPage("1,0,0,0,0,0,0,1,0");
    LoginLayer& layer = openAndSettle();
    EXPECT_FALSE(layer.isReady());
    // The message comes about three seconds after the failure, so the test runs just past that.
    run(3.1);
    EXPECT_TRUE(showsText(LoginLayer::kNetworkErrorText));
    // The bad body must not have taken the place of the kept list. A file that cannot be read
    // counts as empty here and passes as well.
    EXPECT_NE(FileUtils::getInstance()->readText("LoginInfo.plist").value_or(""), m_loginList);
}

TEST_F(LoginConfiguration, WithoutTheServerTheRetryBuildsANewLoginScreen) {
    // Replaces the address that SetUp gave with a loopback port where the test runs no server, so
    // the check for updates itself fails.
    LoginLayer::setConfigurationServer("127.0.0.1:1");
    LoginLayer& layer = openAndSettle();
    EXPECT_FALSE(layer.isReady());
    // The taps of a screen that is not ready do nothing.
    tapText("快速登录");
    EXPECT_EQ(session().getLoginType(), NetWorkManager::kNoLogin);

    // Checked before the wait as well, to show that the message is delayed and not there from the
    // start.
    EXPECT_FALSE(showsText(LoginLayer::kNetworkErrorText));
    run(3.1);
    ASSERT_TRUE(showsText(LoginLayer::kNetworkErrorText));
    tapText(NetError::kRetryCaption);
    Scene* next = director().runningScene();
    // Retrying must replace the running scene, not restart the old layer, so the test asks for a
    // different scene whose first child is a LoginLayer.
    ASSERT_TRUE(next != scene.get() && !next->children().empty());
    EXPECT_NE(dynamic_cast<LoginLayer*>(next->children()[0].get()), nullptr);
}

} // namespace
} // namespace mirvo::test
