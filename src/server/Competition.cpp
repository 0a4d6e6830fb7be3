// The national competition: the schedule of its sessions, signing up and withdrawing, and the game itself. Every
// entrant of a session gets the same crossword when the session begins, and the server times each entrant from
// then until the answers come; it tells every entrant how many have finished, and each entrant their place so far.

#include "server/Competition.h"

#include "server/Achievements.h"
#include "server/Features.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kRefused = 1;
/// A red-envelope session asks this many diamonds, or VIP, of those who sign up; nothing is taken.
constexpr std::int64_t kRedEnvelopeDiamonds = 200;
/// What `cost_type` says of a player signed up for the coming session, by its kind.
constexpr std::uint32_t kSignedUpForTickets = 1;
constexpr std::uint32_t kSignedUpForRedEnvelopes = 2;
/// The client asks for the questions when its countdown, which moves in whole seconds, reaches zero: up to a
/// second before the start or after it, and the request takes its own while to come.
constexpr std::int64_t kEarlyMilliseconds = 1000;
constexpr std::int64_t kLateMilliseconds = 2000;
/// Between the questions and the client's own clock lie the opening banner and the flip of the board; a client
/// may count that much less than the server, and no less.
constexpr std::int64_t kLeadInMilliseconds = 10000;
/// The place reported for answers that do not solve the board, which the client reads as a signed -4533.
constexpr std::uint32_t kUnfinishedRank = static_cast<std::uint32_t>(-4533);

bool isSignedUp(Server& server, std::int64_t start, std::uint32_t accid) {
    return server.database.integer("SELECT 1 FROM competition_entries WHERE start = ? AND accid = ?", start, accid)
        .has_value();
}

bool mayEnterRedEnvelopes(Server& server, std::uint32_t accid) {
    auto row = server.database.query("SELECT diamond, vip_until FROM players WHERE accid = ?", accid);
    return row.next() && (row.integer(0) >= kRedEnvelopeDiamonds || row.integer(1) > server.now());
}

/// A puzzle that no session has played yet, or else the one played longest ago: the puzzles come in turn, each
/// once before any comes again, and puzzles added to the game come before any is played a second time.
std::int64_t nextPuzzle(Server& server) {
    const auto count = static_cast<std::int64_t>(server.data.competitionPuzzles.size());
    std::vector<std::int64_t> lastPlayed(static_cast<std::size_t>(count), std::numeric_limits<std::int64_t>::min());
    auto row = server.database.query("SELECT puzzle, MAX(start) FROM competition_sessions GROUP BY puzzle");
    while (row.next()) {
        if (const std::int64_t puzzle = row.integer(0); 0 <= puzzle && puzzle < count) {
            lastPlayed[static_cast<std::size_t>(puzzle)] = row.integer(1);
        }
    }
    return std::min_element(lastPlayed.begin(), lastPlayed.end()) - lastPlayed.begin();
}

/// Keeps the session once someone signs up for it, with the puzzle that is next in turn.
void holdSession(Competition& competition, const CompetitionSession& session) {
    Server& server = competition.server;
    if (findSession(server, session.start)) {
        return;
    }
    server.database.run("INSERT INTO competition_sessions (start, kind, puzzle, closes_at) VALUES (?, ?, ?, ?)",
                        session.start, static_cast<int>(session.kind), nextPuzzle(server),
                        competition.schedule.closesAt(session.start));
    server.database.afterCommit([&competition] { planClosing(competition); });
}

void answerSchedule(Competition& competition, Connection& connection) {
    Server& server = competition.server;
    msg::FDOpenTimeResp response;
    response.set_server_time(static_cast<std::uint32_t>(server.now()));
    response.set_cost_num(0);
    if (server.data.competitionPuzzles.empty()) {
        // Without puzzles no session is held: a time of 0 tells the client that none is planned.
        response.set_time(0);
        response.set_cost_type(0);
    } else {
        const CompetitionSession next = competition.schedule.nextAfter(server.now());
        response.set_time(static_cast<std::uint32_t>(next.start));
        const bool signedUp = isSignedUp(server, next.start, connection.accid());
        response.set_cost_type(!signedUp                               ? 0
                               : next.kind == SessionKind::RedEnvelope ? kSignedUpForRedEnvelopes
                                                                       : kSignedUpForTickets);
    }
    connection.send(response);
}

