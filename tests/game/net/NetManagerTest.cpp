/*
 * Runs the framed message layer over loopback in both directions. Outgoing messages become frames
 * of a 16-byte header and a serialized body; incoming bytes are cut back into frames, whose bodies
 * go to the handler the dispatcher holds for their id. Heartbeats take a different path: they set
 * a server time, reach the ConnectionListener and are answered. The fixture records handled
 * messages, notifications and session events, so a test can compare all three. Seams and
 * singletons outlive a single test, so TearDown has to undo them.
 */
#include "game/net/NetManager.h"

#include "LoopbackPeer.h"
#include "engine/NotificationCentre.h"
#include "game/model/DataManagement.h"
#include "game/model/Presenter.h"
#include "game/net/ConnectionListener.h"
#include "wire/MessageCatalogue.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mirvo {
namespace {

using test::LoopbackPeer;
using test::pollUntil;
using test::runFrame;

std::string frameBytes(std::uint32_t id, const std::string& body) {
    std::string bytes;
    // The first and last header words are filled with ones. Frames built this way are still
    // delivered, so the receiving side does not depend on either word.
    FrameHeader{0xFFFFFFFF, id, static_cast<std::uint32_t>(body.size()), 0xFFFFFFFF}.appendTo(bytes);
    return bytes + body;
}

std::string heartbeatFrom(std::uint32_t serverTime) {
    msg::Heartbeat heartbeat;
    heartbeat.set_server_time(serverTime);
    return frameBytes(toWire(MessageId::Heartbeat), heartbeat.SerializeAsString());
}

// One object stands behind both seams, with all connection events in a single list so that their
// order can be checked. The kind is written as a number: 0 for login, 1 for platform, 2 for
// battle.
struct SessionDouble : ConnectionListener, Presenter {
    std::vector<std::string> events;
    int waitOverlays = 0;

    void connectionUp(ConnectionKind kind) override { events.push_back("up " + std::to_string(int(kind))); }
    void connectionDropped(ConnectionKind kind) override { events.push_back("dropped " + std::to_string(int(kind))); }
    void heartbeat(ConnectionKind kind, std::uint32_t time) override {
        events.push_back("heartbeat " + std::to_string(int(kind)) + " " + std::to_string(time));
    }
    void showTip(const std::string&) override {}
    void showWaitOverlay() override { ++waitOverlays; }
    void showNetworkError(const std::string&) override {}
    void showNewAchievement(int, int) override {}
};

/// A platform connection wired as the session wires it, with a server on loopback and a handler that
/// records every message it is given.
class NetManagerTest : public ::testing::Test {
protected:
    LoopbackPeer server;
    SessionDouble session;
    MessageDispatcher dispatcher;
    SequenceCounter counter;
    // Declared after the dispatcher and the counter it is given pointers to, so it is destroyed
    // before them.
    NetManager1 platform;
    std::vector<std::pair<std::uint32_t, std::string>> handled;
    int answers = 0;
    Subscription answered;

    void SetUp() override {
        Seam<ConnectionListener>::connect(&session);
        Seam<Presenter>::connect(&session);
        // Id 0x0414 is left without a handler, which the stream test relies on.
        for (MessageId id :
             {MessageId::LoginResponse, MessageId::EnterPlatResp, MessageId::SyncRank, MessageId::UpdateGold}) {
            dispatcher.registerReceiveMessageHandler(toWire(id), [this, id](int length, const std::string& body) {
                EXPECT_EQ(std::size_t(length), body.size());
                handled.emplace_back(toWire(id), body);
            });
        }
        answered = NotificationCentre::getInstance()->observe(kReceiveNetData, [this](const Value&) { ++answers; });
        platform.setDispatcher(&dispatcher);
        platform.setSequenceCounter(&counter);
        // The account fills the last header word of outgoing frames; zero gives tests a known
        // value there.
        DataManagement::getInstance()->_userData._OwnInformation._accid = 0;
    }

    void TearDown() override {
        // The observer and both seams refer to this fixture, so they are detached before it goes
        // away.
        answered.end();
        Seam<ConnectionListener>::connect(nullptr);
        Seam<Presenter>::connect(nullptr);
        destroySingletons();
    }

