/*
 * Checks a timed competition at three levels: the bare timetable, the puzzles read from the game's
 * own data, and a running server that test clients talk to. The timetable tests ask for the next
 * session after a given second and when it closes. The server tests move one shared clock forward
 * through a session: sign up before the start, fetch the questions around it, send answers, then
 * find prize mails and a ranking after the close. Restarts of the server within a test show what
 * outlives its process. Since the clock cannot go back, the steps of a test must stand in the
 * order of their times.
 */
#include "BuildPaths.h"
#include "server/CompetitionSchedule.h"
#include "server/GameData.h"
#include "server/ServerTestKit.h"
#include "tables/PropertyList.h"
#include "tables/Value.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <ctime>
#include <utility>
#include <vector>

namespace mirvo::test {
namespace {

using server::CompetitionSchedule;
using server::SessionKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Seconds since 1970 of a date and time on the local calendar. 17 November 2023 is a Friday.
std::int64_t local(int day, int hour, int minute, int second = 0) {
    std::tm time{};
    time.tm_year = 2023 - 1900;
    // Months count from zero in this structure, so 10 is November.
    time.tm_mon = 10;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // A negative value leaves it to mktime to find out whether daylight saving time applies at
    // that date, so the hour given stays the hour on the local clock.
    time.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&time));
}

// Days of the month for local(), which fixes November 2023; they are not weekday numbers.
constexpr int kFriday = 17;
constexpr int kSaturday = 18;
constexpr int kSunday = 19;
/// The answer that the client reads as a board left unsolved.
constexpr std::uint32_t kUnfinished = static_cast<std::uint32_t>(-4533);

// Each row asks from one moment and expects the first session strictly after it. The rows step
// across the borders: at 20:00 on Friday that day's last session has begun, so the answer is
// already Saturday 20:25, and at 21:40 on Saturday it is Sunday 12:30. Sunday has tickets like a
// weekday. In every row the close lies 15 minutes after the start.
TEST(CompetitionSchedule, HoldsTicketSessionsOnWeekdaysAndRedEnvelopesOnSaturdays) {
    struct Case {
        std::int64_t from;
        std::int64_t start;
        SessionKind kind;
        std::int64_t closes;
    };
    const Case cases[] = {
        {local(kFriday, 9, 0), local(kFriday, 12, 30), SessionKind::Ticket, local(kFriday, 12, 45)},
        // A session that begins this very second is no longer the next.
        {local(kFriday, 12, 30), local(kFriday, 18, 0), SessionKind::Ticket, local(kFriday, 18, 15)},
        {local(kFriday, 19, 59, 59), local(kFriday, 20, 0), SessionKind::Ticket, local(kFriday, 20, 15)},
        {local(kFriday, 20, 0), local(kSaturday, 20, 25), SessionKind::RedEnvelope, local(kSaturday, 20, 40)},
        {local(kSaturday, 12, 0), local(kSaturday, 20, 25), SessionKind::RedEnvelope, local(kSaturday, 20, 40)},
        {local(kSaturday, 20, 30), local(kSaturday, 20, 50), SessionKind::RedEnvelope, local(kSaturday, 21, 5)},
        {local(kSaturday, 21, 30), local(kSaturday, 21, 40), SessionKind::RedEnvelope, local(kSaturday, 21, 55)},
        {local(kSaturday, 21, 40), local(kSunday, 12, 30), SessionKind::Ticket, local(kSunday, 12, 45)},
    };
    const CompetitionSchedule timetable;
    for (const Case& test : cases) {
        // Without the trace a failure in the loop would not tell which row it came from, as all
        // rows share the same expectations.
        SCOPED_TRACE(test.from);
        const auto next = timetable.nextAfter(test.from);
        EXPECT_EQ(next.start, test.start);
        EXPECT_EQ(next.kind, test.kind);
        EXPECT_EQ(timetable.closesAt(next.start), test.closes);
    }
}