void signUp(Competition& competition, Connection& connection) {
    Server& server = competition.server;
    const std::uint32_t accid = connection.accid();
    msg::EnterSubmitResp response;
    response.set_result(kRefused);
    const CompetitionSession next = competition.schedule.nextAfter(server.now());
    if (server.data.competitionPuzzles.empty()) {
        spdlog::info("account {} may not sign up: no competition is held without puzzles", accid);
    } else if (next.kind == SessionKind::RedEnvelope && !mayEnterRedEnvelopes(server, accid)) {
        spdlog::info("account {} has neither the diamonds nor VIP for the red-envelope session", accid);
    } else {
        holdSession(competition, next);
        server.database.run("INSERT OR IGNORE INTO competition_entries (start, accid) VALUES (?, ?)", next.start,
                            accid);
        response.set_result(0);
    }
    connection.send(response);
}

void withdraw(Competition& competition, Connection& connection) {
    Server& server = competition.server;
    const CompetitionSession next = competition.schedule.nextAfter(server.now());
    // A player who was not signed up is just as withdrawn afterwards.
    server.database.run("DELETE FROM competition_entries WHERE start = ? AND accid = ?", next.start,
                        connection.accid());
    msg::EnterCancelResp response;
    response.set_result(0);
    connection.send(response);
}

struct Entry {
    HeldSession session;
    std::int64_t questionsAt = 0;
    std::int64_t answeredAt = 0;
};

/// The player's entry of the session that is beginning, if the request comes within its window.
std::optional<Entry> beginningEntry(Server& server, std::uint32_t accid) {
    const std::int64_t now = server.clock.wallMilliseconds();
    const auto start = server.database.integer(
        "SELECT e.start FROM competition_entries e JOIN competition_sessions s USING (start) "
        "WHERE e.accid = ? AND s.closed = 0 AND e.start * 1000 BETWEEN ? AND ? ORDER BY e.start DESC LIMIT 1",
        accid, now - kLateMilliseconds, now + kEarlyMilliseconds);
    const auto session = start ? findSession(server, *start) : std::nullopt;
    if (!session) {
        return std::nullopt;
    }
    auto row = server.database.query(
        "SELECT questions_at, answered_at FROM competition_entries WHERE start = ? AND accid = ?", *start, accid);
    row.next();
    return Entry{*session, row.integer(0), row.integer(1)};
}

/// The player's entry of a session that is still open, whose questions were given and not yet answered.
std::optional<Entry> playingEntry(Server& server, std::uint32_t accid) {
    auto row = server.database.query(
        "SELECT e.start, e.questions_at FROM competition_entries e JOIN competition_sessions s USING (start) "
        "WHERE e.accid = ? AND s.closed = 0 AND e.questions_at > 0 AND e.answered_at = 0 "
        "ORDER BY e.start DESC LIMIT 1",
        accid);
    if (!row.next()) {
        return std::nullopt;
    }
    const std::int64_t start = row.integer(0);
    const std::int64_t questionsAt = row.integer(1);
    const auto session = findSession(server, start);
    return session ? std::optional(Entry{*session, questionsAt, 0}) : std::nullopt;
}

void giveQuestions(Server& server, Connection& connection) {
    const std::uint32_t accid = connection.accid();
    const auto entry = beginningEntry(server, accid);
    if (!entry || server.data.competitionPuzzles.empty()) {
        // The client keeps waiting in its room, from where the player can still go back.
        spdlog::info("account {} asked for competition questions outside a session it entered", accid);
        return;
    }
    // An entrant who asks again gets the same board, timed from the first asking.
    if (entry->questionsAt == 0) {
        server.database.run("UPDATE competition_entries SET questions_at = ? WHERE start = ? AND accid = ?",
                            server.clock.wallMilliseconds(), entry->session.start, accid);
    }
    const auto& puzzles = server.data.competitionPuzzles;
    const CompetitionPuzzle& puzzle = puzzles[entry->session.puzzle % puzzles.size()];
    msg::QuestionResp response;
    for (const std::uint64_t id : puzzle.ids) {
        response.add_question_list(id);
    }
    connection.send(response);
}

/// Whether the answers name every question of the puzzle once, each with its right answer.
bool solves(const CompetitionPuzzle& puzzle, const msg::PlayerFDAnswer& answers) {
    if (answers.question_list_size() != answers.answer_list_size() ||
        static_cast<std::size_t>(answers.question_list_size()) != puzzle.ids.size()) {
        return false;
    }
    std::map<std::uint64_t, std::string> given;
    for (int i = 0; i < answers.question_list_size(); ++i) {
        given.emplace(answers.question_list(i), answers.answer_list(i));
    }
    return given == puzzle.answers;
}

std::uint32_t finishedCount(Server& server, std::int64_t start) {
    return static_cast<std::uint32_t>(
        server.database.integer("SELECT COUNT(*) FROM competition_entries WHERE start = ? AND finished = 1", start)
            .value_or(0));
}