    void connect(NetManager& connection) {
        connection.setInetAddress(server.address());
        ASSERT_TRUE(connection.connect());
        ASSERT_TRUE(server.accept());
        ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));
    }

    /// Delivers the bytes in reads cut at the given places.
    void deliver(const std::string& bytes, const std::vector<std::size_t>& cuts) {
        // Cuts are offsets from the start of the bytes and must ascend, because cut - start is
        // unsigned. The frame after each piece lets the client read it before the next is sent;
        // the last piece is left for the caller to poll.
        std::size_t start = 0;
        for (std::size_t cut : cuts) {
            server.send(bytes.substr(start, cut - start));
            start = cut;
            runFrame(0);
        }
        server.send(bytes.substr(start));
    }
};

TEST_F(NetManagerTest, FramesAreByteExactWithTheSequenceWordAndTheAccount) {
    connect(platform);
    DataManagement::getInstance()->_userData._OwnInformation._accid = 20000001;
    msg::SearchFriendReq search;
    search.set_accid(300);
    platform.sendUnknownID(search, toWire(MessageId::SearchFriendReq));
    platform.sendUnknownID(msg::GetFriendsDataReq(), toWire(MessageId::GetFriendsDataReq));
    ASSERT_TRUE(pollUntil([&] { return platform.queuedBlocks() == 0; }));

    // The account id 300 is encoded as 08 AC 02, three bytes, so the frame is 16 + 3 = 19 long.
    const std::string first = server.receive(19);
    const FrameHeader header = FrameHeader::read(first);
    // The counter sits above the low four bits. The first frame carries its top value and the next
    // one 1, so the wrap is covered by two sends.
    EXPECT_EQ(header.sequence >> 4, SequenceCounter::kTop);
    EXPECT_NE(header.sequence & 0xF, 0u);
    // The comparison starts at byte 4 because the low bits of the sequence word are only known not
    // to be zero. The remaining words are little-endian: id 0x0901, length 3 and account 20000001,
    // which is 0x01312D01 and so reads 01 2D 31 01.
    EXPECT_EQ(first.substr(4), std::string("\x01\x09\0\0\x03\0\0\0\x01\x2D\x31\x01\x08\xAC\x02", 15));
    const std::string second = server.receive(16);
    EXPECT_EQ(FrameHeader::read(second).sequence >> 4, 1u);
    EXPECT_EQ(second.substr(4, 8), std::string("\x09\x09\0\0\0\0\0\0", 8));
    EXPECT_EQ(session.waitOverlays, 2);

    // The login connection numbers nothing.
    NetManager0 login;
    connect(login);
    login.sendUnknownID(msg::Heartbeat(), toWire(MessageId::Heartbeat));
    ASSERT_TRUE(pollUntil([&] { return login.queuedBlocks() == 0; }));
    // The sequence word is zero, but the account is still written. A heartbeat is quiet, so the
    // overlay count stays at 2.
    EXPECT_EQ(server.receive(16), std::string("\0\0\0\0\x04\0\0\0\0\0\0\0\x01\x2D\x31\x01", 16));
    EXPECT_EQ(session.waitOverlays, 2);
}