// With an interval, sessions start at whole multiples of it counted from 1970, not from the moment
// the server or the schedule was made.
TEST(CompetitionSchedule, AnIntervalReplacesTheTimetableAndClosesEachSessionWhenTheNextBegins) {
    const CompetitionSchedule often(300);
    const std::int64_t from = local(kFriday, 9, 1, 7);
    const auto next = often.nextAfter(from);
    // These three checks together leave one possible value: exactly one multiple of 300 lies after
    // `from` and no more than 300 seconds later. From 9:01:07 that is 9:05:00 where the local
    // offset from UTC is a multiple of five minutes.
    EXPECT_EQ(next.start % 300, 0);
    EXPECT_GT(next.start, from);
    EXPECT_LE(next.start, from + 300);
    EXPECT_EQ(next.kind, SessionKind::Ticket);
    EXPECT_EQ(often.nextAfter(next.start).start, next.start + 300);
    EXPECT_EQ(often.closesAt(next.start), next.start + 300);
    // Longer than a quarter of an hour apart, a session still closes after one.
    EXPECT_EQ(CompetitionSchedule(3600).closesAt(next.start), next.start + CompetitionSchedule::kOpenSeconds);
    // The interval replaces the hours but not the kinds: a Saturday afternoon, when the timetable
    // holds nothing, still gives a red envelope session.
    EXPECT_EQ(often.nextAfter(local(kSaturday, 15, 0, 1)).kind, SessionKind::RedEnvelope);
}

TEST(CompetitionPuzzles, EveryBakedPuzzleIsReadWithAnAnswerForEachOfItsQuestions) {
    // This reads the real assets, not the small files that the server tests write for themselves.
    const auto data = server::GameData::load({mirvo::test::assetsDir()});
    // An empty list would let the loop below pass without checking anything, so the test stops
    // here instead.
    ASSERT_FALSE(data.competitionPuzzles.empty());
    for (const auto& puzzle : data.competitionPuzzles) {
        EXPECT_GE(puzzle.ids.size(), 2u);
        EXPECT_EQ(puzzle.answers.size(), puzzle.ids.size());
        for (const std::uint64_t id : puzzle.ids) {
            // Dropping the last four digits leaves the group that the ids belong to: 990010002 /
            // 10000 is 99001.
            EXPECT_EQ(id / 10000, 99001u) << id;
        }
    }
}

// Holds a server with two known puzzles, and helpers that each perform one exchange of a client
// with it. The constructor starts the server, so a test that changes the data or the interval has
// to call startServer() again for the change to count.
class Competition : public ServerTest {
protected:
    /// Two puzzles; the first one's key does not list its ids in numeric order.
    static constexpr std::uint64_t kFirst = 990010002;
    // Smaller than kFirst on purpose of the checks: a board sorted by id would come out as
    // kSecond, kFirst and fail them.
    static constexpr std::uint64_t kSecond = 990010001;

    Competition() {
        // The layouts must be on disk before the server starts, as a server takes its puzzles from
        // them at its start.
        writePuzzles(2);
        startServer();
    }

    /// The first `count` of three puzzles, as the game's data.
    void writePuzzles(std::size_t count) {
        // Wraps a puzzle's words, keyed by question id, in the dictionary in which a layout keeps
        // them.
        const auto layout = [](ValueMap words) { return Value(ValueMap{{"WordDicData", Value(std::move(words))}}); };
        const std::pair<const char*, Value> puzzles[] = {
            {"990010002_990010001", layout({{"990010002", Value("中秋节")}, {"990010001", Value("节气")}})},
            {"990010003_990010004", layout({{"990010003", Value("人民币")}, {"990010004", Value("三国演义")}})},
            {"990010005_990010006", layout({{"990010005", Value("长城")}, {"990010006", Value("城墙")}})},
        };
        ValueMap layouts;
        // `count` may be 3 at most, the length of the array above. The map built here goes to the
        // same path on each call, so writePuzzles(3) gives the first two puzzles again together
        // with the third.
        for (std::size_t i = 0; i < count; ++i) {
            layouts.emplace(puzzles[i].first, puzzles[i].second);
        }
        m_assets.write("gamedata/topicCategories99/Leveldata99.plist", formatPropertyList(Value(std::move(layouts))));
    }