void tellFinishedCount(Server& server, std::int64_t start) {
    msg::NotifyFDFinishedNum push;
    push.set_finished_num(finishedCount(server, start));
    auto row =
        server.database.query("SELECT accid FROM competition_entries WHERE start = ? AND questions_at > 0", start);
    while (row.next()) {
        if (const auto connection = server.presence.find(static_cast<std::uint32_t>(row.integer(0)))) {
            connection->send(push);
        }
    }
}

void takeAnswers(Server& server, Connection& connection, const msg::PlayerFDAnswer& answers) {
    const std::uint32_t accid = connection.accid();
    const auto entry = playingEntry(server, accid);
    if (!entry || server.data.competitionPuzzles.empty()) {
        // Each entrant has one result; answers sent again, or for no game, change nothing.
        spdlog::info("account {} sent competition answers outside a game of an open session", accid);
        return;
    }
    const auto& puzzles = server.data.competitionPuzzles;
    const bool finished = solves(puzzles[entry->session.puzzle % puzzles.size()], answers);
    const std::int64_t now = server.clock.wallMilliseconds();
    const std::int64_t elapsed = now - std::max(entry->questionsAt, entry->session.start * 1000);
    const std::int64_t claimed = answers.has_time() ? answers.time() : elapsed;
    const std::int64_t time = std::clamp(claimed, std::max<std::int64_t>(0, elapsed - kLeadInMilliseconds),
                                         std::max<std::int64_t>(0, elapsed));
    server.database.run(
        "UPDATE competition_entries SET answered_at = ?, finished = ?, time_ms = ? WHERE start = ? AND accid = ?", now,
        finished ? 1 : 0, time, entry->session.start, accid);
    recordGame(server, accid, GameKind::Competition);

    msg::PlayerFDResult result;
    result.set_time(static_cast<std::uint32_t>(time));
    if (finished) {
        // Ties go to whoever answered first, which is everyone before this player.
        const auto ahead = server.database.integer(
            "SELECT COUNT(*) FROM competition_entries WHERE start = ? AND finished = 1 AND time_ms <= ? AND accid <> ?",
            entry->session.start, time, accid);
        result.set_rank(static_cast<std::uint32_t>(ahead.value_or(0) + 1));
        addToAchievementCounter(server, accid, kCompetitionRankedSlot, 1);
    } else {
        result.set_rank(kUnfinishedRank);
    }
    connection.send(result);
    if (finished) {
        tellFinishedCount(server, entry->session.start);
    }
}

} // namespace

std::optional<HeldSession> findSession(Server& server, std::int64_t start) {
    auto row = server.database.query("SELECT kind, puzzle, closes_at, closed FROM competition_sessions WHERE start = ?",
                                     start);
    if (!row.next()) {
        return std::nullopt;
    }
    return HeldSession{start, row.integer(0) == 0 ? SessionKind::RedEnvelope : SessionKind::Ticket,
                       static_cast<std::size_t>(std::max<std::int64_t>(0, row.integer(1))), row.integer(2),
                       row.integer(3) != 0};
}

void installCompetition(Server& server) {
    // A session is kept from its first sign-up on; its puzzle is an index into the puzzles, and times of entries
    // are milliseconds.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS competition_sessions (
            start INTEGER PRIMARY KEY,
            kind INTEGER NOT NULL,
            puzzle INTEGER NOT NULL,
            closes_at INTEGER NOT NULL,
            closed INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS competition_entries (
            start INTEGER NOT NULL REFERENCES competition_sessions (start),
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            questions_at INTEGER NOT NULL DEFAULT 0,
            answered_at INTEGER NOT NULL DEFAULT 0,
            finished INTEGER NOT NULL DEFAULT 0,
            time_ms INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (start, accid));
        CREATE INDEX IF NOT EXISTS competition_entries_of_player ON competition_entries (accid, start);
    )");
    auto competition = std::make_shared<Competition>(server, server.settings.competitionEverySeconds);
    installCompetitionRanking(*competition);

    server.platform.on<msg::FDOpenTimeReq>(
        Access::Entered,
        [competition](Connection& connection, const msg::FDOpenTimeReq&) { answerSchedule(*competition, connection); });
    server.platform.on<msg::EnterSubmitReq>(
        Access::Entered,
        [competition](Connection& connection, const msg::EnterSubmitReq&) { signUp(*competition, connection); });
    server.platform.on<msg::EnterCancelReq>(
        Access::Entered,
        [competition](Connection& connection, const msg::EnterCancelReq&) { withdraw(*competition, connection); });
    server.platform.on<msg::QuestionReq>(Access::Entered, [&server](Connection& connection, const msg::QuestionReq&) {
        giveQuestions(server, connection);
    });
    server.platform.on<msg::PlayerFDAnswer>(Access::Entered,
                                            [&server](Connection& connection, const msg::PlayerFDAnswer& answers) {
                                                takeAnswers(server, connection, answers);
                                            });
}

} // namespace mirvo::server
