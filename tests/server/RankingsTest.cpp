// The national list at the size of a whole school: its rows, the last player's own row and every card's rank
// against a plain sort of what the database holds, and a player's place following the wisdom they earn.

#include "server/ServerTestKit.h"
#include "server/Social.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <tuple>
#include <vector>

namespace mirvo::test {
namespace {

using ::testing::SizeIs;

// Runs the server with two robots and compares its lists with an order worked out here. Players
// added in bulk go into the database by SQL, past the server; two of the tests therefore drop
// their client, insert the rows, start the server again and log in anew, so that the running
// server has started with those rows in place.
class NationalList : public ServerTest {
protected:
    NationalList() {
        m_assets.write("data/RobotConfig.xml", kRobots);
        startServer();
    }

    struct Standing {
        std::uint32_t accid;
        std::uint32_t wisdom;
    };

    /// Every named player and the two robots, sorted as the list promises: more wisdom first, then the older id.
    std::vector<Standing> plainSort() {
        // The robots have no row in the players table, so their ids and wisdom are written out
        // here and must agree with kRobots.
        std::vector<Standing> all{{10001, 420}, {10002, 90}};
        sqlite3* database = nullptr;
        // A second connection to the server's own file sees only what has been committed, so a
        // comparison with this sort also checks that the server has stored a change and not just
        // answered with it.
        EXPECT_EQ(sqlite3_open((m_data.path() / "mirvo-server.sqlite").c_str(), &database), SQLITE_OK);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(database, "SELECT accid, wisdom FROM players WHERE nickname <> ''", -1, &row, nullptr);
        while (sqlite3_step(row) == SQLITE_ROW) {
            all.push_back({static_cast<std::uint32_t>(sqlite3_column_int64(row, 0)),
                           static_cast<std::uint32_t>(sqlite3_column_int64(row, 1))});
        }
        sqlite3_finalize(row);
        sqlite3_close(database);
        std::sort(all.begin(), all.end(), [](const Standing& a, const Standing& b) {
            return a.wisdom != b.wisdom ? a.wisdom > b.wisdom : a.accid < b.accid;
        });
        return all;
    }

    /// Players of ids from 30000001 on, with wisdom from the id: many share theirs, and every tenth has no name yet.
    void addPlayers(int count, int wisdomRange) {
        addAccounts(30000000, count);
        // Wisdom runs from 0 to wisdomRange - 1. With a range of 5000, id 30000001 gets 7919 %
        // 5000, which is 2919; with a range of 4 it gets 3. A small range forces many ties, which
        // puts the order by id to the test.
        sql(fmt::format("INSERT INTO players (accid, nickname, wisdom) SELECT accid, "
                        "CASE WHEN accid % 10 = 0 THEN '' ELSE 'p' || accid END, (accid * 7919) % {} "
                        "FROM accounts WHERE accid > 30000000",
                        wisdomRange));
    }

