// The battle server: the live game of two players, or of a challenger who plays alone. Each player enters with
// the account that the game awaits, from where their platform connection comes. Every question's first answer
// goes to the opponent, which closes the question on both sides; a word finished after the time ran out counts
// only towards the result. A player who drops or stays silent too long is gone and the other plays on alone.
// At the end each player learns the outcome, which is credited once.

#include "server/Duels.h"
#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {
namespace {

/// A player who has not answered the open question this long after it opened is gone. The first question opens
/// when the player enters; the loading and the banners before it take about eight seconds, a question fifteen.
constexpr std::int64_t kSilenceMilliseconds = 30'000;
/// A word finished after the time ran out may still arrive this long after its question closed: the next
/// question takes longer than that to open.
constexpr std::int64_t kLateAnswerMilliseconds = 4'000;
constexpr std::uint32_t kNotAwaited = 106;
constexpr std::uint32_t kItemRefused = 201;
/// What the offline push says: 0 that the opponent is gone.
constexpr std::uint32_t kOpponentGone = 0;

std::int64_t nowMilliseconds(Server& server) {
    return server.clock.wallMilliseconds();
}

std::shared_ptr<Connection> battleOf(const DuelSide& side) {
    auto connection = side.battle.lock();
    return connection && connection->isOpen() ? connection : nullptr;
}

/// The player's game and side, when the connection is the player's battle connection in a game.
std::pair<std::shared_ptr<LiveDuel>, DuelSide*> sideOf(Server& server, const Connection& connection) {
    const auto found = arena(server).gameOf.find(connection.accid());
    if (found == arena(server).gameOf.end()) {
        return {nullptr, nullptr};
    }
    for (DuelSide& side : found->second->sides) {
        if (side.accid == connection.accid() && side.battleConnection == &connection) {
            return {found->second, &side};
        }
    }
    return {nullptr, nullptr};
}

DuelSide* opponentOf(LiveDuel& game, const DuelSide& side) {
    for (DuelSide& other : game.sides) {
        if (&other != &side) {
            return &other;
        }
    }
    return nullptr;
}

int openQuestion(const LiveDuel& game) {
    return static_cast<int>(game.closedAt.size()) + 1;
}

/// Whether the side still has to answer the open question.
bool owes(const LiveDuel& game, const DuelSide& side) {
    return !side.gone && static_cast<int>(side.scores.size()) < openQuestion(game) &&
           side.scores.size() < kDuelQuestions;
}

void sendCard(Server& server, std::uint32_t accid, msg::BaseInfo& card) {
    msg::FriendInfo seen;
    describePlayer(server, accid, seen);
    card.set_accid(accid);
    card.set_nickname(seen.nickname());
    card.set_gender(seen.gender());
    card.set_level(seen.level());
    card.set_wisdom(seen.wisdom());
    card.set_icon_id(seen.icon_id());
    card.set_title(seen.title());
}

void finish(Server& server, const std::shared_ptr<LiveDuel>& game);
void watch(Server& server, const std::shared_ptr<LiveDuel>& game);

/// Closes every question that all sides present have answered, and ends the game once nothing is left.
void advance(Server& server, const std::shared_ptr<LiveDuel>& game) {
    while (static_cast<int>(game->closedAt.size()) < kDuelQuestions) {
        const auto question = static_cast<std::size_t>(openQuestion(*game));
        const bool answered = std::all_of(game->sides.begin(), game->sides.end(), [question](const DuelSide& side) {
            return side.gone || side.scores.size() >= question;
        });
        if (!answered) {
            break;
        }
        game->closedAt.push_back(nowMilliseconds(server));
        for (DuelSide& side : game->sides) {
            side.owedSince = nowMilliseconds(server);
        }
    }
    const bool anyonePlays =
        std::any_of(game->sides.begin(), game->sides.end(), [](const DuelSide& side) { return !side.gone; });
    if (static_cast<int>(game->closedAt.size()) >= kDuelQuestions || !anyonePlays) {
        finish(server, game);
    } else {
        watch(server, game);
    }
}

void tellGone(Connection& connection, const DuelSide& gone) {
    msg::NotifyPlayerOffline push;
    push.set_result(kOpponentGone);
    push.set_accid(gone.accid);
    connection.send(push);
}

void markGone(LiveDuel& game, DuelSide& side) {
    if (side.gone) {
        return;
    }
    side.gone = true;
    spdlog::info("duel {}: player {} is gone", game.id, side.accid);
    for (const DuelSide& other : game.sides) {
        if (&other != &side && !other.gone) {
            if (const auto connection = battleOf(other)) {
                tellGone(*connection, side);
            }
        }
    }
}

/// Sets the alarm for the first side that would become silent too long.
void watch(Server& server, const std::shared_ptr<LiveDuel>& game) {
    std::int64_t due = 0;
    for (const DuelSide& side : game->sides) {
        if (owes(*game, side)) {
            const std::int64_t deadline = side.owedSince + kSilenceMilliseconds;
            due = due == 0 ? deadline : std::min(due, deadline);
        }
    }
    if (due == 0) {
        game->silence.cancel();
        return;
    }
    game->silence = Timer(server.timers, server.timers.at(due, [&server, weak = std::weak_ptr(game)] {
        const auto game = weak.lock();
        if (!game || game->finished) {
            return;
        }
        server.transact(nullptr, [&] {
            for (DuelSide& side : game->sides) {
                if (owes(*game, side) && nowMilliseconds(server) >= side.owedSince + kSilenceMilliseconds) {
                    markGone(*game, side);
                    // Whoever is gone plays no further; a client still there learns it from the closed line.
                    if (const auto connection = battleOf(side)) {
                        connection->closeAfterSending();
                    }
                }
            }
            advance(server, game);
        });
    }));
}

void forget(Server& server, const std::shared_ptr<LiveDuel>& game) {
    DuelArena& duels = arena(server);
    for (const DuelSide& side : game->sides) {
        const auto found = duels.gameOf.find(side.accid);
        if (found != duels.gameOf.end() && found->second == game) {
            duels.gameOf.erase(found);
        }
    }
    duels.games.erase(game->id);
}

void credit(Server& server, const std::shared_ptr<LiveDuel>& game);

void finish(Server& server, const std::shared_ptr<LiveDuel>& game) {
    if (game->finished) {
        return;
    }
    // From here the game is settled: nothing reaches it any more, so whoever drops now changes nothing of it.
    game->finished = true;
    game->silence.cancel();
    forget(server, game);
    // Crediting both players takes many times what passing on an answer does, and when many duels end together it
    // would hold up the last answers of all the others; it follows them instead.
    server.defer([&server, game] { credit(server, game); });
}

/// Credits a finished game's outcome and tells it.
void credit(Server& server, const std::shared_ptr<LiveDuel>& game) {
    if (game->sides.size() == 1) {
        // A lone challenger's scores wait in the mail for the friend; whose turn it is now is all there is to tell.
        const DuelSide& side = game->sides.front();
        keepChallengerScores(server, game->mailId, side.scoresByQuestion());
        if (const auto connection = battleOf(side)) {
            msg::NotifyGameResult push;
            push.set_result(msg::NEXT);
            connection->send(push);
        }
        return;
    }
    DuelSide& first = game->sides[0];
    DuelSide& second = game->sides[1];
    if (first.gone && second.gone) {
        // Nobody played it to the end: nobody wins or loses.
        spdlog::info("duel {} was left by both players", game->id);
        return;
    }
    msg::GameResultState firstOutcome = outcomeOf(first.total(), second.total());
    // Whoever went first of the two loses.
    if (first.gone != second.gone) {
        firstOutcome = first.gone ? msg::LOSER : msg::WINNER;
    }
    const msg::GameResultState secondOutcome = firstOutcome == msg::WINNER  ? msg::LOSER
                                               : firstOutcome == msg::LOSER ? msg::WINNER
                                                                            : msg::BISECT;
    spdlog::info("duel {} ended {} to {}", game->id, first.total(), second.total());
    for (const auto& [side, outcome] : {std::pair{&first, firstOutcome}, std::pair{&second, secondOutcome}}) {
        const msg::ChestInfo chest = creditDuel(server, side->accid, game->topic, outcome);
        msg::NotifyGameResult push;
        push.set_result(outcome);
        *push.mutable_c_info() = chest;
        push.set_question_type(game->topic);
        for (const DuelSide& each : game->sides) {
            msg::ResultInfo* row = nullptr;
            if (outcome == msg::BISECT) {
                row = push.add_bisect();
            } else {
                const bool won = (&each == side) == (outcome == msg::WINNER);
                row = won ? push.mutable_winner() : push.mutable_loser();
            }
            row->set_accid(each.accid);
            row->set_score(each.total());
        }
        // A player who is gone has left the game; the platform may carry another game by now.
        if (const auto connection = battleOf(*side); connection && !side->gone) {
            connection->send(push);
        }
    }
}

void enterBattle(Server& server, Connection& connection, const msg::EnterServer& request) {
    const std::uint32_t accid = request.accid();
    DuelArena& duels = arena(server);
    const auto found = duels.gameOf.find(accid);
    DuelSide* awaited = nullptr;
    if (found != duels.gameOf.end() && !found->second->finished && connection.accid() == 0) {
        for (DuelSide& side : found->second->sides) {
            if (side.accid == accid && !side.entered && !side.gone && !side.address.empty() &&
                side.address == connection.remoteAddress()) {
                awaited = &side;
            }
        }
    }
    msg::EnterGameResp response;
    if (!awaited) {
        // Only the player a game awaits may play it, and only from where that player is logged in.
        spdlog::warn("battle connection {} tried to enter for account {}, which no game awaits from there",
                     connection.number(), accid);
        response.set_result(kNotAwaited);
        connection.send(response);
        connection.closeAfterSending();
        return;
    }
    connection.enter(accid);
    awaited->entered = true;
    awaited->battle = connection.shared_from_this();
    awaited->battleConnection = &connection;
    if (awaited->scores.empty()) {
        awaited->owedSince = nowMilliseconds(server);
    }
    response.set_result(0);
    connection.send(response);
    // An opponent who went before this player came plays no more.
    for (const DuelSide& other : found->second->sides) {
        if (&other != awaited && other.gone) {
            tellGone(connection, other);
        }
    }
    watch(server, found->second);
}

bool isTimeout(const msg::PlayerPvpAnswer& answer) {
    return answer.score() == 0;
}

void answerQuestion(Server& server, Connection& connection, const msg::PlayerPvpAnswer& answer) {
    const auto [game, side] = sideOf(server, connection);
    if (!game || game->finished || side->gone) {
        return;
    }
    const int answered = static_cast<int>(side->scores.size());
    // The player has answered the open question already: a second answer can only be the word finished after
    // its time-out, also just after the question closed.
    const bool questionOpen = answered >= openQuestion(*game);
    const bool justClosed =
        answered >= 1 && answered <= static_cast<int>(game->closedAt.size()) &&
        nowMilliseconds(server) - game->closedAt[static_cast<std::size_t>(answered - 1)] < kLateAnswerMilliseconds;
    if (!isTimeout(answer) && side->lastWasTimeout && !side->lateTaken && answered >= 1 &&
        (questionOpen || justClosed)) {
        side->lateScores[answered] = allowedLateScore(server, side->accid, answered, answer.score());
        side->lateTaken = true;
        return;
    }
    if (questionOpen || answered >= kDuelQuestions) {
        // No answer runs ahead of the question that is open.
        return;
    }
    const int question = answered + 1;
    const std::uint32_t score = allowedScore(server, side->accid, question, answer.score());
    if (score != answer.score()) {
        spdlog::warn("duel {}: player {} claimed {} on question {}, more than the rules allow", game->id, side->accid,
                     answer.score(), question);
    }
    side->scores.push_back(score);
    side->lastWasTimeout = isTimeout(answer);
    side->lateTaken = false;
    if (DuelSide* other = opponentOf(*game, *side); other && !other->gone) {
        if (const auto target = battleOf(*other)) {
            msg::SyncPlayerScore push;
            push.set_accid(side->accid);
            push.set_score(score);
            push.set_bout(static_cast<std::uint32_t>(question));
            target->send(push);
        }
    }
    advance(server, game);
}

void useItem(Server& server, Connection& connection, const msg::PlayerUseItem& request) {
    const auto [game, side] = sideOf(server, connection);
    msg::PlayerUseItemResp response;
    std::vector<Currency> changed;
    const auto item = request.item_id() <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(request.item_id()) : 0;
    if (!game || game->finished || side->gone || side->skillsUsed >= kMostSkillsInADuel ||
        !useMentorItem(server, side->accid, item, changed)) {
        response.set_result(kItemRefused);
        return connection.send(response);
    }
    ++side->skillsUsed;
    response.set_result(0);
    connection.send(response);
    if (const auto platform = server.presence.find(side->accid)) {
        pushTotals(server, *platform, changed);
    }
    // Only the skills that act on the opponent's board reach the opponent.
    if (item != kSelka && item != kBelko) {
        return;
    }
    if (DuelSide* other = opponentOf(*game, *side); other && !other->gone) {
        if (const auto target = battleOf(*other)) {
            msg::PlayerUseItem push;
            push.set_item_id(item);
            target->send(push);
        }
    }
}

} // namespace