TEST_F(NetManagerTest, EveryWayOfCuttingTheStreamDeliversTheSameMessages) {
    msg::SyncRank ranks;
    for (int row = 0; row < 300; ++row) {
        msg::RankInfo* info = ranks.add_r_list();
        info->set_accid(20000000 + row);
        info->set_nickname("玩家" + std::to_string(row));
        info->set_gender(row % 2);
        info->set_location("上海市浦东新区");
    }
    const std::string longBody = ranks.SerializeAsString();
    ASSERT_GT(longBody.size(), 8192u);
    const std::string stream = frameBytes(0x0206, "login") + heartbeatFrom(1700000000) + frameBytes(0x0414, "none") +
                               frameBytes(0x0509, longBody) + frameBytes(0x0101, "");
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {0x0206, "login"}, {0x0509, longBody}, {0x0101, ""}};

    // The frames before the long one take 16 + 5 = 21, 16 + 6 = 22 and 16 + 4 = 20 bytes. A cut at
    // 21 + 7 thus falls seven bytes into the heartbeat's header, and one at 63 + 5000 deep inside
    // the long body.
    const std::size_t inHeartbeatHeader = 21 + 7;
    const std::size_t inLongBody = 21 + 22 + 20 + 5000;
    const std::size_t rightAfterLongFrame = 21 + 22 + 20 + 16 + longBody.size();
    // In order: no cut, inside the first header, inside the heartbeat's header, inside the long
    // body, there and again three bytes before its end, and inside the header of the last frame.
    const std::vector<std::vector<std::size_t>> plans = {
        {}, {1}, {inHeartbeatHeader}, {inLongBody}, {inLongBody, rightAfterLongFrame - 3}, {rightAfterLongFrame + 5}};
    for (const auto& cuts : plans) {
        SCOPED_TRACE(cuts.empty() ? 0 : cuts.front());
        handled.clear();
        answers = 0;
        session.events.clear();
        // Every plan uses a new connection on the same object, so state left over from the plan
        // before would also show.
        connect(platform);
        deliver(stream, cuts);
        ASSERT_TRUE(pollUntil([&] { return handled.size() == expected.size(); }));
        EXPECT_EQ(handled, expected);
        // Every message but the heartbeat tells the screens, the one without a handler too.
        EXPECT_EQ(answers, 4);
        EXPECT_EQ(session.events, (std::vector<std::string>{"up 1", "heartbeat 1 1700000000"}));
        EXPECT_EQ(DataManagement::getInstance()->_serverTime, 1700000000);
        ASSERT_TRUE(pollUntil([&] { return platform.queuedBlocks() == 0; }));
        const std::string answer = server.receive(16);
        // The heartbeat's answer has id 4, an empty body and account 0. The sequence word is
        // skipped, as it differs from plan to plan.
        EXPECT_EQ(answer.substr(4), std::string("\x04\0\0\0\0\0\0\0\0\0\0\0", 12));
        platform.disconnect();
    }
}

TEST_F(NetManagerTest, AMessageFromAServerThatDoesNotSpeakItReachesNoHandler) {
    // The login reply comes from the login server alone: a platform that sends it logs nobody in elsewhere.
    dispatcher.acceptFrom(0x0206, {ConnectionKind::Login});
    connect(platform);
    // The gold message is sent second, so once it has been handled the login frame has already
    // been dealt with. Its id has no restriction and passes from any connection.
    server.send(frameBytes(0x0206, "login") + frameBytes(0x0101, "gold"));
    ASSERT_TRUE(pollUntil([&] { return !handled.empty(); }));
    EXPECT_EQ(handled, (std::vector<std::pair<std::uint32_t, std::string>>{{0x0101, "gold"}}));
    EXPECT_EQ(answers, 1) << "the dropped message tells the screens nothing";
}

TEST_F(NetManagerTest, TheBattleConnectionKeepsTheGameServersTime) {
    NetManager2 battle;
    connect(battle);
    // A recognisable value, so that a battle heartbeat written to the wrong field would be
    // noticed.
    DataManagement::getInstance()->_serverTime = 5;
    server.send(heartbeatFrom(1234));
    ASSERT_TRUE(pollUntil([&] { return DataManagement::getInstance()->_gameServerTime == 1234; }));
    EXPECT_EQ(DataManagement::getInstance()->_serverTime, 5);
    EXPECT_EQ(session.events.back(), "heartbeat 2 1234");
}

TEST_F(NetManagerTest, AResetInsideAFrameLeavesTheNextConnectionClean) {
    connect(platform);
    const std::string cutOff = frameBytes(0x0302, std::string(3000, 'p'));
    // The frame is 3016 bytes long, so the client is left holding an unfinished one. Unless that
    // is dropped with the connection, the bytes of the next one would be taken for its remainder.
    server.send(cutOff.substr(0, 1000));
    runFrame(0);
    server.reset();
    ASSERT_TRUE(pollUntil([&] { return !platform.isConnected(); }));
    EXPECT_EQ(session.events.back(), "dropped 1");

    connect(platform);
    server.send(frameBytes(0x0206, "fresh"));
    ASSERT_TRUE(pollUntil([&] { return !handled.empty(); }));
    EXPECT_EQ(handled, (std::vector<std::pair<std::uint32_t, std::string>>{{0x0206, "fresh"}}));
}

