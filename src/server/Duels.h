#pragma once

// What the duel's features share: the matching of players by topic and the robot games, the live games of the
// battle server, and the challenges that go by mail. Each keeps its part of the arena; the rules of scoring and
// crediting are here once.

#include "server/Timers.h"
#include "tables/DuelRules.h"
#include "wire/Messages.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mirvo::server {

struct Server;
class Connection;

/// No player uses more mentor skills in one duel.
inline constexpr std::uint32_t kMostSkillsInADuel = 3;

/// Result codes of the duel's replies.
inline constexpr std::uint32_t kDuelRefused = 1;
inline constexpr std::uint32_t kUnknownPlayer = 320;
inline constexpr std::uint32_t kBadQuestions = 402;
inline constexpr std::uint32_t kChallengeGone = 451;
/// A challenge accepted while its challenger still plays it alone: it can be played once the scores are in.
inline constexpr std::uint32_t kChallengerPlaying = 452;

/// One player's side of a live game.
struct DuelSide {
    std::uint32_t accid = 0;
    /// The address of the player's platform connection: only a battle connection from there may enter.
    std::string address;
    std::weak_ptr<Connection> battle;
    /// Which connection `battle` was, to know it again while it closes.
    const Connection* battleConnection = nullptr;
    bool entered = false;
    /// The player left, dropped or stayed silent too long; the game goes on without them.
    bool gone = false;
    /// The first answer of each question so far, in order.
    std::vector<std::uint32_t> scores;
    /// What a word finished after its time ran out adds to its question, by question; it closes no question.
    std::map<int, std::uint32_t> lateScores;
    bool lastWasTimeout = false;
    bool lateTaken = false;
    /// The mentor skills confirmed in this game.
    std::uint32_t skillsUsed = 0;
    /// Since when the player owes the answer of the current question.
    std::int64_t owedSince = 0;

    std::uint32_t total() const;
    /// The score of each question, late words included.
    std::vector<std::uint32_t> scoresByQuestion() const;
};

/// A game on the battle server: two players, or a challenger who plays alone for a friend to answer later.
struct LiveDuel {
    std::uint32_t id = 0;
    std::uint32_t topic = 0;
    std::vector<std::uint64_t> questions;
    std::vector<DuelSide> sides;
    /// The challenge mail that keeps a lone challenger's scores; 0 for a game of two.
    std::uint64_t mailId = 0;
    /// When each question closed, from question 1; a question closes once every side present has answered it.
    std::vector<std::int64_t> closedAt;
    Timer silence;
    bool finished = false;
};

/// A challenge of a player that waits for the friend's answer.
struct WaitingChallenge {
    std::uint32_t roomId = 0;
    std::uint32_t challenger = 0;
    std::uint32_t challenged = 0;
    std::uint32_t topic = 0;
    std::uint64_t mailId = 0;
    std::vector<std::uint64_t> questions;
    Timer deadline;
};

/// A robot game handed out and not yet reported.
struct RobotGame {
    std::uint32_t robot = 0;
    std::uint32_t topic = 0;
};

/// Everything the duels keep between requests; none of it outlives the server.
struct DuelArena {
    /// Players waiting for an opponent, by topic, first come first.
    std::map<std::uint32_t, std::deque<std::uint32_t>> waiting;
    std::map<std::uint32_t, std::shared_ptr<LiveDuel>> games;
    std::unordered_map<std::uint32_t, std::shared_ptr<LiveDuel>> gameOf;
    std::unordered_map<std::uint32_t, RobotGame> robotGames;
    /// The robot that a player asked to play again, for the robot request that follows.
    std::unordered_map<std::uint32_t, std::uint32_t> rematchRobot;
    /// Waiting challenges by room.
    std::map<std::uint32_t, std::unique_ptr<WaitingChallenge>> challenges;
    std::uint32_t nextGameId = 1;
    std::uint32_t nextRoomId = 1;

    /// Stops waiting for an opponent on every topic.
    void stopWaiting(std::uint32_t accid);
};

/// The arena of the server's duels.
DuelArena& arena(Server& server);

/// Seven distinct question ids of the topic's bank, in a drawn order; empty when the bank holds fewer. They are
/// drawn among those that the players of `accids` have met least, together: questions none of them has met
/// come first.
std::vector<std::uint64_t> drawDuelQuestions(Server& server, std::uint32_t topic,
                                             const std::vector<std::uint32_t>& accids);
/// Keeps that the player has met the questions, for the questions of duels to come.
void noteQuestionsMet(Server& server, std::uint32_t accid, const std::vector<std::uint64_t>& questions);

/// Whether the player has the stamina point that a duel takes.
bool hasDuelStamina(Server& server, std::uint32_t accid);
/// Takes the stamina point of a duel that starts, and tells the player's client.
void chargeDuelStamina(Server& server, std::uint32_t accid);

/// The most that a player of this growth stage can score on a question, from 1.
std::uint32_t maxDuelScore(Server& server, std::uint32_t accid, int question);
/// The score as the rules allow it: one above the most for its question counts nothing.
std::uint32_t allowedScore(Server& server, std::uint32_t accid, int question, std::uint32_t score);
/// The same for a word finished after its question's time ran out, which scores as with no second left.
std::uint32_t allowedLateScore(Server& server, std::uint32_t accid, int question, std::uint32_t score);

/// The outcome for a player of `own` points against `other`.
msg::GameResultState outcomeOf(std::uint32_t own, std::uint32_t other);
/// Records a finished duel on the player's card.
void recordDuel(Server& server, std::uint32_t accid, msg::GameResultState outcome);

/// Credits a finished duel once, as the result screen shows it: wisdom with the stage's bonus, the topic's
/// wisdom without it, the card's counters and, for a win that a result push will tell, perhaps a chest. Gives
/// the chest for that push.
msg::ChestInfo creditDuel(Server& server, std::uint32_t accid, std::uint32_t topic, msg::GameResultState outcome,
                          bool toldByPush = true);
/// Credits the guided first duel of a new player, which the client plays alone against the tutorial robot and
/// always shows as a loss on the tutorial topic.
void creditGuidedDuel(Server& server, std::uint32_t accid);
/// Adds wisdom to the player's total and the topic's, inside the running transaction.
void addWisdom(Server& server, std::uint32_t accid, std::uint32_t topic, std::uint32_t total, std::uint32_t ofTopic);

/// Opens a live game for the players of `accids` (one for a lone challenger) and tells each client where to
/// play: with the opponent's card, or without one for a lone challenger. Takes each player's stamina point.
void startLiveDuel(Server& server, std::uint32_t topic, const std::vector<std::uint64_t>& questions,
                   const std::vector<std::uint32_t>& accids, std::uint64_t mailId);
/// Whether the player plays in a live game that has not ended.
bool inLiveDuel(Server& server, std::uint32_t accid);

/// A player's challenge of another player, from the topic list, the result screen or the inbox.
void challengePlayer(Server& server, Connection& connection, const msg::ChallengeReq& request);
/// Keeps what a lone challenger scored in the challenge mail, for the friend to play against.
void keepChallengerScores(Server& server, std::uint64_t mailId, const std::vector<std::uint32_t>& scores);

} // namespace mirvo::server
