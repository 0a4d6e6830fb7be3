// Finding an opponent: a quick match pairs two players waiting on one topic; whoever finds nobody asks, after a
// while, for a robot, and plays it without the battle server, reporting the outcome at the end. A challenge names
// the opponent instead: a robot's is answered at once, a player's goes by mail.

#include "server/Duels.h"
#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

namespace mirvo::server {
namespace {

template <class Response>
void answer(Connection& connection, std::uint32_t result) {
    Response response;
    response.set_result(result);
    connection.send(response);
}

bool hasBank(Server& server, std::uint32_t topic) {
    const auto bank = server.data.duelBanks.find(topic);
    return bank != server.data.duelBanks.end() && bank->second.size() >= kDuelQuestions;
}

/// The next waiting player on the topic who is still online and not this one, taken off the queue.
std::uint32_t takeOpponent(Server& server, std::uint32_t topic, std::uint32_t accid) {
    auto& queue = arena(server).waiting[topic];
    while (!queue.empty()) {
        const std::uint32_t other = queue.front();
        queue.pop_front();
        if (other != accid && server.presence.isOnline(other) && !inLiveDuel(server, other)) {
            return other;
        }
    }
    return 0;
}

void startMatch(Server& server, Connection& connection, const msg::StartMatchReq& request) {
    const std::uint32_t accid = connection.accid();
    const std::uint32_t topic = request.type();
    DuelArena& duels = arena(server);
    duels.stopWaiting(accid);
    if (!hasBank(server, topic)) {
        return answer<msg::StartMatchResp>(connection, kBadQuestions);
    }
    if (inLiveDuel(server, accid) || !hasDuelStamina(server, accid)) {
        return answer<msg::StartMatchResp>(connection, kDuelRefused);
    }
    answer<msg::StartMatchResp>(connection, 0);
    if (const std::uint32_t opponent = takeOpponent(server, topic, accid)) {
        startLiveDuel(server, topic, drawDuelQuestions(server, topic, {opponent, accid}), {opponent, accid}, 0);
        return;
    }
    duels.waiting[topic].push_back(accid);
}

void cancelMatch(Server& server, Connection& connection) {
    // Whoever gave up waiting is told so, also when a game was found meanwhile: that one goes on.
    arena(server).stopWaiting(connection.accid());
    answer<msg::CancelMatchResp>(connection, 0);
}

/// The robot a player meets: the one just asked for again, else one of the packaged robots by chance.
std::uint32_t chooseRobot(Server& server, std::uint32_t accid) {
    DuelArena& duels = arena(server);
    const auto again = duels.rematchRobot.find(accid);
    if (again != duels.rematchRobot.end()) {
        const std::uint32_t robot = again->second;
        duels.rematchRobot.erase(again);
        if (findRobot(server, robot)) {
            return robot;
        }
    }
    const auto& robots = server.data.robots;
    if (robots.empty()) {
        return 0;
    }
    return robots[server.chance.below(static_cast<std::uint32_t>(robots.size()))].accid;
}

void matchRobot(Server& server, Connection& connection, const msg::MatchRobotReq& request) {
    const std::uint32_t accid = connection.accid();
    const std::uint32_t topic = request.type();
    DuelArena& duels = arena(server);
    duels.stopWaiting(accid);
    msg::MatchRobotResp response;
    if (!hasBank(server, topic)) {
        response.set_result(kBadQuestions);
        return connection.send(response);
    }
    const std::uint32_t robot = chooseRobot(server, accid);
    if (robot == 0 || inLiveDuel(server, accid) || !hasDuelStamina(server, accid)) {
        response.set_result(kDuelRefused);
        return connection.send(response);
    }
    chargeDuelStamina(server, accid);
    duels.robotGames[accid] = {robot, topic};
    response.set_result(0);
    response.set_robot_id(robot);
    const std::vector<std::uint64_t> questions = drawDuelQuestions(server, topic, {accid});
    noteQuestionsMet(server, accid, questions);
    for (const std::uint64_t id : questions) {
        response.add_question_list(id);
    }
    connection.send(response);
}

void finishRobotGame(Server& server, Connection& connection, const msg::FinishRobotGameReq& request) {
    const std::uint32_t accid = connection.accid();
    DuelArena& duels = arena(server);
    const auto game = duels.robotGames.find(accid);
    const bool outcomeKnown =
        request.result() == msg::WINNER || request.result() == msg::LOSER || request.result() == msg::BISECT;
    if (game == duels.robotGames.end() || !outcomeKnown) {
        // A game reported twice, or one never handed out, gives nothing.
        return answer<msg::FinishRobotGameResp>(connection, kDuelRefused);
    }
    const std::uint32_t topic = game->second.topic;
    duels.robotGames.erase(game);
    // The robot game's end tells of no chest.
    creditDuel(server, accid, topic, request.result(), false);
    answer<msg::FinishRobotGameResp>(connection, 0);
}

void leaveRobotGame(Server& server, Connection& connection) {
    DuelArena& duels = arena(server);
    duels.robotGames.erase(connection.accid());
    duels.rematchRobot.erase(connection.accid());
}

void challenge(Server& server, Connection& connection, const msg::ChallengeReq& request) {
    if (request.enemy_id() >= kFirstPlayerId) {
        return challengePlayer(server, connection, request);
    }
    // Against a robot the challenge only names it; the robot request that follows brings the questions.
    msg::ChallengeResp response;
    if (!findRobot(server, request.enemy_id())) {
        response.set_result(kUnknownPlayer);
        return connection.send(response);
    }
    arena(server).rematchRobot[connection.accid()] = request.enemy_id();
    response.set_result(0);
    response.set_type(request.type());
    connection.send(response);
}

} // namespace

void installMatching(Server& server) {
    server.platform.on<msg::StartMatchReq>(Access::Entered,
                                           [&server](Connection& connection, const msg::StartMatchReq& request) {
                                               startMatch(server, connection, request);
                                           });
    server.platform.on<msg::CancelMatchReq>(
        Access::Entered,
        [&server](Connection& connection, const msg::CancelMatchReq&) { cancelMatch(server, connection); });
    server.platform.on<msg::MatchRobotReq>(Access::Entered,
                                           [&server](Connection& connection, const msg::MatchRobotReq& request) {
                                               matchRobot(server, connection, request);
                                           });
    server.platform.on<msg::FinishRobotGameReq>(
        Access::Entered, [&server](Connection& connection, const msg::FinishRobotGameReq& request) {
            finishRobotGame(server, connection, request);
        });
    server.platform.on<msg::LeaveRobotGame>(
        Access::Entered,
        [&server](Connection& connection, const msg::LeaveRobotGame&) { leaveRobotGame(server, connection); });
    server.platform.on<msg::ChallengeReq>(Access::Entered,
                                          [&server](Connection& connection, const msg::ChallengeReq& request) {
                                              challenge(server, connection, request);
                                          });

    server.onClosed.push_back([&server](Connection& connection) {
        if (connection.role() == Role::Platform && connection.accid() != 0) {
            arena(server).stopWaiting(connection.accid());
        }
    });
}

} // namespace mirvo::server
