/*
 * Checks the way from the login list through the login server to the platform server, and what
 * happens when either goes away. Tests on LoginRoad call the session's connection events directly
 * or deliver replies, and read requests from a recording outbox; those on LoginRoadOverLoopback
 * use real sockets and two FakeServers. The order is the same throughout: the list is loaded, an
 * entry is chosen, the login reply names the platform, and the platform's answer completes the
 * entry. The store carries the state between these steps, above all the login indices, _menuTag,
 * _isLoginAgain and _isUserLogout.
 */
#include "FakeServer.h"
#include "SessionFixture.h"

#include "engine/FileUtils.h"
#include "game/model/SettingsKeys.h"
#include "game/net/LoopbackPeer.h"
#include "game/net/NetManager.h"
#include "game/session/SessionNotifications.h"

#include <fstream>
#include <sstream>

namespace mirvo::test {
namespace {

constexpr std::uint32_t kPlayer = 12345678;

// Builds the list in the form the login screen saves. Keys count from 1, so servers[0] is stored
// under "1". A count of -1 means the number of servers given; another count lets "num" disagree
// with the entries present.
ValueMap loginList(const std::vector<std::pair<std::string, int>>& servers, int count = -1) {
    ValueMap list;
    list["num"] = count < 0 ? static_cast<int>(servers.size()) : count;
    for (std::size_t k = 0; k < servers.size(); ++k) {
        list[std::to_string(k + 1)] = ValueMap{{"ip", servers[k].first}, {"port", servers[k].second}};
    }
    return list;
}

// A successful login reply. The platform port says where the session connects next, and freshman
// makes it ask for a name before it does.
msg::LoginResponse accepted(std::uint16_t platformPort, bool freshman = false) {
    msg::LoginResponse reply;
    reply.set_result(0);
    reply.set_accname("v8Kq2mZp0aLx7Yt");
    // Wider than 32 bits, so a session id cut short on its way to the platform would not match.
    reply.set_session_id(0x1234'5678'9abcULL);
    reply.set_accid(kPlayer);
    reply.set_plat_ip("127.0.0.1");
    reply.set_plat_port(platformPort);
    reply.set_freshman(freshman);
    return reply;
}

msg::EnterPlatResp entered() {
    msg::EnterPlatResp reply;
    reply.set_result(0);
    reply.set_server_time(1'700'000'000);
    reply.mutable_p_info()->set_accid(kPlayer);
    reply.mutable_p_info()->set_nickname("小明");
    return reply;
}

class LoginRoad : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The outbox stays the fixture's recording one, so tests on this class find requests in
        // outbox.sent instead of on a socket.
        Seam<ConnectionListener>::connect(&session());
    }
    // Saves the list first and then lets the session load it. A second call replaces the list, as
    // a fresh download would.
    void listServers(const ValueMap& list) {
        ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(list, "LoginInfo.plist"));
        session().initLoginIPAndPort();
    }
    std::string settingsFile() const {
        // Settings may still be in memory only; without the flush, a search for a password in the
        // file would prove nothing.
        Settings::getInstance()->flush();
        std::ifstream file(platform.writable / "settings.plist");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

/// The road over real connections to a login server and a platform server on loopback.
class LoginRoadOverLoopback : public LoginRoad {
protected:
    void SetUp() override {
        LoginRoad::SetUp();
        Seam<Outbox>::connect(&net);
        // The login server is listed three times, as the local server lists it: each attempt that it leaves
        // unanswered uses one up.
        listServers(loginList({{"127.0.0.1", login.port()}, {"127.0.0.1", login.port()}, {"127.0.0.1", login.port()}}));
    }

    NetOutbox net;
    FakeServer login;
    // Hides the fixture's member of the same name inside this class. settingsFile belongs to
    // LoginRoad and so still reads from the fixture's writable directory.
    FakeServer platform;
    Posts posts{kNotificationFirstEnterGame, kNotificationGoMainScene, kNotificationSetName};
};

TEST_F(LoginRoadOverLoopback, QuickStartReachesTheMainMenuAndLogsInAgainWhenThePlatformDrops) {
    // The login screen answers the quick start with a request for a new visitor.
    Subscription quickStart = NotificationCentre::getInstance()->observe(
        kNotificationFirstEnterGame, [](const Value&) { store().setDataToServerLogin(true, true, "", "", "", ""); });
    session().setLoginType(NetWorkManager::kQuickLogin);
    session().connectServer(0);
    EXPECT_EQ(presenter.waitOverlays, 1);

    ASSERT_TRUE(login.accept());
    auto request = login.awaitFrame(MessageId::LoginRequest);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->as<msg::LoginRequest>().is_tourist());
    EXPECT_EQ(request->header.sequence, 0u);
    login.send(accepted(platform.port()));
    // The answer was sent before the close, so the game can still read it; the login server is not
    // needed for the platform entry.
    login.close();

    ASSERT_TRUE(platform.accept());
    auto entry = platform.awaitFrame(MessageId::EnterServer);
    ASSERT_TRUE(entry);
    const auto enter = entry->as<msg::EnterServer>();
    EXPECT_EQ(enter.accid(), kPlayer);
    EXPECT_EQ(enter.session_id(), 0x1234'5678'9abcULL);
    // The index is the entry's number in the list, counted from 1, and tells the platform which
    // login server was used.
    EXPECT_EQ(enter.login_index(), static_cast<std::uint32_t>(store()._loginIndex));
    EXPECT_EQ(enter.force_in(), 0u);
    EXPECT_EQ(entry->header.accountId, kPlayer);
    // The lowest four bits are shifted out, so only the counter in the upper part is compared. The
    // login request above carried a sequence of 0 instead.
    EXPECT_EQ(entry->header.sequence >> 4, SequenceCounter::kTop);
    // The visitor keeps its account and logs in with the visitors' password, which stays out of the settings file.
    EXPECT_EQ(DataManagement::getXmlString(keys::kAccount), "v8Kq2mZp0aLx7Yt");
    EXPECT_EQ(credentials.secrets.at(keys::kPassword), NetWorkManager::kVisitorPasswordDefault);
    EXPECT_EQ(settingsFile().find(NetWorkManager::kVisitorPasswordDefault), std::string::npos);

    platform.send(entered());
    // The session sends this request once it has handled the entry, so waiting for it makes sure
    // that the notifications checked next have been posted.
    ASSERT_TRUE(platform.awaitFrame(MessageId::FDOpenTimeReq));
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationFirstEnterGame, kNotificationGoMainScene}));

    msg::Heartbeat beat;
    beat.set_server_time(1'700'000'030);
    platform.send(beat);
    ASSERT_TRUE(platform.awaitFrame(MessageId::Heartbeat));
    // The beat is answered and its time is also taken over as the server's clock.
    EXPECT_EQ(session().curServerTime, 1'700'000'030u);

    // On the main menu the platform goes away: the stored account logs in again without a word.
    store()._menuTag = 3;
    // Forgets the first login's notifications, so the empty list at the end shows that the second
    // login raised none.
    posts.seen.clear();
    platform.close();
    ASSERT_TRUE(login.accept());
    request = login.awaitFrame(MessageId::LoginRequest);
    ASSERT_TRUE(request);
    const auto again = request->as<msg::LoginRequest>();
    EXPECT_FALSE(again.is_register());
    // The silent login takes the visitor mark from the settings. The observer in this test does
    // not set it, so the stored account goes out as an ordinary one.
    EXPECT_FALSE(again.is_tourist());
    EXPECT_EQ(again.accname(), "v8Kq2mZp0aLx7Yt");
    EXPECT_EQ(again.password(), NetWorkManager::kVisitorPasswordDefault);
    // Set while the silent login is under way from the main menu. It keeps the entry from calling
    // for the main scene again and falls back to 0 once that entry is handled.
    EXPECT_EQ(store()._isLoginAgain, 1);
    login.send(accepted(platform.port()));
    login.close();
    ASSERT_TRUE(platform.accept());
    ASSERT_TRUE(platform.awaitFrame(MessageId::EnterServer));
    platform.send(entered());
    ASSERT_TRUE(platform.awaitFrame(MessageId::FDOpenTimeReq));
    EXPECT_TRUE(posts.seen.empty());
    EXPECT_EQ(store()._isLoginAgain, 0);
}

TEST_F(LoginRoadOverLoopback, ANewPlayerChoosesANameBeforeThePlatformConnectionOpens) {
    session().setLoginType(NetWorkManager::kRegistration);
    session().connectServer(0);
    ASSERT_TRUE(login.accept());
    login.send(accepted(platform.port(), true));
    // Stops at the first notification; the limit of 20 frames keeps a missing one from hanging the
    // test.
    for (int frame = 0; frame < 20 && posts.seen.empty(); ++frame) {
        runFrame(1.0f / 60);
    }
    EXPECT_EQ(posts.seen,
              (std::vector<std::pair<std::string, std::string>>{{kNotificationSetName, kNotificationSetName}}));
    // The platform drops a connection that stays silent, and the name form may be up for minutes.
    EXPECT_FALSE(NetManager1::getInstance()->isConnected());

    // Filling in the form is what opens the platform connection, and the name, gender and place
    // travel in the entry request.
    session().enterAsNewPlayer("杭州", 1, "小明同学");
    ASSERT_TRUE(platform.accept());
    const auto entry = platform.awaitFrame(MessageId::EnterServer);
    ASSERT_TRUE(entry);
    const auto request = entry->as<msg::EnterServer>();
    EXPECT_EQ(request.nickname(), "小明同学");
    EXPECT_EQ(request.gender(), 1u);
    EXPECT_EQ(request.location(), "杭州");
}

TEST_F(LoginRoadOverLoopback, ALoginServerThatAnsweredServesTheLoginAgainAfterADrop) {
    // One login server, listed once, that keeps its connection open after answering. It answered, so the
    // silent login after a drop goes to it again, on a connection of its own, instead of telling the player
    // that the servers are down or waiting on the old connection for a login that never goes out.
    listServers(loginList({{"127.0.0.1", login.port()}}));
    Subscription quickStart = NotificationCentre::getInstance()->observe(
        kNotificationFirstEnterGame, [](const Value&) { store().setDataToServerLogin(true, true, "", "", "", ""); });
    session().setLoginType(NetWorkManager::kQuickLogin);
    session().connectServer(0);
    ASSERT_TRUE(login.accept());
    ASSERT_TRUE(login.awaitFrame(MessageId::LoginRequest));
    login.send(accepted(platform.port()));
    ASSERT_TRUE(platform.accept());
    ASSERT_TRUE(platform.awaitFrame(MessageId::EnterServer));
    platform.send(entered());
    ASSERT_TRUE(platform.awaitFrame(MessageId::FDOpenTimeReq));

    store()._menuTag = 3;
    platform.close();
    // accept first ends the old login connection, which this server had kept open, and then takes
    // the new one.
    ASSERT_TRUE(login.accept());
    ASSERT_TRUE(login.awaitFrame(MessageId::LoginRequest));
    EXPECT_TRUE(routed.opened.empty());
    // The entry is still in the list because the server behind it answered. Had it been used up,
    // the list would be empty and the player would see the maintenance tip.
    EXPECT_EQ(store().LoginIndexVec, (std::vector<int>{1}));
}

TEST_F(LoginRoad, PicksTheServerByTheClockAndDropsTheOneUsedBefore) {
    listServers(loginList({{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}}));
    const auto now = clock.wallSeconds();
    ASSERT_TRUE(session().getIPByTime());
    // The position is the clock's seconds modulo the entries left. At second 100 that is 100 % 3 =
    // 1, the second entry, with index 2. A second later entry 2 is dropped, {1, 3} remain, and 101
    // % 2 = 1 picks index 3.
    const int first = static_cast<int>(now % 3);
    EXPECT_EQ(store()._loginPos, first);
    EXPECT_EQ(store()._loginIndex, first + 1);

    clock.advance(1);
    ASSERT_TRUE(session().getIPByTime());
    std::vector<int> left = {1, 2, 3};
    left.erase(left.begin() + first);
    EXPECT_EQ(store().LoginIndexVec, left);
    EXPECT_EQ(store()._loginIndex, left[static_cast<std::size_t>((now + 1) % 2)]);
}

TEST_F(LoginRoad, ALoginListThatRunsOutSaysTheServersAreDown) {
    // Nothing listens on this port, so the attempt gets no answer and uses up the single entry.
    listServers(loginList({{"127.0.0.1", closedPort()}}));
    session().connectServer(0);
    EXPECT_TRUE(routed.opened.empty());
    EXPECT_EQ(presenter.waitOverlays, 1);
    // The list is empty by now, so this call opens the tip and puts up no second wait overlay.
    session().connectServer(0);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 服务器维护中..."}));
    EXPECT_EQ(presenter.waitOverlays, 1);
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(scene->children()[0]->localZ(), 100);
}

TEST_F(LoginRoad, AReloadedShorterListIsChosenFromWithoutDroppingAStrangerEntry) {
    listServers(loginList({{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}}));
    ASSERT_TRUE(session().getIPByTime());
    // Position 2 was valid among three entries but lies past the end of the new list. The next
    // choice must not try to remove it, and with one entry any time gives position 0.
    store()._loginPos = 2;
    listServers(loginList({{"10.0.0.9", 9}}));
    ASSERT_TRUE(session().getIPByTime());
    EXPECT_EQ(store()._loginIp, "10.0.0.9");
    EXPECT_EQ(store()._loginIndex, 1);
}

TEST_F(LoginRoad, ReadsTheListWhereTheLoginScreenKeepsItAndOnlyTheEntriesItHolds) {
    // An entry numbered as high as the count, far beyond the others, makes no servers of the numbers between.
    ValueMap list = loginList({{"10.0.0.5", 5}, {"10.0.0.6", 6}}, 2'000'000'000);
    list["2000000000"] = ValueMap{{"ip", "10.0.0.7"}, {"port", 7}};
    // One above the count, so this entry is left out although it is present.
    list["2000000001"] = ValueMap{{"ip", "10.0.0.8"}, {"port", 8}};
    ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(list, "downloads/LoginInfo.plist"));
    // This setting names the file to load; the other tests leave it unset and use LoginInfo.plist.
    DataManagement::setXmlString(keys::kLoginInfoAddress, "downloads/LoginInfo.plist");
    session().initLoginIPAndPort();
    EXPECT_EQ(store().LoginNum, 2'000'000'000);
    EXPECT_EQ(store().LoginIpVec, (std::vector<std::string>{"10.0.0.5", "10.0.0.6", "10.0.0.7"}));
    EXPECT_EQ(store().LoginPortVec, (std::vector<int>{5, 6, 7}));
    // The indices are the keys in the file and not positions, so the third server keeps
    // 2,000,000,000.
    EXPECT_EQ(store().LoginIndexVec, (std::vector<int>{1, 2, 2'000'000'000}));
}

TEST_F(LoginRoad, ARefusedLoginOrAReplyThatIsNoMessageShowsWhyAndStoresNothing) {
    store()._isAccountLogin = true;
    msg::LoginResponse reply = accepted(closedPort());
    reply.set_result(110);
    deliver(reply);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 密码不正确"}));
    EXPECT_FALSE(store()._isAccountLogin);

    // Bytes that are no login reply at all: a field that claims more bytes than follow, then plain text.
    store()._isAccountLogin = true;
    // The first body claims 0x7f = 127 bytes for its field and has five. The explicit length of 7
    // counts the two leading bytes and the word.
    for (const std::string& body : {std::string("\x0a\x7fshort", 7), std::string("HTTP/1.1 400 Bad Request\r\n")}) {
        deliverBytes(MessageId::LoginResponse, body);
    }
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 密码不正确", "tip 服务器的应答有误，请稍后再试",
                                                       "tip 服务器的应答有误，请稍后再试"}));
    EXPECT_FALSE(store()._isAccountLogin);
    // An account of 0, no stored name and a closed platform connection: neither a refusal nor a
    // broken reply may leave half a login behind.
    EXPECT_EQ(store().getUserInfo()._OwnInformation._accid, 0);
    EXPECT_EQ(DataManagement::getXmlString(keys::kAccount), "");
    EXPECT_EQ(NetManager1::getInstance()->state(), NetSocketStatus::Closed);
}

TEST_F(LoginRoad, AnAccountLoginKeepsTheTypedPasswordAndAVisitorKeepsItsOwn) {
    // The typed password waits under its own key and becomes the stored one once the server
    // accepts the login.
    DataManagement::setXmlString(keys::kInputPasswordOne, "typed-secret");
    store()._isAccountLogin = true;
    deliver(accepted(closedPort()));
    EXPECT_EQ(credentials.secrets.at(keys::kPassword), "typed-secret");
    EXPECT_FALSE(store()._isAccountLogin);
    // This reply comes with _isAccountLogin already cleared, so it counts as a visitor's. A
    // password is stored by then, and the visitors' default must not overwrite it.
    deliver(accepted(closedPort()));
    EXPECT_EQ(credentials.secrets.at(keys::kPassword), "typed-secret");
    EXPECT_EQ(settingsFile().find("typed-secret"), std::string::npos);
}

TEST_F(LoginRoad, TheLoginConnectionGoesOnAlongTheRoadOfTheMoment) {
    Posts posts{kNotificationFirstEnterGame, kNotificationManualRegistration, kNotificationAccountLogin};
    // Five types bring three notifications, so some types ask for no screen when the login
    // connection opens; none of them sends a request either.
    for (int type : {0, 1, 2, 3, 7}) {
        session().setLoginType(type);
        session().connectionUp(ConnectionKind::Login);
    }
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationFirstEnterGame, kNotificationManualRegistration,
                                                       kNotificationAccountLogin}));
    EXPECT_TRUE(posts.seen[0].second.empty());
    EXPECT_TRUE(outbox.sent.empty());

    DataManagement::setXmlString(keys::kAccount, "zhang");
    DataManagement::setXmlString(keys::kPassword, "pw");
    DataManagement::setXmlBool(keys::kIsVisit, true);
    session().setLoginType(NetWorkManager::kSilentRelogin);
    session().connectionUp(ConnectionKind::Login);
    // The silent login needs no screen: it sends its request straight away with the stored account
    // and password, and the visitor mark becomes is_tourist.
    ASSERT_EQ(outbox.sent.size(), 1u);
    const auto request = outbox.sent[0].as<msg::LoginRequest>();
    EXPECT_FALSE(request.is_register());
    EXPECT_TRUE(request.is_tourist());
    EXPECT_EQ(request.accname(), "zhang");
    EXPECT_EQ(request.password(), "pw");
    EXPECT_EQ(request.tourist_accname(), "");
}