    /// Moves the server's clock to a moment, give or take some milliseconds.
    void at(std::int64_t seconds, std::int64_t milliseconds = 0) {
        // The clock takes a step, not a target, so the step is worked out from its present time.
        // With the clock at 12:00:00, at(local(kFriday, 12, 30), -1100) asks for 12:30 less 1.1 s
        // and advances by 1798.9 s.
        const std::int64_t delta = seconds * 1000 + milliseconds - m_clock.wallMilliseconds();
        // A fatal assertion ends this helper, not the test that called it; the clock then stays
        // where it was.
        ASSERT_GE(delta, 0) << "the clock only moves forwards";
        m_clock.advance(static_cast<double>(delta) / 1000);
    }

    Player join(const std::string& name, std::uint32_t diamonds = 0) {
        Player player = ServerTest::join();
        // Name and diamonds are written straight to the database after the player has entered. The
        // balance is overwritten even by the default, so a player joined without an amount has
        // exactly 0 diamonds.
        sql(fmt::format("UPDATE players SET nickname = '{}', diamond = {} WHERE accid = {}", name, diamonds,
                        player.accid()));
        return player;
    }
    /// The same player on a new connection, as after a restart.
    Player again(const Player& before) {
        Player player;
        player.login = logInAs(before.login.accname(), "908172");
        player.client = enter(player.login);
        // Messages that arrive on entry are cleared here, so that a test sees just what its own
        // steps cause.
        player.client->pending();
        return player;
    }

    static msg::FDOpenTimeResp schedule(TestClient& client) {
        return ask<msg::FDOpenTimeResp>(client, msg::FDOpenTimeReq());
    }
    static std::uint32_t signUp(TestClient& client) {
        // Here and in withdraw() a result of 0 means accepted; repeating either call gives 0 as
        // well.
        return ask<msg::EnterSubmitResp>(client, msg::EnterSubmitReq()).result();
    }
    static std::uint32_t withdraw(TestClient& client) {
        return ask<msg::EnterCancelResp>(client, msg::EnterCancelReq()).result();
    }

    /// The question ids given, or none when no list came.
    static std::vector<std::uint64_t> questions(TestClient& client) {
        // Older messages are cleared first, so a list found below answers this request. The
        // request may go without any reply, which is why the code looks at what has arrived
        // instead of waiting for a message. An empty result therefore stands for no list as well
        // as for a list with no ids.
        client.pending();
        client.send(msg::QuestionReq());
        const auto lists = arrived<msg::QuestionResp>(client);
        EXPECT_LE(lists.size(), 1u);
        return lists.empty()
                   ? std::vector<std::uint64_t>()
                   : std::vector<std::uint64_t>(lists[0].question_list().begin(), lists[0].question_list().end());
    }

    static void answer(TestClient& client, std::uint32_t milliseconds, const char* first = "中秋节",
                       const char* second = "节气") {
        // The pairs are sent in the opposite order to the board, second question first. An answer
        // belongs to the question at the same index of the message, so the server has to match by
        // id and not by the board's order. `milliseconds` is the time the client claims, which
        // need not agree with the clock.
        msg::PlayerFDAnswer answers;
        answers.add_question_list(kSecond);
        answers.add_answer_list(second);
        answers.add_question_list(kFirst);
        answers.add_answer_list(first);
        answers.set_time(milliseconds);
        client.send(answers);
    }

