// The national competition's schedule, sign-up, questions and results, and the growth road's finished levels.
// Nothing is posted: the waiting room, the answer scene and the tick read what is stored here.

#include "game/session/NetWorkManager.h"
#include "game/session/SessionSupport.h"

namespace mirvo {

namespace {

constexpr std::uint32_t kSignedUpCosts[] = {1, 2};

} // namespace

void NetWorkManager::receiveFDOpenTimeResp(int length, const std::string& body) {
    msg::FDOpenTimeResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    store._fdServerTime = static_cast<int>(reply.server_time());
    store._fdCostType = static_cast<int>(reply.cost_type());
    store._fdCostNum = static_cast<int>(reply.cost_num());
    store._fdOpenTime = static_cast<int>(reply.time());
    // Negative once the session has opened.
    store._fdCountdown = static_cast<float>(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(store._fdOpenTime) - reply.server_time()));
    store._isFDSignedUp = reply.cost_type() == kSignedUpCosts[0] || reply.cost_type() == kSignedUpCosts[1];
    store._isFDTimeNew = true;
}

// The waiting room turns the flag over as the player taps; a refusal turns it back, and the room's caption, which
// shows the flag, follows.
void NetWorkManager::receiveEnterSubmitRespID(int length, const std::string& body) {
    msg::EnterSubmitResp reply;
    if (session::parse(reply, length, body) && !session::succeeded(reply)) {
        store()._isFDSignedUp = false;
    }
}

void NetWorkManager::receiveEnterCancelRespID(int length, const std::string& body) {
    msg::EnterCancelResp reply;
    if (session::parse(reply, length, body) && !session::succeeded(reply)) {
        store()._isFDSignedUp = true;
    }
}

void NetWorkManager::receiveQuestionRespID(int length, const std::string& body) {
    msg::QuestionResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    for (const std::uint64_t id : reply.question_list()) {
        store.questionlist_vec.push_back(static_cast<int>(static_cast<std::uint32_t>(id)));
    }
    // A new session starts with nobody finished, whatever the last one ended with.
    store._fdFinishedNum = 0;
    store._isFDQuestionReady = true;
}

void NetWorkManager::receiveNotifyFDFinishedNumID(int length, const std::string& body) {
    msg::NotifyFDFinishedNum push;
    if (session::parse(push, length, body)) {
        store()._fdFinishedNum = push.finished_num();
    }
}

void NetWorkManager::receivePlayerFDResultID(int length, const std::string& body) {
    msg::PlayerFDResult push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    store._fdRank = push.rank();
    store._fdTime = static_cast<float>(push.time() / 1000.0);
}

void NetWorkManager::receiveFinishLevelRespID(int length, const std::string& body) {
    msg::FinishLevelResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    DataManagement& store = mirvo::store();
    session::storeChest(reply.c_info());
    // Only more stars than the level's best are recorded; a higher score with as many stars is not.
    if (static_cast<int>(reply.level_id()) == store._pveLevelId && store.getLevelStarNum() < store._pveLevelStar) {
        store._userData._OwnInformation.m_mapPveLevel[store._pveLevelId] = {store._pveLevelStar, store._pveLevelScore};
        std::uint32_t& level = store._userData._PlayerZoneInfo._level;
        if (static_cast<int>(level) < store._pveLevelId) {
            level = static_cast<std::uint32_t>(store._pveLevelId);
        }
    }
}

void NetWorkManager::receiveGetLevelInfoRespID(int length, const std::string& body) {
    msg::GetLevelInfoResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    for (const msg::PVELevelInfo& level : reply.pve_info()) {
        log::debug("level {}: {} stars, score {}", level.level_id(), level.star(), level.score());
    }
}

void NetWorkManager::receiveUpdateIconIDRespID(int length, const std::string& body) {
    msg::UpdateIconIDResp reply;
    if (session::parse(reply, length, body)) {
        session::logResult<msg::UpdateIconIDResp>(static_cast<int>(reply.result()));
    }
}

} // namespace mirvo