void startLiveDuel(Server& server, std::uint32_t topic, const std::vector<std::uint64_t>& questions,
                   const std::vector<std::uint32_t>& accids, std::uint64_t mailId) {
    DuelArena& duels = arena(server);
    auto game = std::make_shared<LiveDuel>();
    game->id = duels.nextGameId++;
    game->topic = topic;
    game->questions = questions;
    game->mailId = mailId;
    for (const std::uint32_t accid : accids) {
        DuelSide side;
        side.accid = accid;
        if (const auto platform = server.presence.find(accid)) {
            side.address = platform->remoteAddress();
        }
        side.owedSince = nowMilliseconds(server);
        game->sides.push_back(std::move(side));
        duels.stopWaiting(accid);
        duels.robotGames.erase(accid);
        duels.gameOf[accid] = game;
        chargeDuelStamina(server, accid);
        noteQuestionsMet(server, accid, questions);
    }
    duels.games[game->id] = game;
    spdlog::info("duel {} on topic {} opened for {} player(s)", game->id, topic, accids.size());
    for (const DuelSide& side : game->sides) {
        const auto platform = server.presence.find(side.accid);
        if (!platform) {
            continue;
        }
        msg::NotifyEnterGame push;
        push.set_type(topic);
        push.set_game_ip(server.addressFor(*platform));
        push.set_game_port(server.battlePort);
        for (const std::uint64_t id : questions) {
            push.add_question_list(id);
        }
        // A lone challenger gets no card: the client then knows to play on its own answers alone.
        if (const DuelSide* other = opponentOf(*game, side)) {
            sendCard(server, other->accid, *push.mutable_enemy_info());
        }
        push.set_result(0);
        platform->send(push);
    }
    watch(server, game);
}

