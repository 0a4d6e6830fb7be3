/*
 * Checks what players do with one another: follows, gifts of stamina, mails, player cards and rank
 * lists. Most requests go through small helpers built on ask, which first drops whatever has
 * arrived, so frames pushed by an earlier step must be collected before the next helper is called.
 * Results are compared as the plain numbers the server answers with. States that play would reach
 * slowly are written into the database, with a restart of the server where the test needs the data
 * read afresh.
 */
#include "server/ServerTestKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Adds the table of two robots to the fixture and wraps the social requests, so that a test reads
// as a list of steps and results.
class Social : public ServerTest {
protected:
    // The base constructor has already started a server without the robot table, so it is started
    // again once the file is there.
    Social() {
        m_assets.write("data/RobotConfig.xml", kRobots);
        startServer();
    }

    static std::uint32_t follow(TestClient& client, std::uint32_t accid) {
        msg::AddFriendReq request;
        request.set_accid(accid);
        return ask<msg::AddFriendResp>(client, request).result();
    }
    static std::uint32_t giveStamina(TestClient& client, std::uint32_t accid) {
        msg::SendBrainReq request;
        request.set_accid(accid);
        return ask<msg::SendBrainResp>(client, request).result();
    }
    // The type is only what the request asks for; tests that need one type pass the answer through
    // mailsOf.
    static msg::MailListResp mails(TestClient& client, msg::MailType type = msg::SYSTEM) {
        msg::MailListReq request;
        request.set_mail_type(type);
        return ask<msg::MailListResp>(client, request);
    }
    // Goes by the type of each mail itself and keeps the order of the list.
    static std::vector<msg::MailInfo> mailsOf(const msg::MailListResp& list, msg::MailType type) {
        std::vector<msg::MailInfo> found;
        for (const auto& mail : list.mails()) {
            if (mail.mail_type() == type) {
                found.push_back(mail);
            }
        }
        return found;
    }
    // Ids are sent as given, repeats included. An empty option leaves the field unset, which
    // differs on the wire from sending OPT_NONE.
    static msg::ReadMailResp read(TestClient& client, const std::vector<std::uint64_t>& ids,
                                  std::optional<msg::MailOpt> option = msg::OPT_NONE) {
        msg::ReadMailReq request;
        for (const auto id : ids) {
            request.add_mail_id(id);
        }
        if (option) {
            request.set_opt(*option);
        }
        return ask<msg::ReadMailResp>(client, request);
    }
    // Keeps the server's order, which ElementsAre then checks along with the ids.
    static std::vector<std::uint32_t> friendIds(TestClient& client) {
        const auto reply = ask<msg::GetFriendsDataResp>(client, msg::GetFriendsDataReq());
        EXPECT_EQ(reply.result(), 0u);
        std::vector<std::uint32_t> ids;
        for (const auto& entry : reply.f_data().friends().friend_list()) {
            ids.push_back(entry.accid());
        }
        return ids;
    }
};

