/*
 * Drives a test server through login and entry to the platform, and checks who is let in, with
 * which result, and what the snapshot then holds. A test gets a login answer from newPlayer(),
 * createVisitor() or logInAs() and hands it to enter(), whose reply lands in the shared
 * `snapshot`; newPlayer() makes its entry by itself. A further enter() overwrites `snapshot`, so
 * it must be checked before that. The returned client is the open connection: while it lives its
 * account counts as online, and dropping it frees the account.
 */
#include "server/ServerTestKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::Property;

using Entry = ServerTest;

TEST_F(Entry, ANewPlayersSnapshotHoldsWhatTheClientNeeds) {
    newPlayer();
    ASSERT_EQ(snapshot.result(), 0u);
    EXPECT_EQ(snapshot.server_time(), m_clock.wallMilliseconds() / 1000);
    const msg::PlayerInfo& player = snapshot.p_info();
    EXPECT_EQ(player.nickname(), "小明");
    EXPECT_EQ(player.brain(), 15u);
    const msg::PlayerExtraInfo& extra = player.b_info();
    EXPECT_TRUE(extra.has_icon_id());
    EXPECT_EQ(extra.icon_id(), 1u);
    EXPECT_EQ(extra.max_brain(), 15u);
    EXPECT_EQ(extra.location(), "杭州");
    EXPECT_EQ(extra.achievement_size(), 16);
    ASSERT_GE(extra.guide_schedule_size(), 3);
    // The guided first duel waits for the new player, and the growth road's tutorial after it.
    EXPECT_EQ(extra.guide_schedule(1), 0u);
    EXPECT_EQ(extra.guide_schedule(2), 0u);
    // Account 1999 is a friend from the start, before the player has added anybody.
    EXPECT_THAT(player.b_friends().friends().friend_list(), Contains(Property(&msg::FriendInfo::accid, 1999u)));
}

TEST_F(Entry, AnAccountIsFoundAgainAfterTheServerRestarts) {
    msg::LoginResponse visitor;
    newPlayer(&visitor);
    // Starts the server anew, so the account and its name can only come from what the first one
    // stored.
    startServer();
    const msg::LoginResponse again = logInAs(visitor.accname(), "908172");
    ASSERT_EQ(again.result(), 0u);
    EXPECT_EQ(again.accid(), visitor.accid());
    EXPECT_FALSE(again.freshman());
    enter(again);
    EXPECT_EQ(snapshot.p_info().nickname(), "小明");
}

TEST_F(Entry, ABadSessionIsRefusedAndTheConnectionMayTryAgain) {
    msg::LoginResponse visitor = createVisitor();
    msg::LoginResponse forged = visitor;
    // Flipping the lowest bit always gives a different id, so the session is sure to be wrong
    // while the account is right.
    forged.set_session_id(visitor.session_id() ^ 1);
    auto client = enter(forged);
    EXPECT_EQ(snapshot.result(), 106u);
    msg::LoginResponse otherAccount = visitor;
    otherAccount.set_accid(visitor.accid() + 1);
    enter(otherAccount);
    EXPECT_EQ(snapshot.result(), 106u) << "a session id is good for its own account only";
    // The untouched login still works: two refusals did not use up its session.
    enter(visitor);
    EXPECT_EQ(snapshot.result(), 0u);
}

TEST_F(Entry, BadNamesAreRefusedUntilAGoodOneComes) {
    const msg::LoginResponse visitor = createVisitor();
    // A banned word is banned in any letter case.
    for (const std::string name : {"*", "一二三四五六", "大笨蛋", "a\x01b", "\xE4\xB8", "AFoOL"}) {
        // The refused names are the "*" that stands for no name, a name of six characters, banned
        // words, a control character and a UTF-8 sequence cut after two of its three bytes. The
        // same login serves every round, so a refusal must leave it usable.
        enter(visitor, name);
        EXPECT_EQ(snapshot.result(), 150u) << name;
    }
    enter(visitor, "小红");
    EXPECT_EQ(snapshot.result(), 0u);
    EXPECT_EQ(snapshot.p_info().nickname(), "小红");
}

TEST_F(Entry, APlayerWithoutANameIsAskedForOneAndEntersWithTheChange) {
    const msg::LoginResponse visitor = createVisitor();
    auto client = enter(visitor, "");
    ASSERT_EQ(snapshot.result(), 0u);
    EXPECT_EQ(snapshot.p_info().nickname(), "*");

    msg::UpdateNicknameReq rename;
    rename.set_nickname("*");
    client->send(rename);
    EXPECT_EQ(client->receive<msg::UpdateNicknameResp>().result(), 150u);
    rename.set_nickname("小刚");
    client->send(rename);
    EXPECT_EQ(client->receive<msg::UpdateNicknameResp>().result(), 0u);
    // The accepted name brings a second entry answer without another request. It is read from the
    // client, so `snapshot` still holds the first one, with "*".
    const auto entered = client->receive<msg::EnterPlatResp>();
    EXPECT_EQ(entered.result(), 0u);
    EXPECT_EQ(entered.p_info().nickname(), "小刚");
    EXPECT_EQ(entered.p_info().b_info().achievement_size(), 16);
}