bool inLiveDuel(Server& server, std::uint32_t accid) {
    const auto found = arena(server).gameOf.find(accid);
    if (found == arena(server).gameOf.end() || found->second->finished) {
        return false;
    }
    // A player who is gone from a game that goes on without them is free to play another.
    const auto& sides = found->second->sides;
    return std::any_of(sides.begin(), sides.end(),
                       [accid](const DuelSide& side) { return side.accid == accid && !side.gone; });
}

void installBattle(Server& server) {
    server.battle.on<msg::EnterServer>(Access::Anyone,
                                       [&server](Connection& connection, const msg::EnterServer& request) {
                                           enterBattle(server, connection, request);
                                       });
    server.battle.on<msg::PlayerPvpAnswer>(Access::Entered,
                                           [&server](Connection& connection, const msg::PlayerPvpAnswer& answer) {
                                               answerQuestion(server, connection, answer);
                                           });
    server.battle.on<msg::PlayerUseItem>(
        Access::Entered,
        [&server](Connection& connection, const msg::PlayerUseItem& request) { useItem(server, connection, request); });

    server.onClosed.push_back([&server](Connection& connection) {
        if (connection.role() != Role::Battle || connection.accid() == 0) {
            return;
        }
        const auto [game, side] = sideOf(server, connection);
        if (game && !game->finished) {
            markGone(*game, *side);
            advance(server, game);
        }
    });
}

} // namespace mirvo::server
