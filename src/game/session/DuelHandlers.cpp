// The duel's messages: the replies to matching, challenging, cancelling and the robot, the push that makes a
// game with its questions, opponent and battle server, and what the battle server says during the game. None
// posts a notification: each leaves a result word or a flag that the matching screen or the answer scene polls.

#include "game/model/Outbox.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionSupport.h"

#include <google/protobuf/unknown_field_set.h>

namespace mirvo {

namespace {

/// The text that a vanished opponent shows.
constexpr int kOpponentLeftCode = 4533;
constexpr int kChestWon = 1;

/// Question ids are nine digits and travel in 64 bits; the game keeps the low 32.
int questionId(std::uint64_t id) {
    return static_cast<int>(static_cast<std::uint32_t>(id));
}

} // namespace

void session::storeChest(const msg::ChestInfo& chest) {
    DataManagement& store = mirvo::store();
    if (chest.result() == kChestWon) {
        store._chestResult = kChestWon;
        store._chestNum = chest.num();
        store._chestType = awardKind(chest.type(), chest.item_id());
    } else {
        store._chestResult = 0;
        store._chestType = 0;
        store._chestItemId = 0;
        store._chestNum = 0;
    }
}

void NetWorkManager::receiveStartMatchRespID(int length, const std::string& body) {
    msg::StartMatchResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::succeeded(reply);
    // The matching screen waits on this word and gives up on any other value than 0.
    store()._startMatchResult = static_cast<int>(reply.result());
}

void NetWorkManager::receiveNotifyEnterGameID(int length, const std::string& body) {
    msg::NotifyEnterGame push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    log::debug("a game of kind {} with {} questions", push.type(), push.question_list_size());
    store.questionlist_vec.clear();
    store._enterGameQuestionVec.clear();
    for (const std::uint64_t id : push.question_list()) {
        store.questionlist_vec.push_back(questionId(id));
        store._enterGameQuestionVec.push_back(questionId(id));
    }
    store._gameType = static_cast<int>(push.type());
    store._gameIp = push.game_ip();
    store._gamePort = static_cast<int>(push.game_port());
    if (push.enemy_info().ByteSizeLong() > 0) {
        const msg::BaseInfo& enemy = push.enemy_info();
        OpponentInformation& opponent = store._userData._OpponentInformation;
        opponent._accid = static_cast<int>(enemy.accid());
        opponent._nickname = enemy.nickname();
        opponent._gender = static_cast<int>(enemy.gender());
        opponent._iconId = static_cast<int>(enemy.icon_id());
        opponent._level = static_cast<int>(enemy.level());
        opponent._title = static_cast<int>(enemy.title());
        opponent._wisdom = enemy.wisdom();
    } else {
        // A challenge or a direct start: the opponent is known, and the game waits for the battle server's sync.
        store.SetIsHandleChagenle(true);
    }
    if (!store._isInGame) {
        if (!store.GetIsMatchMatine()) {
            connectServer(2);
        }
        store._isInGame = true;
    }
}

void NetWorkManager::receiveEnterGameRespID(int length, const std::string& body) {
    msg::EnterGameResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::succeeded(reply);
    DataManagement& store = mirvo::store();
    store.m_mapPKOppenerScore.clear();
    for (const auto& answered : reply.enemy_result_data()) {
        store.m_mapPKOppenerScore.emplace(static_cast<int>(answered.bout()), answered.score());
    }
    store._enterGameResult = static_cast<int>(reply.result());
    store._enterGameResp = reply;
}

void NetWorkManager::receiveSyncPlayerScoreID(int length, const std::string& body) {
    msg::SyncPlayerScore push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    if (static_cast<int>(push.accid()) == store._userData._OwnInformation._accid) {
        return;
    }
    const auto bout = static_cast<int>(push.bout());
    const auto score = static_cast<int>(push.score());
    switch (store.GetGameMode()) {
    case GAME_PVP:
        store._opponentScoreVec.push_back(score);
        store.m_mapOpponentAnswer.emplace(bout, score);
        store._opponentBoutVec.push_back(bout);
        store._isOpponentScoreNew = true;
        store.m_mapPKOppenerScore.emplace(bout, push.score());
        break;
    case GAME_PVP_MENU_ENTRY:
        store._opponentAnswerIdVec.push_back(static_cast<int>(push.answer_id()));
        store._opponentScoreVec.push_back(score);
        store._opponentBoutVec.push_back(bout);
        store._isOpponentScoreNew = true;
        break;
    default:
        break;
    }
}

void NetWorkManager::receiveNotifyGameResultID(int length, const std::string& body) {
    msg::NotifyGameResult push;
    if (!session::parse(push, length, body)) {
        return;
    }
    if (!push.has_result()) {
        // No result, or one outside the known outcomes, which the message keeps among its unknown fields: the
        // code is shown as such, and the end of the duel keeps waiting for a real outcome.
        const google::protobuf::UnknownFieldSet& unknown = push.GetReflection()->GetUnknownFields(push);
        for (int i = unknown.field_count() - 1; i >= 0; --i) {
            const google::protobuf::UnknownField& field = unknown.field(i);
            if (field.number() == msg::NotifyGameResult::kResultFieldNumber &&
                field.type() == google::protobuf::UnknownField::TYPE_VARINT) {
                session::logResult<msg::NotifyGameResult>(static_cast<int>(field.varint()));
                session::showResult(static_cast<int>(field.varint()));
                return;
            }
        }
        log::warning("a game result without an outcome was dropped");
        return;
    }
    session::logResult<msg::NotifyGameResult>(push.result());
    store().GameOverResult = push.result();
    session::storeChest(push.c_info());
}

void NetWorkManager::receiveNotifyPlayerOfflineID(int length, const std::string& body) {
    msg::NotifyPlayerOffline push;
    if (!session::parse(push, length, body)) {
        return;
    }
    // 0 says that the opponent went offline; any other value is shown and means that the opponent is back.
    store()._isOpponentOnline = !session::succeeded(push);
}

void NetWorkManager::receivePlayerLeaveGame(int length, const std::string& body) {
    msg::PlayerLeaveGame push;
    if (!session::parse(push, length, body)) {
        return;
    }
    session::showResult(kOpponentLeftCode);
}

void NetWorkManager::receiveNotifyGameSync(int length, const std::string& body) {
    msg::NotifyGameSync push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    store.SetIsHandleChagenle(false);
    store._isGameSync = false;
}

void NetWorkManager::receiveDirectStartGameResp(int length, const std::string& body) {
    msg::DirectStartGameResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        // Also the server's word, unasked, that the friend did not answer in time: the challenger plays alone.
        store().SetIsHandleChagenle(true);
        store()._challengeUnanswered = true;
    }
}