TEST_F(Social, AFollowGoesOneWayOnceAndTellsTheFollowedPlayerByMail) {
    Player a = join();
    Player b = join();

    msg::SearchFriendReq search;
    search.set_accid(b.accid());
    const auto found = ask<msg::SearchFriendResp>(*a.client, search);
    EXPECT_EQ(found.result(), 0u);
    EXPECT_EQ(found.f_info().accid(), b.accid());
    EXPECT_EQ(found.f_info().nickname(), "小明");
    EXPECT_EQ(found.f_info().online(), 1u);
    // An id without a player gives 320, for a search as for a follow, whereas 1 stands for a
    // follow that is refused.
    search.set_accid(99'999'999);
    EXPECT_EQ(ask<msg::SearchFriendResp>(*a.client, search).result(), 320u);

    EXPECT_EQ(follow(*a.client, b.accid()), 0u);
    EXPECT_EQ(follow(*a.client, b.accid()), 0u) << "a repeated follow is no failure";
    EXPECT_EQ(follow(*a.client, a.accid()), 1u) << "nobody follows themselves";
    EXPECT_EQ(follow(*a.client, 99'999'999), 320u);

    // 1999 stands first in the list of every player here, though nobody followed it.
    EXPECT_THAT(friendIds(*a.client), ElementsAre(1999u, b.accid()));
    EXPECT_THAT(friendIds(*b.client), ElementsAre(1999u)) << "a follow goes one way";

    const auto followMails = mailsOf(mails(*b.client, msg::ADD_FRIEND), msg::ADD_FRIEND);
    ASSERT_THAT(followMails, SizeIs(1)) << "one mail for the follow, none for the repeat";
    EXPECT_EQ(followMails[0].sender_info().accid(), a.accid());
    // Status 1 is a mail not yet read; the test on collecting mails sees 0 once a notice has been
    // read.
    EXPECT_EQ(followMails[0].status(), 1u);

    msg::DelFriendReq unfollow;
    unfollow.set_accid(b.accid());
    EXPECT_EQ(ask<msg::DelFriendResp>(*a.client, unfollow).result(), 0u);
    EXPECT_EQ(ask<msg::DelFriendResp>(*a.client, unfollow).result(), 1u) << "no longer a friend";
    EXPECT_THAT(friendIds(*a.client), ElementsAre(1999u));
}

// The 199 rows, with ids 30001 to 30199, and the 1999 that each list holds make 200, so the next
// follow is one too many. Player b exists, so the refusal cannot come from an unknown id.
TEST_F(Social, NoPlayerFollowsMoreThanTwoHundred) {
    Player a = join();
    Player b = join();
    sql(fmt::format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                    "INSERT INTO friends (accid, friend_id, added_at) SELECT {}, 30000 + i, 0 FROM n",
                    a.accid()));
    EXPECT_EQ(follow(*a.client, b.accid()), 1u);
}

TEST_F(Social, StaminaGoesToEachFriendOnceADayAsAMailAndARobotJustTakesIt) {
    Player a = join();
    Player b = join();
    Player c = join();
    ASSERT_EQ(follow(*a.client, b.accid()), 0u);
    ASSERT_EQ(follow(*a.client, c.accid()), 0u);

    // The give-all burst: one request for each friend, the robot among them.
    for (const auto friendId : {c.accid(), b.accid(), 1999u}) {
        EXPECT_EQ(giveStamina(*a.client, friendId), 0u);
    }
    EXPECT_EQ(giveStamina(*a.client, b.accid()), 1u) << "a second gift on the same day";
    // Follows go one way: a follows both b and c, but b follows nobody.
    EXPECT_EQ(giveStamina(*b.client, c.accid()), 1u) << "only to a friend";

    // The friend list marks each friend who has had today's gift, the robot too.
    const auto list = ask<msg::GetFriendsDataResp>(*a.client, msg::GetFriendsDataReq());
    for (const auto& entry : list.f_data().friends().friend_list()) {
        EXPECT_EQ(entry.is_brain(), 1u) << entry.accid();
    }

    const auto gifts = mailsOf(mails(*b.client), msg::SYSTEM);
    // A welcome mail is also of the kind BRAIN_MAIL; only a gift names a player as its sender, so
    // the sender's id tells them apart.
    const auto gift = std::find_if(gifts.begin(), gifts.end(), [](const msg::MailInfo& mail) {
        return mail.sys_mail_type() == msg::BRAIN_MAIL && mail.sender_info().accid() != 0;
    });
    ASSERT_NE(gift, gifts.end());
    EXPECT_EQ(gift->sender_info().accid(), a.accid());
    EXPECT_EQ(gift->attachment().amount(), 1u);

    m_clock.advance(24 * 3600);
    EXPECT_EQ(giveStamina(*a.client, b.accid()), 0u) << "a new day";
}