TEST_F(Entry, ANameChangeNeedsAVerifiedSession) {
    TestClient client(server(), server().platformPort());
    msg::UpdateNicknameReq rename;
    rename.set_nickname("小刚");
    client.send(rename);
    EXPECT_TRUE(client.closedByServer());
}

TEST_F(Entry, ASecondLoginIsAskedThenTakesOverAndTheFirstConnectionIsSignedOut) {
    msg::LoginResponse visitor;
    auto first = newPlayer(&visitor);
    // Empties what came with the entry, so that the check for silence below sees only what the
    // second login causes.
    first->pending();

    const msg::LoginResponse elsewhere = logInAs(visitor.accname(), "908172");
    auto second = enter(elsewhere);
    EXPECT_EQ(snapshot.result(), 108u);
    EXPECT_TRUE(first->pending().empty()) << "a question to the newcomer says nothing to the first";

    // Confirming also logs in once more, so the session of the login before must still open the account.
    ASSERT_EQ(logInAs(visitor.accname(), "908172").result(), 0u);
    // The last argument confirms the takeover; without it the same login got 108 above.
    auto third = enter(elsewhere, "", true);
    EXPECT_EQ(snapshot.result(), 0u);
    EXPECT_EQ(first->receive<msg::LogoutResp>().result(), 112);
    EXPECT_FALSE(first->closedByServer()) << "the first connection stays open, signed out";
    first->send(msg::FDOpenTimeReq());
    EXPECT_TRUE(first->closedByServer()) << "a signed-out connection speaks for nobody";

    third->send(msg::FDOpenTimeReq());
    EXPECT_TRUE(third->receive<msg::FDOpenTimeResp>().has_server_time());
}

TEST_F(Entry, APlayerWhoseFriendsWouldNotFitInOneFrameStillEntersWithTheOldestOfThem) {
    Player a = join();
    // Closed first, or the entry below would be asked about a second login instead of being let
    // in.
    a.client.reset();
    // More than the game follows, each with a long name and wisdom in many topics: far more than one frame holds.
    addAccounts(30000000, 400);
    // Adding the accid to the time gives the 400 friends distinct times in accid order, so
    // 30000001 is the first of them. The recursive query counts topics 1 to 40, which makes 16000
    // wisdom rows.
    sql(fmt::format("INSERT INTO players (accid, nickname, location) SELECT accid, '一位名字很长很长的朋友' || accid, "
                    "'一个很远很远很远的地方' FROM accounts WHERE accid > 30000000; "
                    "INSERT INTO friends (accid, friend_id, added_at) SELECT {}, accid, 2000000000 + accid "
                    "FROM accounts WHERE accid > 30000000; "
                    "WITH RECURSIVE t(topic) AS (SELECT 1 UNION ALL SELECT topic + 1 FROM t WHERE topic < 40) "
                    "INSERT INTO topic_wisdom (accid, topic, wisdom) SELECT accid, topic, 100000 "
                    "FROM accounts, t WHERE accid > 30000000",
                    a.accid()));
    auto client = enter(logInAs(a.login.accname(), "908172"));
    ASSERT_EQ(snapshot.result(), 0u);
    const auto& friends = snapshot.p_info().b_friends().friends().friend_list();
    EXPECT_GT(friends.size(), 20);
    EXPECT_LE(friends.size(), 200);
    EXPECT_EQ(friends[0].accid(), 1999u) << "the oldest first";
    EXPECT_EQ(friends[1].accid(), 30000001u);
    EXPECT_LE(snapshot.ByteSizeLong(), kMaxSentBodyLength);

    // The friend list asked for again fits too.
    const auto list = ask<msg::GetFriendsDataResp>(*client, msg::GetFriendsDataReq());
    EXPECT_EQ(list.f_data().friends().friend_list_size(), friends.size());
}

TEST_F(Entry, ALeftConnectionDoesNotKeepItsAccountOnline) {
    msg::LoginResponse visitor;
    auto first = newPlayer(&visitor);
    first.reset();
    // Entered without confirming, so an account still counted as online would give 108.
    enter(logInAs(visitor.accname(), "908172"));
    EXPECT_EQ(snapshot.result(), 0u);
}

} // namespace
} // namespace mirvo::test