TEST_F(LoginRoad, ALoggedOutPlayerIsNotLoggedInAgain) {
    listServers(loginList({{"127.0.0.1", closedPort()}, {"127.0.0.1", closedPort()}}));
    store()._isUserLogout = true;
    // With the logout flag set the drop is taken as wanted, so no overlay appears and no login
    // connection is opened.
    session().connectionDropped(ConnectionKind::Platform);
    EXPECT_EQ(presenter.waitOverlays, 0);
    EXPECT_EQ(NetManager0::getInstance()->state(), NetSocketStatus::Closed);

    // On the login screen a drop logs in again, and the entry that follows moves the screen on as usual.
    store()._isUserLogout = false;
    store()._menuTag = NetWorkManager::kLoginMenuTag;
    session().connectionDropped(ConnectionKind::Platform);
    EXPECT_EQ(session().getLoginType(), NetWorkManager::kSilentRelogin);
    EXPECT_EQ(presenter.waitOverlays, 1);
    // Stays 0 on the login screen, unlike on the main menu, because here the entry has to call for
    // the main scene.
    EXPECT_EQ(store()._isLoginAgain, 0);
}

TEST_F(LoginRoad, BackInFrontAsksForTheScheduleOnlyOnceThePlatformTookTheEntry) {
    // No platform has accepted the player yet, so there is nobody to ask for the schedule.
    session().onEnterForeground();
    EXPECT_TRUE(outbox.sent.empty());
    deliver(entered());
    // Entering sends requests of its own; they are cleared so that what follows comes from the
    // return to the front.
    outbox.sent.clear();
    session().onEnterForeground();
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::FDOpenTimeReq}));
    store()._isUserLogout = true;
    // The drop ends the entered state, and the logout flag keeps it from starting a new login.
    session().connectionDropped(ConnectionKind::Platform);
    outbox.sent.clear();
    session().onEnterForeground();
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(LoginRoad, EachServerIsHeardOnlyOnWhatItSpeaks) {
    const MessageDispatcher& dispatcher = session().getDispatcher();
    struct Case {
        MessageId id;
        bool login, platform, battle;
    };
    // A message is accepted by the connection it comes in on, not by its id alone. UpdateGold, for
    // example, counts from the platform but not from a login or battle server, while
    // NotifyGameResult may come from platform or battle.
    for (const Case& row :
         {Case{MessageId::LoginResponse, true, false, false}, Case{MessageId::EnterPlatResp, false, true, false},
          Case{MessageId::UpdateGold, false, true, false}, Case{MessageId::SyncPlayerScore, false, false, true},
          Case{MessageId::NotifyGameResult, false, true, true},
          Case{MessageId::PlayerUseItemResp, false, true, true}}) {
        SCOPED_TRACE(toWire(row.id));
        EXPECT_EQ(dispatcher.accepts(toWire(row.id), ConnectionKind::Login), row.login);
        EXPECT_EQ(dispatcher.accepts(toWire(row.id), ConnectionKind::Platform), row.platform);
        EXPECT_EQ(dispatcher.accepts(toWire(row.id), ConnectionKind::Battle), row.battle);
    }
}