// The order of the steps matters: the refused reads come first, and the successful read of the
// same mail after them proves that they used nothing up.
TEST_F(Social, AMailIsCollectedOnceByItsOwnerAndANoticeStaysRead) {
    Player a = join();
    Player b = join();
    // Two mails for player a: a notice that carries a code in its cdkey, and 300 gold with no
    // code.
    sql(fmt::format("INSERT INTO mails (accid, mail_type, sys_mail_type, title, body, sent_at, item_type, amount, "
                    "cdkey) VALUES ({0}, 1, 2, '比赛奖励', '恭喜%《Mirvo》教育基金%详情%1%1%0', {1}, 0, 0, 'K7Q2'), "
                    "({0}, 1, 3, '金币', '送您金币', {1}, 1, 300, '')",
                    a.accid(), m_clock.wallMilliseconds() / 1000));

    const auto list = mails(*a.client, msg::SYSTEM);
    EXPECT_EQ(list.mail_type(), msg::SYSTEM);
    const auto system = mailsOf(list, msg::SYSTEM);
    ASSERT_THAT(system, SizeIs(4)) << "the two welcome mails and the two above";
    // Keyed by kind, which works because the four mails are of four different kinds; two of one
    // kind would overwrite each other.
    std::map<int, msg::MailInfo> byKind;
    for (const auto& mail : system) {
        byKind[mail.sys_mail_type()] = mail;
    }
    EXPECT_EQ(byKind[msg::BRAIN_MAIL].title(), "《Mirvo》运营团队");
    EXPECT_EQ(byKind[msg::SYS_NOTICE_MAIL].attachment().cdkey(), "K7Q2");

    EXPECT_EQ(read(*b.client, {byKind[msg::SYS_GOLD_MAIL].mail_id()}).result(), 300u) << "not b's mail";
    // One unknown id refuses the whole request, so the valid gold mail named beside it stays
    // uncollected.
    EXPECT_EQ(read(*a.client, {byKind[msg::SYS_GOLD_MAIL].mail_id(), 999'999}).result(), 300u)
        << "a collection that names a mail the player lacks changes nothing";

    // The gold mail is named twice, yet the read succeeds and the balance is pushed a single time.
    auto reply = read(*a.client, {byKind[msg::SYS_GOLD_MAIL].mail_id(), byKind[msg::BRAIN_MAIL].mail_id(),
                                  byKind[msg::SYS_GOLD_MAIL].mail_id()});
    EXPECT_EQ(reply.result(), 0u);
    EXPECT_EQ(reply.opt(), msg::OPT_NONE);
    // The answer comes before the new balance: receive would fail on an UpdateGold that arrived
    // first. Collecting it here also keeps it from being dropped by the next request.
    const auto gold = arrived<msg::UpdateGold>(*a.client);
    ASSERT_THAT(gold, SizeIs(1));
    EXPECT_EQ(read(*a.client, {byKind[msg::SYS_GOLD_MAIL].mail_id()}).result(), 300u) << "collected once";

    reply = read(*a.client, {byKind[msg::SYS_GIFT_MAIL].mail_id()}, std::nullopt);
    EXPECT_EQ(reply.result(), 0u);
    EXPECT_EQ(reply.opt(), msg::OPT_NONE) << "a read without an option is a plain one, and says so";
    ASSERT_THAT(reply.items(), SizeIs(2));
    EXPECT_EQ(reply.items(0).type(), msg::GOLD);
    EXPECT_EQ(reply.items(1).item_id(), 10008u);
    const auto giftGold = arrived<msg::UpdateGold>(*a.client);
    ASSERT_THAT(giftGold, SizeIs(1));
    // The gift adds 200 gold to the balance left by the first collection, alongside the item
    // 10008.
    EXPECT_EQ(giftGold[0].gold(), gold[0].gold() + 200);

    EXPECT_EQ(read(*a.client, {byKind[msg::SYS_NOTICE_MAIL].mail_id()}).result(), 0u);
    const auto left = mailsOf(mails(*a.client), msg::SYSTEM);
    // The three mails with something to collect are gone after their read, while the notice stays
    // and only changes its status to 0.
    ASSERT_THAT(left, SizeIs(1));
    EXPECT_EQ(left[0].sys_mail_type(), msg::SYS_NOTICE_MAIL);
    EXPECT_EQ(left[0].status(), 0u);
}

// Player c is followed twice and clears both mails, one by following back and one by ignoring.
// What is left to count on the next entry are the mails that c never read.
TEST_F(Social, FollowMailsAreDeletedByAFollowBackOrAnIgnoreAndCountedAfterEntry) {
    Player a = join();
    Player b = join();
    Player c = join();
    ASSERT_EQ(follow(*a.client, c.accid()), 0u);
    ASSERT_EQ(follow(*b.client, c.accid()), 0u);
    const auto counts = arrived<msg::UpdateMailCount>(*c.client);
    ASSERT_FALSE(counts.empty()) << "a new mail is announced";
    // The last count is the current one. In its list, entry 0 is for system mails and entry 1 for
    // follows.
    EXPECT_EQ(counts.back().unread_num_list(1).mail_type(), msg::ADD_FRIEND);
    EXPECT_EQ(counts.back().unread_num_list(1).unread_num(), 2u);

    const auto follows = mailsOf(mails(*c.client, msg::ADD_FRIEND), msg::ADD_FRIEND);
    ASSERT_THAT(follows, SizeIs(2));
    EXPECT_EQ(mails(*c.client, msg::ADD_FRIEND).mail_type(), msg::ADD_FRIEND);
    EXPECT_EQ(read(*c.client, {follows[0].mail_id()}, msg::OPT_ADD_FRIEND).opt(), msg::OPT_ADD_FRIEND);
    EXPECT_EQ(read(*c.client, {follows[1].mail_id()}, msg::OPT_IGNORE_FRIEND).opt(), msg::OPT_IGNORE_FRIEND);
    EXPECT_THAT(mailsOf(mails(*c.client, msg::ADD_FRIEND), msg::ADD_FRIEND), IsEmpty());

    // On entry the count follows shortly after the snapshot.
    auto again = enter(logInAs(c.login.accname(), "908172"), "小明", true);
    // The clock has not moved since entry, so the count is not due yet; after 1.5 s it comes,
    // once.
    EXPECT_THAT(arrived<msg::UpdateMailCount>(*again), IsEmpty());
    m_clock.advance(1.5);
    const auto entryCounts = arrived<msg::UpdateMailCount>(*again);
    ASSERT_THAT(entryCounts, SizeIs(1));
    EXPECT_EQ(entryCounts[0].unread_num_list(0).unread_num(), 2u) << "the two welcome mails";
}

TEST_F(Social, EveryCardQueryGetsACardOfThatIdWithItsRank) {
    Player a = join();
    // The connection belongs to the server that startServer is about to replace.
    a.client.reset();
    sql(fmt::format("UPDATE players SET wisdom = 100, level = 30005 WHERE accid = {}", a.accid()));
    // The national list's order is read as the server starts, and kept from then on.
    startServer();
    a.client = enter(logInAs(a.login.accname(), "908172"));
    msg::GetPlayerZoneReq query;
    // A player, a robot from the table, 1999 and an id that nobody has: each must get a card, as
    // the last one shows by its rank of 0 instead of an error.
    for (const std::uint32_t id : {a.accid(), 10001u, 1999u, 88'888'888u}) {
        query.set_query_id(id);
        const auto card = ask<msg::GetPlayerZoneResp>(*a.client, query).pz_info();
        EXPECT_EQ(card.accid(), id);
        EXPECT_TRUE(card.has_rank());
    }
    query.set_query_id(a.accid());
    const auto own = ask<msg::GetPlayerZoneResp>(*a.client, query).pz_info();
    // With 100 wisdom the player stands between the two robots, who have 420 and 90.
    EXPECT_EQ(own.rank(), 2u) << "behind the robot of 420 wisdom";
    EXPECT_EQ(own.level(), 30005u);
    EXPECT_EQ(own.nickname(), "小明");
    query.set_query_id(88'888'888u);
    EXPECT_EQ(ask<msg::GetPlayerZoneResp>(*a.client, query).pz_info().rank(), 0u);
}

// A new player starts at level 0, and a row that holds a 1 reads as 0 as well after a restart. The
// card test above sees 30005 outlast a restart, so levels in general are kept.
TEST_F(Social, ANewPlayerHasPassedNoLevelAlsoInADatabaseThatStoredOne) {
    Player a = join();
    EXPECT_EQ(snapshot.p_info().b_info().level(), 0u);
    a.client.reset();
    sql(fmt::format("UPDATE players SET level = 1 WHERE accid = {}", a.accid()));
    startServer();
    enter(logInAs(a.login.accname(), "908172"));
    EXPECT_EQ(snapshot.p_info().b_info().level(), 0u);
}

TEST_F(Social, RankListsEchoTheirTypeAndOnlyTheWisdomListAddsTheOwnRowBelowTheTopHundred) {
    Player a = join();
    a.client.reset();
    addAccounts(40000000, 120);
    // Wisdom is 1000 plus the last three digits of the id: 40000001 gets 1001 and 40000120 gets
    // 1120, the highest of the list. The condition leaves out the account of a, who already has a
    // player row.
    sql("INSERT INTO players (accid, nickname, wisdom) SELECT accid, 'p' || accid, 1000 + accid % 1000 "
        "FROM accounts WHERE accid > 40000000");
    startServer();
    a.client = enter(logInAs(a.login.accname(), "908172"));
    msg::GetRank request;
    request.set_rank_type(msg::RT_IQ);
    const auto wisdom = ask<msg::SyncRank>(*a.client, request);
    EXPECT_EQ(wisdom.rank_type(), msg::RT_IQ);
    // A hundred rows and, as a is not among them, a's own row at the end, at index 100 with its
    // true rank of 123.
    ASSERT_THAT(wisdom.r_list(), SizeIs(101));
    EXPECT_EQ(wisdom.r_list(0).rank(), 1u);
    EXPECT_EQ(wisdom.r_list(0).iq(), 1120u);
    EXPECT_EQ(wisdom.r_list(100).accid(), a.accid());
    EXPECT_EQ(wisdom.r_list(100).rank(), 123u) << "behind 120 players and two robots";
    EXPECT_FALSE(wisdom.r_list(0).has_continuous());

    request.set_rank_type(msg::RT_UP);
    const auto wins = ask<msg::SyncRank>(*a.client, request);
    EXPECT_EQ(wins.rank_type(), msg::RT_UP);
    // The player has no run of wins, and unlike the wisdom list this one adds no own row, so just
    // the two robots remain.
    ASSERT_THAT(wins.r_list(), SizeIs(2)) << "the robots; players without a run stay out";
    EXPECT_GT(wins.r_list(0).continuous(), 0u);
    EXPECT_GE(wins.r_list(0).continuous(), wins.r_list(1).continuous());
}

TEST_F(Social, TheWisdomListPaysItsWeeklyPrizesByMailOnceTheWeekIsOver) {
    Player a = join();
    // 5000 is far above the robots' 420 and 90, which puts the player first and makes the prize
    // predictable.
    sql(fmt::format("UPDATE players SET wisdom = 5000 WHERE accid = {}", a.accid()));
    // Eight days pass the end of a week whatever day the clock starts on.
    m_clock.advance(8 * 24 * 3600);
    auto again = enter(logInAs(a.login.accname(), "908172"), "小明", true);
    const auto prizes = mailsOf(mails(*again), msg::SYSTEM);
    const auto prize = std::find_if(prizes.begin(), prizes.end(), [](const msg::MailInfo& mail) {
        return mail.sys_mail_type() == msg::SYS_DIAMOND_MAIL;
    });
    ASSERT_NE(prize, prizes.end());
    EXPECT_EQ(prize->attachment().amount(), 1000u) << "first of the list";

    // A second entry after the prize was paid must not pay it again, so the mail is counted, not
    // just looked for.
    auto once = enter(logInAs(a.login.accname(), "908172"), "小明", true);
    const auto count = [](const msg::MailListResp& list) {
        return std::count_if(list.mails().begin(), list.mails().end(),
                             [](const msg::MailInfo& mail) { return mail.sys_mail_type() == msg::SYS_DIAMOND_MAIL; });
    };
    EXPECT_EQ(count(mails(*once)), 1) << "paid once";
}

} // namespace
} // namespace mirvo::test