    // The rank counts from 1; 0 stands for a player who is not on the list.
    static std::uint32_t cardRank(TestClient& client, std::uint32_t accid) {
        msg::GetPlayerZoneReq query;
        query.set_query_id(accid);
        return ask<msg::GetPlayerZoneResp>(client, query).pz_info().rank();
    }
    static msg::SyncRank nationalList(TestClient& client) {
        msg::GetRank request;
        request.set_rank_type(msg::RT_IQ);
        return ask<msg::SyncRank>(client, request);
    }
};

TEST_F(NationalList, AHundredThousandAccountsAreListedAndRankedAsAPlainSortOrdersThem) {
    Player me = join();
    me.client.reset();
    addPlayers(100'000, 5000);
    startServer();
    auto client = enter(logInAs(me.login.accname(), "908172"));
    const auto sorted = plainSort();
    // Of the 100000 added ids a tenth have no name, which leaves 90000; the two robots and the
    // joined player lift the total above that.
    ASSERT_GT(sorted.size(), 90'000u);

    const auto list = nationalList(*client);
    // A hundred top rows, then the asking player's own row at index 100, which carries their true
    // rank instead of 101.
    ASSERT_THAT(list.r_list(), SizeIs(101));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(list.r_list(i).rank(), static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(list.r_list(i).accid(), sorted[i].accid) << "row " << i;
        EXPECT_EQ(list.r_list(i).iq(), sorted[i].wisdom) << "row " << i;
    }
    const auto own =
        std::find_if(sorted.begin(), sorted.end(), [&](const Standing& s) { return s.accid == me.accid(); });
    ASSERT_NE(own, sorted.end());
    EXPECT_EQ(list.r_list(100).accid(), me.accid());
    EXPECT_EQ(list.r_list(100).rank(), static_cast<std::uint32_t>(own - sorted.begin() + 1));

    // Places count from 0 and ranks from 1. 99 and 100 are the two sides of the list's end: rank
    // 100 is the last one listed, rank 101 the first left out. The literals are unsigned long so
    // that the braces hold a single type together with sorted.size() - 1.
    for (const std::size_t place : {0ul, 1ul, 99ul, 100ul, 4321ul, 50'000ul, sorted.size() - 1}) {
        EXPECT_EQ(cardRank(*client, sorted[place].accid), place + 1) << "the card of " << sorted[place].accid;
    }
    EXPECT_EQ(cardRank(*client, 30'000'010), 0u) << "a player without a name is not listed";
}

TEST_F(NationalList, APlayersPlaceFollowsTheWisdomEarnedAndANameGiven) {
    Player me = join();
    me.client.reset();
    addPlayers(300, 4);
    startServer();
    auto client = enter(logInAs(me.login.accname(), "908172"));
    // Sorts the database afresh on each call, so the result follows changes made in between. An id
    // that is not found gives one more than the number of entries, never 0.
    const auto placeIn = [this](std::uint32_t accid) {
        const auto sorted = plainSort();
        return static_cast<std::uint32_t>(
            std::find_if(sorted.begin(), sorted.end(), [&](const Standing& s) { return s.accid == accid; }) -
            sorted.begin() + 1);
    };
    const std::uint32_t before = cardRank(*client, me.accid());
    EXPECT_EQ(before, placeIn(me.accid()));

    // The guided duel's result gives its wisdom once.
    msg::RecordGuideReq guided;
    guided.set_guide_type(msg::GT_PVP);
    ask<msg::RecordGuideResp>(*client, guided);
    const std::uint32_t after = cardRank(*client, me.accid());
    // A smaller number is a better place.
    EXPECT_LT(after, before) << "earned wisdom moves the player up";
    EXPECT_EQ(after, placeIn(me.accid()));
    EXPECT_EQ(nationalList(*client).r_list(100).rank(), after);

    // A new player enters the list with their name.
    Player other = join();
    EXPECT_EQ(cardRank(*client, other.accid()), placeIn(other.accid()));
    EXPECT_NE(cardRank(*client, other.accid()), 0u);
}

TEST_F(NationalList, AListedRowShowsThePlayerAsTheyAreNowAfterEachChange) {
    Player me = join();
    // Fetches a new list on each call through me.client, which it holds by reference, so it goes
    // on working after the client is replaced below. The row is returned as a copy because the
    // list ends with the call. A missing row is reported with EXPECT_NE, since the ASSERT macros
    // cannot be used in a function that returns a value, and an empty row then stands in for it.
    const auto myRow = [&]() {
        const auto list = nationalList(*me.client);
        const auto row = std::find_if(list.r_list().begin(), list.r_list().end(),
                                      [&](const msg::RankInfo& info) { return info.accid() == me.accid(); });
        EXPECT_NE(row, list.r_list().end());
        return row == list.r_list().end() ? msg::RankInfo{} : *row;
    };
    EXPECT_EQ(myRow().nickname(), "小明");

    msg::UpdateNicknameReq rename;
    rename.set_nickname("小亮");
    EXPECT_EQ(ask<msg::UpdateNicknameResp>(*me.client, rename).result(), 0u);
    EXPECT_EQ(myRow().nickname(), "小亮");

    const std::uint32_t wisdomBefore = myRow().iq();
    msg::RecordGuideReq guided;
    guided.set_guide_type(msg::GT_PVP);
    ask<msg::RecordGuideResp>(*me.client, guided);
    EXPECT_GT(myRow().iq(), wisdomBefore);

    // Entering again from elsewhere moves the player's place on the list.
    me.client.reset();
    const auto login = logInAs(me.login.accname(), "908172");
    me.client = std::make_unique<TestClient>(server(), static_cast<std::uint16_t>(login.plat_port()));
    // The message is filled in by hand to set the location. It must carry the id and the session
    // of the login just made.
    msg::EnterServer entering;
    entering.set_accid(login.accid());
    entering.set_session_id(login.session_id());
    entering.set_login_index(1);
    entering.set_location("成都");
    me.client->send(entering);
    ASSERT_EQ(me.client->receive<msg::EnterPlatResp>().result(), 0u);
    me.client->pending();
    EXPECT_EQ(myRow().location(), "成都");

    const Player other = join();
    const auto list = nationalList(*me.client);
    EXPECT_TRUE(std::any_of(list.r_list().begin(), list.r_list().end(), [&](const msg::RankInfo& info) {
        return info.accid() == other.accid();
    })) << "a newly named player joins the list at once";
}

TEST_F(NationalList, TheWeeksRunListsHoldTheLongestRunsOfThisWeekAmongPlayersAndRobots) {
    Player me = join();
    addPlayers(300, 10);
    std::tm local{};
    const auto seconds = static_cast<std::time_t>(m_clock.wallMilliseconds() / 1000);
    localtime_r(&seconds, &local);
    // Builds the date as one decimal number, since tm_year counts from 1900 and tm_mon from 0: 9
    // March 2024 becomes 20240309. Subtracting 7 from the resulting week, as done below, gives the
    // week before.
    const std::int64_t week =
        server::weekOf((local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday);
    // This week's runs, and longer ones of the week before, which count no more.
    sql(fmt::format("INSERT INTO game_records (accid, week, best_win_run, best_loss_run) "
                    "SELECT accid, CASE WHEN accid % 7 = 0 THEN {} ELSE {} END, "
                    "CASE WHEN accid % 7 = 0 THEN 999 ELSE accid % 13 END, "
                    "CASE WHEN accid % 7 = 0 THEN 999 ELSE accid % 5 END FROM accounts WHERE accid > 30000000",
                    week - 7, week));
    struct Run {
        std::uint32_t accid;
        std::uint32_t run;
    };
    // The moduli must match those in the SQL above. The robots' runs follow from their ids: 3 and
    // 4 for wins, 1 and 1 for losses.
    for (const auto& [type, modulo, robotRuns] :
         {std::tuple{msg::RT_UP, 13u, std::vector<Run>{{10001, 1 + 10001 % 9}, {10002, 1 + 10002 % 9}}},
          std::tuple{msg::RT_DOWN, 5u, std::vector<Run>{{10001, 1 + 10001 / 7 % 6}, {10002, 1 + 10002 / 7 % 6}}}}) {
        std::vector<Run> expected = robotRuns;
        for (std::uint32_t accid = 30'000'001; accid <= 30'000'300; ++accid) {
            // Leaves out players without a name, those whose runs belong to the week before, and
            // runs of 0. Id 30000001 stays, with a win run of 5 and a loss run of 1; 30000005 is
            // divisible by 7, so its 999 must not show up.
            if (accid % 10 != 0 && accid % 7 != 0 && accid % modulo != 0) {
                expected.push_back({accid, accid % modulo});
            }
        }
        std::sort(expected.begin(), expected.end(),
                  [](const Run& a, const Run& b) { return a.run != b.run ? a.run > b.run : a.accid < b.accid; });
        // More than 100 entries qualify for either type, so this cuts the tail and never pads.
        expected.resize(100);
        msg::GetRank request;
        request.set_rank_type(type);
        const auto list = ask<msg::SyncRank>(*me.client, request);
        // Unlike the wisdom list, this one has no extra row for the asking player, who has no run
        // recorded.
        ASSERT_THAT(list.r_list(), SizeIs(100));
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(list.r_list(i).rank(), static_cast<std::uint32_t>(i + 1));
            EXPECT_EQ(list.r_list(i).accid(), expected[i].accid) << "row " << i << " of list " << type;
            EXPECT_EQ(list.r_list(i).continuous(), expected[i].run) << "row " << i << " of list " << type;
        }
    }
}

} // namespace
} // namespace mirvo::test