void NetWorkManager::receiveChallengeResp(int length, const std::string& body) {
    msg::ChallengeResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    DataManagement& store = mirvo::store();
    log::debug("challenge in room {} of match {}, kind {}", reply.room_id(), reply.match_id(), reply.type());
    store.SetIsChallenge(true);
    store._startMatchResult = 0;
    store.SetRoomId(static_cast<int>(reply.room_id()));
    for (const std::uint64_t id : reply.question_list()) {
        store.questionlist_vec.push_back(questionId(id));
    }
}

void NetWorkManager::receiveHandleChallengeResp(int length, const std::string& body) {
    msg::HandleChallengeResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply) && reply.need_mail() != 0) {
        log::debug("the challenge goes on by mail");
    }
}

void NetWorkManager::receiveCancelMatchRespID(int length, const std::string& body) {
    msg::CancelMatchResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        store().SetIsCancelMatch(true);
    }
}

void NetWorkManager::receiveCancelChallengeRespID(int length, const std::string& body) {
    msg::CancelChallengeResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        store().SetIsCancelChallenge(true);
    }
}

void NetWorkManager::receivePlayerUseItemResp(int length, const std::string& body) {
    msg::PlayerUseItemResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::logResult<msg::PlayerUseItemResp>(static_cast<int>(reply.result()));
    // A refusal is shown nowhere, but it answers its request: the next answer belongs to the next request.
    store().answerItemUse(reply.result() == 0);
}

void NetWorkManager::receivePlayerUseItemID(int length, const std::string& body) {
    msg::PlayerUseItem push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    store._opponentItemId = static_cast<int>(static_cast<std::uint32_t>(push.item_id()));
    store._isOpponentUseItem = true;
}

void NetWorkManager::receiveMatchRobotResp(int length, const std::string& body) {
    msg::MatchRobotResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        store()._matchRobotResp = reply;
    }
}

void NetWorkManager::receiveFinishRobotGameResp(int length, const std::string& body) {
    msg::FinishRobotGameResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        store().SetMatchMatineIsOver(true);
    }
}

void NetWorkManager::sendAnswerData(int answerId, int score) {
    msg::PlayerPvpAnswer answer;
    switch (store().GetGameMode()) {
    case GAME_PVP:
        answer.set_score(static_cast<std::uint32_t>(score));
        break;
    case GAME_PVP_MENU_ENTRY:
        answer.set_answer_id(static_cast<std::uint32_t>(answerId));
        answer.set_score(static_cast<std::uint32_t>(score));
        break;
    default:
        return;
    }
    sendRequest(ConnectionKind::Battle, MessageId::PlayerPvpAnswer, answer);
}

} // namespace mirvo