TEST_F(NetManagerTest, AnOversizedLengthClosesTheConnectionBeforeAnythingIsHeld) {
    connect(platform);
    std::string header;
    // The length lies just below 2^31, and the 16 header bytes bring it to 2^31, past a signed
    // 32-bit integer. The complete frame ahead of it must still be handled, and the connection
    // ends without waiting for the body.
    FrameHeader{0, 0x0509, 0x7FFFFFF0, 0}.appendTo(header);
    server.send(frameBytes(0x0101, "before") + header + std::string(100, 'x'));
    ASSERT_TRUE(pollUntil([&] { return !platform.isConnected(); }));
    EXPECT_EQ(handled, (std::vector<std::pair<std::uint32_t, std::string>>{{0x0101, "before"}}));
    EXPECT_EQ(session.events.back(), "dropped 1");
}

TEST_F(NetManagerTest, ASendOnAClosedConnectionIsDroppedAndARefusedOneRaisesNoOverlay) {
    platform.sendUnknownID(msg::GetFriendsDataReq(), toWire(MessageId::GetFriendsDataReq));
    EXPECT_EQ(platform.queuedBlocks(), 0u);
    // The overlay is raised even though the connection is down and nothing is queued.
    EXPECT_EQ(session.waitOverlays, 1);
    EXPECT_EQ(counter.count(), SequenceCounter::kTop);

    connect(platform);
    msg::LoginRequest incomplete;
    // Neither message may be queued: the first has none of its fields set, the second has 40000
    // bytes of content. Both are turned away before the overlay is raised, so the count stays at
    // 1.
    platform.sendUnknownID(incomplete, toWire(MessageId::LoginRequest));
    msg::GameSuggestReq tooLong;
    tooLong.set_content(std::string(40000, 'x'));
    platform.sendUnknownID(tooLong, toWire(MessageId::GameSuggestReq));
    EXPECT_EQ(platform.queuedBlocks(), 0u);
    EXPECT_EQ(session.waitOverlays, 1);

    // Quiet ids on the platform connection.
    for (MessageId id : {MessageId::Heartbeat, MessageId::HeartbeatAction, MessageId::PlayerPvpAnswer,
                         MessageId::PlayerUseItem, MessageId::StatisticTaskInfoReq}) {
        EXPECT_TRUE(platform.isQuiet(toWire(id)));
    }
    EXPECT_FALSE(platform.isQuiet(toWire(MessageId::EnterServer)));
    // Whether an id is quiet depends on the connection: the battle one shares PlayerUseItem with
    // the platform but not StatisticTaskInfoReq, and the login one lacks PlayerPvpAnswer.
    EXPECT_TRUE(NetManager2().isQuiet(toWire(MessageId::PlayerUseItem)));
    EXPECT_FALSE(NetManager2().isQuiet(toWire(MessageId::StatisticTaskInfoReq)));
    EXPECT_FALSE(NetManager0().isQuiet(toWire(MessageId::PlayerPvpAnswer)));

    // Nothing of what went before reaches the server.
    platform.sendUnknownID(msg::TaskInfoReq(), toWire(MessageId::TaskInfoReq));
    ASSERT_TRUE(pollUntil([&] { return platform.queuedBlocks() == 0; }));
    // Id 0x0802 stands at the very start of what arrived, so no earlier frame was sent ahead of
    // it.
    EXPECT_EQ(server.receiveAvailable().substr(4, 4), std::string("\x02\x08\0\0", 4));
}