TEST_F(LoginRoad, TheBattleConnectionEntersWithTheAccountAlone) {
    store()._userData._OwnInformation._accid = static_cast<int>(kPlayer);
    session().connectionUp(ConnectionKind::Battle);
    ASSERT_EQ(outbox.sent.size(), 1u);
    EXPECT_EQ(outbox.sent[0].connection, ConnectionKind::Battle);
    const auto entry = outbox.sent[0].as<msg::EnterServer>();
    EXPECT_EQ(entry.accid(), kPlayer);
    // Unlike the platform entry, this one carries no session id; the account is what identifies
    // the player.
    EXPECT_FALSE(entry.has_session_id());

    store()._isInGame = true;
    session().closeSocket2();
    EXPECT_FALSE(store()._isInGame);

    // Closing it is the game's own doing; a drop from elsewhere is a loss that the duel in play must learn of.
    EXPECT_FALSE(store()._isBattleLost);
    // Called without closeSocket2 before it, as when the other side goes away, and so it marks the
    // duel as lost to the connection.
    session().connectionDropped(ConnectionKind::Battle);
    EXPECT_TRUE(store()._isBattleLost);
    // Preparing a new duel clears the mark, so an old loss does not end the next one.
    store().InitPVPGameStates();
    EXPECT_FALSE(store()._isBattleLost);
}

} // namespace
} // namespace mirvo::test