    static std::vector<msg::MailInfo> prizeMails(TestClient& client) {
        msg::MailListReq request;
        request.set_mail_type(msg::SYSTEM);
        std::vector<msg::MailInfo> found;
        const auto list = ask<msg::MailListResp>(client, request);
        for (const auto& mail : list.mails()) {
            // Other system mails may lie in the same box; the competition's are told apart by this
            // name in their title. Looking does not use the mails up, so a test can count them
            // again later.
            if (mail.title().find("全民竞技") != std::string::npos) {
                found.push_back(mail);
            }
        }
        return found;
    }

    static msg::SyncRank lastSession(TestClient& client) {
        // Asks for the ranking of the competition. It already lists finished players while a
        // session is open; is_fd_award() turns true once the session has closed.
        msg::GetRank request;
        request.set_rank_type(msg::RT_FD);
        return ask<msg::SyncRank>(client, request);
    }

    /// Two players who finish the Friday lunchtime session, the first in 36 s, the second in 44 s.
    std::int64_t playLunchtime(Player& fast, Player& slow) {
        // The clock must still be before Friday noon when this is called, and both players must
        // have joined. They sign up half an hour ahead and fetch the board at the very start.
        at(local(kFriday, 12, 0));
        const std::int64_t start = local(kFriday, 12, 30);
        EXPECT_EQ(signUp(*fast), 0u);
        EXPECT_EQ(signUp(*slow), 0u);
        at(start);
        EXPECT_THAT(questions(*fast), ElementsAre(kFirst, kSecond));
        EXPECT_THAT(questions(*slow), ElementsAre(kFirst, kSecond));
        at(start + 40);
        // The claimed 36 s lies below the 40 s on the server's clock, and the later 44 s below 45
        // s; both are close enough to be recorded as claimed.
        answer(*fast, 36'000);
        fast->pending();
        at(start + 45);
        answer(*slow, 44'000);
        slow->pending();
        // The slower player's finish is also announced to the faster one, so that connection is
        // cleared a second time. Callers get the start back to reckon the closing time from it.
        fast->pending();
        return start;
    }
};

// cost_type() doubles as the player's sign-up state for the session named in the reply: 0 for
// none, 1 for a ticket session, and 2 for a red envelope session.
TEST_F(Competition, TheScheduleNamesTheNextSessionAndKeepsSignUpsForEachSession) {
    at(local(kFriday, 12, 0));
    Player player = join("小红");
    auto reply = schedule(*player);
    EXPECT_EQ(reply.time(), local(kFriday, 12, 30));
    EXPECT_EQ(reply.server_time(), local(kFriday, 12, 0));
    EXPECT_EQ(reply.cost_type(), 0u);

    EXPECT_EQ(signUp(*player), 0u);
    EXPECT_EQ(schedule(*player).cost_type(), 1u);
    EXPECT_EQ(signUp(*player), 0u) << "signing up twice is signing up";
    EXPECT_EQ(withdraw(*player), 0u);
    EXPECT_EQ(schedule(*player).cost_type(), 0u);
    EXPECT_EQ(withdraw(*player), 0u) << "one who is not signed up is withdrawn already";
    EXPECT_EQ(signUp(*player), 0u);

    // In this second the 12:30 session stops being the next one. The reply moves on to 18:00, and
    // the sign-up state with it.
    at(local(kFriday, 12, 30));
    reply = schedule(*player);
    EXPECT_EQ(reply.time(), local(kFriday, 18, 0));
    EXPECT_GT(reply.time(), reply.server_time());
    EXPECT_EQ(reply.cost_type(), 0u) << "the sign-up was for the session that began";
}

TEST_F(Competition, ARedEnvelopeSessionAsksForTwoHundredDiamondsOrVipAndTakesNothing) {
    at(local(kSaturday, 19, 0));
    struct Case {
        std::uint32_t diamonds;
        std::int64_t vipSeconds;
        bool accepted;
    };
    // The rows stand on both sides of the limits: 199 diamonds fail and 200 pass, and VIP time
    // counts while it lies ahead. With 500 diamonds an expired VIP time does no harm; with none it
    // does not help.
    const Case cases[] = {{0, 0, false},   {199, 0, false},  {200, 0, true},
                          {0, 3600, true}, {500, -60, true}, {0, -60, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} diamonds, VIP for {} s", test.diamonds, test.vipSeconds));
        Player player = join("小红", test.diamonds);
        // Zero stands for a player whose VIP time is left as it was on joining, not for one that
        // ends at this second.
        if (test.vipSeconds != 0) {
            sql(fmt::format("UPDATE players SET vip_until = {} WHERE accid = {}",
                            local(kSaturday, 19, 0) + test.vipSeconds, player.accid()));
        }
        EXPECT_EQ(signUp(*player) == 0, test.accepted);
        const auto reply = schedule(*player);
        EXPECT_EQ(reply.time(), local(kSaturday, 20, 25));
        EXPECT_EQ(reply.cost_type(), test.accepted ? 2u : 0u);
        EXPECT_EQ(reply.cost_num(), 0u);
    }
}

// The moments asked at bracket the window in which the board is given. Its early edge lies between
// 1100 and 900 ms before the start, its late edge between 1500 and 2500 ms after it.
TEST_F(Competition, EveryEntrantGetsTheSamePuzzleWithinASecondOfTheStart) {
    at(local(kFriday, 12, 0));
    const std::int64_t start = local(kFriday, 12, 30);
    Player early = join("早"), late = join("晚"), tooLate = join("迟"), stranger = join("路人");
    for (Player* player : {&early, &late, &tooLate}) {
        ASSERT_EQ(signUp(**player), 0u);
    }
    at(start, -1100);
    EXPECT_THAT(questions(*early), IsEmpty()) << "more than a second early";
    at(start, -900);
    EXPECT_THAT(questions(*early), ElementsAre(kFirst, kSecond)) << "in the order of the layout's key";
    at(start, 1500);
    EXPECT_THAT(questions(*late), ElementsAre(kFirst, kSecond));
    EXPECT_THAT(questions(*early), ElementsAre(kFirst, kSecond)) << "asking again gives the same board";
    EXPECT_THAT(questions(*stranger), IsEmpty()) << "not signed up";
    // This player did sign up, unlike the stranger, so here it is the lateness alone that keeps
    // the board back.
    at(start, 2500);
    EXPECT_THAT(questions(*tooLate), IsEmpty());
}

// Four players get the same board and answer one after another while the clock moves on, so each
// result can be worked out from the clock, the claimed time and the number who finished before.
TEST_F(Competition, AnswersAreCheckedAndTimedOnTheServerWithOneResultForEachEntrant) {
    at(local(kFriday, 12, 0));
    const std::int64_t start = local(kFriday, 12, 30);
    Player first = join("甲"), second = join("乙"), wrong = join("丙"), slowClock = join("丁");
    for (Player* player : {&first, &second, &wrong, &slowClock}) {
        ASSERT_EQ(signUp(**player), 0u);
    }
    at(start);
    for (Player* player : {&first, &second, &wrong, &slowClock}) {
        ASSERT_THAT(questions(**player), ElementsAre(kFirst, kSecond));
    }

    at(start + 40);
    answer(*first, 36'000);
    auto results = arrived<msg::PlayerFDResult>(*first);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].time(), 36'000u);
    EXPECT_EQ(results[0].rank(), 1u);
    // Those still playing are told how many have finished. Reading the message here also clears it
    // away, so the later counts are not mixed up with this one.
    for (Player* player : {&second, &wrong}) {
        const auto counts = arrived<msg::NotifyFDFinishedNum>(**player);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts[0].finished_num(), 1u);
    }

    // A client that claims to have been quicker than the server allows is timed by the server.
    at(start + 50);
    answer(*second, 1'000);
    results = arrived<msg::PlayerFDResult>(*second);
    ASSERT_EQ(results.size(), 1u);
    // At 50 s by the server a claim of 1 s is raised to 40 s, which puts this player behind the
    // first one's 36 s.
    EXPECT_EQ(results[0].time(), 40'000u);
    EXPECT_EQ(results[0].rank(), 2u);
    EXPECT_EQ(arrived<msg::NotifyFDFinishedNum>(*first).at(0).finished_num(), 2u);
    answer(*second, 30'000);
    EXPECT_THAT(arrived<msg::PlayerFDResult>(*second), IsEmpty()) << "a second result";

    // Nor can one have taken longer than the server counted.
    at(start + 60);
    answer(*slowClock, 99'000);
    results = arrived<msg::PlayerFDResult>(*slowClock);
    ASSERT_EQ(results.size(), 1u);
    // The claim of 99 s is cut to the 60 s that the server counted since the start.
    EXPECT_EQ(results[0].time(), 60'000u);
    EXPECT_EQ(results[0].rank(), 3u);
    // The third finish was announced to this player too. It has to be cleared, or the check at the
    // end would find it and blame the unsolved board.
    first->pending();

    // One wrong answer of the two is enough: the first word lacks its last character, the second
    // is right.
    answer(*wrong, 40'000, "中秋", "节气");
    results = arrived<msg::PlayerFDResult>(*wrong);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rank(), kUnfinished);
    EXPECT_THAT(arrived<msg::NotifyFDFinishedNum>(*first), IsEmpty()) << "an unsolved board finishes nobody";
}

TEST_F(Competition, ASessionClosesAQuarterOfAnHourAfterItsStartAndPaysTicketsOnce) {
    Player fast = join("快"), slow = join("慢");
    const std::int64_t start = playLunchtime(fast, slow);
    auto ranking = lastSession(*slow);
    EXPECT_FALSE(ranking.is_fd_award());
    ASSERT_EQ(ranking.r_list_size(), 2);

    // The last second of the open session. No mail may be there yet, and one second later there
    // must be one.
    at(start + 15 * 60 - 1);
    EXPECT_THAT(prizeMails(*fast), IsEmpty());
    at(start + 15 * 60);
    struct Expected {
        Player* player;
        std::uint32_t tickets;
    };
    // First place earns 1000 tickets and second 500, one mail for each.
    for (const Expected& expected : {Expected{&fast, 1000}, Expected{&slow, 500}}) {
        const auto mails = prizeMails(**expected.player);
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].sys_mail_type(), msg::SYS_TICKET_MAIL);
        EXPECT_EQ(mails[0].attachment().type(), msg::TICKET);
        EXPECT_EQ(mails[0].attachment().amount(), expected.tickets);
    }

    ranking = lastSession(*slow);
    EXPECT_TRUE(ranking.is_fd_award());
    ASSERT_EQ(ranking.r_list_size(), 2);
    const std::pair<const Player*, std::uint32_t> rows[] = {{&fast, 36'000}, {&slow, 44'000}};
    for (int i = 0; i < 2; ++i) {
        const msg::RankInfo& row = ranking.r_list(i);
        EXPECT_EQ(row.rank(), static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(row.accid(), rows[i].first->accid());
        EXPECT_EQ(row.time(), rows[i].second);
        EXPECT_EQ(row.nickname(), i == 0 ? "快" : "慢");
        EXPECT_EQ(row.location(), "杭州");
        EXPECT_TRUE(row.has_gender());
        EXPECT_EQ(row.icon_id(), 1u);
    }

    // The session closed and was paid under the earlier server. A new one on the same database,
    // five minutes after the close, must see that and not pay again.
    startServer();
    at(start + 20 * 60);
    const Player back = again(fast);
    EXPECT_EQ(prizeMails(*back).size(), 1u) << "paid twice";
}

TEST_F(Competition, ARedEnvelopeSessionThatClosedWhileTheServerWasDownPaysNoticesWithCodesOnItsReturn) {
    at(local(kSaturday, 20, 0));
    const std::int64_t start = local(kSaturday, 20, 25);
    Player winner = join("赢", 300);
    ASSERT_EQ(signUp(*winner), 0u);
    at(start);
    ASSERT_THAT(questions(*winner), ElementsAre(kFirst, kSecond));
    at(start + 30);
    answer(*winner, 27'000);
    winner->pending();

    // The session would close at 20:40, 14½ minutes after the answer. The server is stopped before
    // that and the clock moves on to 21:25 without it, so the payment can come from nowhere but
    // the next start.
    m_server.reset();
    at(start + 60 * 60);
    startServer();
    const Player back = again(winner);
    const auto mails = prizeMails(*back);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].sys_mail_type(), msg::SYS_NOTICE_MAIL);
    // The body is compared whole, percent signs and closing numbers included, so a change to the
    // way its parts are joined shows up here.
    EXPECT_EQ(mails[0].body(), "恭喜您在全民竞技红包场获得第1名%《Mirvo》教育基金%"
                               "您获得价值100元的教育基金，请凭验证码领取%1%1%0");
    EXPECT_EQ(mails[0].attachment().cdkey().size(), 12u);
    EXPECT_EQ(lastSession(*back).r_list(0).time(), 27'000u);
}

TEST_F(Competition, AServerGivenAnIntervalHoldsSessionsThatOftenAndClosesOneWhenTheNextBegins) {
    // The fixture's constructor has already started a server without an interval; the setting
    // takes effect with the restart that follows.
    m_competitionEvery = 300;
    startServer();
    at(local(kFriday, 9, 1, 7));
    Player player = join("小红");
    const auto reply = schedule(*player);
    const std::int64_t start = reply.time();
    EXPECT_EQ(start % 300, 0);
    EXPECT_LE(start, local(kFriday, 9, 1, 7) + 300);
    ASSERT_EQ(signUp(*player), 0u);
    at(start);
    ASSERT_THAT(questions(*player), ElementsAre(kFirst, kSecond));
    at(start + 20);
    answer(*player, 18'000);
    player->pending();
    // The session lasts its full 300 seconds: nothing is paid in the last of them, and the mail is
    // there once the next session begins. A sole entrant gets the prize of the first place.
    at(start + 299);
    EXPECT_THAT(prizeMails(*player), IsEmpty());
    at(start + 300);
    const auto mails = prizeMails(*player);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].attachment().amount(), 1000u);

    // The next session plays the next puzzle.
    ASSERT_EQ(signUp(*player), 0u);
    at(start + 600);
    EXPECT_THAT(questions(*player), ElementsAre(990010003u, 990010004u));
}

TEST_F(Competition, PuzzlesComeInTurnAndOnesAddedToTheGameComeBeforeAnyIsPlayedAgain) {
    m_competitionEvery = 300;
    startServer();
    at(local(kFriday, 9, 1, 7));
    Player player = join("小红");
    // Plays one step of the series: finds the next session, signs up, goes to its start and
    // returns the board. Each call moves the clock, so the order of the calls is the order of the
    // sessions.
    const auto nextSession = [this, &player] {
        const std::int64_t start = schedule(*player).time();
        EXPECT_EQ(signUp(*player), 0u);
        at(start);
        return questions(*player);
    };
    const std::vector<std::uint64_t> first{kFirst, kSecond};
    const std::vector<std::uint64_t> second{990010003, 990010004};
    const std::vector<std::uint64_t> added{990010005, 990010006};
    EXPECT_EQ(nextSession(), first);
    EXPECT_EQ(nextSession(), second);
    EXPECT_EQ(nextSession(), first);

    // A third puzzle comes with an update: it is played next, then the one that waited longest.
    writePuzzles(3);
    startServer();
    // The lambda holds a reference to `player`, so this assignment also gives it the new
    // connection.
    player = again(player);
    // After first, second, first, the second puzzle has waited longer than the first. The new one
    // goes ahead of both, and the order played before the restart still counts after it.
    for (const auto& expected : {added, second, first, added}) {
        EXPECT_EQ(nextSession(), expected);
    }
}

} // namespace
} // namespace mirvo::test