TEST_F(NetManagerTest, TheModelsRequestsLeaveOnTheConnectionTheyName) {
    NetOutbox outbox;
    Seam<Outbox>::connect(&outbox);
    // Requests from the model leave through the shared instances, not through the fixture's own
    // platform object, so the shared one has to be connected.
    connect(*NetManager1::getInstance());
    msg::GetTaskAwardReq claim;
    claim.set_task_id(7);
    sendRequest(ConnectionKind::Platform, MessageId::GetTaskAwardReq, claim);
    // The battle connection is down, so this one goes nowhere.
    msg::PlayerUseItem skill;
    skill.set_item_id(10007);
    sendRequest(ConnectionKind::Battle, MessageId::PlayerUseItem, skill);
    ASSERT_TRUE(pollUntil([&] { return NetManager1::getInstance()->queuedBlocks() == 0; }));
    // The outbox is local to this test, so the seam must let go of it before it is destroyed.
    Seam<Outbox>::connect(nullptr);

    const std::string frame = server.receive(18);
    EXPECT_EQ(FrameHeader::read(frame).messageId, toWire(MessageId::GetTaskAwardReq));
    EXPECT_EQ(frame.substr(16), std::string("\x08\x07", 2));
    // The skill request was dropped and not diverted to the platform connection, which is the one
    // the server reads here.
    EXPECT_EQ(server.receiveAvailable(), "");
}

TEST_F(NetManagerTest, TheLoginConnectionTellsTheScreensWhenItIsUp) {
    NetManager0 login;
    connect(login);
    // Coming up raises the same notification as a received message, although no message has
    // arrived.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(session.events, std::vector<std::string>{"up 0"});
}

TEST_F(NetManagerTest, NoLogLineCarriesAPasswordASessionIdOrAGiftCode) {
    const std::filesystem::path capture = std::filesystem::path(::testing::TempDir()) / "net-log.txt";
    ASSERT_TRUE(log::toFile(capture));
    // The most detailed level in use here, so that lines left out at Info are searched too.
    log::setLevel(log::Level::Debug);

    NetManager0 login;
    login.setDispatcher(&dispatcher);
    connect(login);
    msg::LoginRequest request;
    request.set_accname("player");
    request.set_password("s3cret-Pass");
    request.set_is_register(false);
    request.set_is_tourist(false);
    request.set_tourist_accname("");
    request.set_tourist_password("t0urist-Pass");
    login.sendUnknownID(request, toWire(MessageId::LoginRequest));
    msg::LoginResponse response;
    response.set_session_id(987654321987ull);
    response.set_accid(20000001);
    server.send(frameBytes(toWire(MessageId::LoginResponse), response.SerializeAsString()));
    // Two notifications are due: one when the login connection came up and one for the reply.
    ASSERT_TRUE(pollUntil([&] { return login.queuedBlocks() == 0 && answers == 2; }));

    connect(platform);
    msg::GetPrivilegeCodeAwardReq gift;
    gift.set_privilege_code("GIFT-7788");
    platform.sendUnknownID(gift, toWire(MessageId::GetPrivilegeCodeAwardReq));
    msg::EnterServer enter;
    enter.set_accid(20000001);
    enter.set_session_id(987654321987ull);
    platform.sendUnknownID(enter, toWire(MessageId::EnterServer));
    ASSERT_TRUE(pollUntil([&] { return platform.queuedBlocks() == 0; }));
    // Another file closes the capture, which writes out what it holds.
    log::toFile("/dev/null");
    log::setLevel(log::Level::Info);

    std::ifstream captured(capture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(captured, line);) {
        lines.push_back(line);
    }
    // An empty or broken capture would hold no secrets either, so the test also requires several
    // lines and one that names the login request.
    ASSERT_GT(lines.size(), 5u);
    bool namedTheLogin = false;
    for (const std::string& line : lines) {
        namedTheLogin |= line.find("205 LoginRequest") != std::string::npos;
        // The session id is searched for in decimal and in hexadecimal: 987654321987 is
        // e5f4c8f743. The passwords are searched for by their first part, which also catches a
        // shortened copy.
        for (const char* secret : {"s3cret", "t0urist", "987654321987", "e5f4c8f743", "GIFT-7788"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(namedTheLogin);
}

} // namespace
} // namespace mirvo
