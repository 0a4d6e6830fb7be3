// The player's whole state, as the platform sends it on every entry: the profile card, currencies, friends,
// tasks, growth-road levels, achievements, items, wisdom and tutorial progress, taken into the data store in
// a fixed order. The first entry moves the login screen on; a silent login again leaves the screen alone.

#include "game/model/Achievements.h"
#include "game/model/Outbox.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"

#include <algorithm>

namespace mirvo {

namespace {

/// The nickname by which the platform asks for another one.
constexpr char kRenameNickname[] = "*";
constexpr int kRefusedNameCode = 150;
/// Restore times up to this are no times at all.
constexpr int kNoRestoreTime = 10;
constexpr int kStaminaSeconds = 600;
constexpr int kVipShakes = 12;
constexpr int kShakes = 10;
/// Achievement counters whose targets each id of their group compares with.
constexpr int kPlainCounterEntries = 9;
/// Entries that mark a dated event: 0 not reached, 1 reached, anything else leaves the mark.
constexpr int kFirstEventEntry = 14;
constexpr int kFilmGeographyEntry = 11;
constexpr int kPoetryHistoryEntry = 13;
constexpr int kFilmGeographyId = 37;
constexpr int kPoetryHistoryId = 38;
constexpr int kFirstEventId = 39;

/// Seconds to the next point of stamina, from the last restore on the server's clock.
int staminaCountdown(int serverTime, int restoreTime) {
    if (restoreTime <= kNoRestoreTime) {
        return kStaminaSeconds;
    }
    // On 32 bits, as the two clocks are; a restore after the server time gives more than a full period.
    const auto elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(serverTime) - static_cast<std::uint32_t>(restoreTime));
    return kStaminaSeconds - elapsed % kStaminaSeconds;
}

/// Entry i of the schedule is the tutorial of guide type i + 1, 1 when finished. Only the growth road's and the
/// duel's are raised here; the result screens lower them once their tutorial is played.
void raiseUnplayedTutorials(DataManagement& store, const msg::PlayerExtraInfo& extra) {
    for (int entry = 0; entry < extra.guide_schedule_size(); ++entry) {
        if (extra.guide_schedule(entry) == 1) {
            continue;
        }
        if (entry + 1 == msg::GT_PVE) {
            store.SetIsPVENewbieGuide(true);
        } else if (entry + 1 == msg::GT_PVP) {
            store.SetIsNewbieGuide(true);
        }
    }
}

} // namespace

void NetWorkManager::receiveEnterPlatRespID(int length, const std::string& body) {
    msg::EnterPlatResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::logResult<msg::EnterPlatResp>(static_cast<int>(reply.result()));
    if (reply.result() != 0) {
        session::showResult(static_cast<int>(reply.result()));
        return;
    }
    if (reply.p_info().nickname() == kRenameNickname) {
        needRename = 1;
        session::showResult(kRefusedNameCode);
        return;
    }

    DataManagement& store = mirvo::store();
    // The entry is accepted: a name asked for earlier has been given, and requests may go out from now on.
    needRename = 0;
    m_entered = true;
    if (reply.p_info().accid() != m_enteredAccount) {
        resetCarriedState();
        m_enteredAccount = reply.p_info().accid();
    }

    DealWithPlayerInfoZoneMessage(reply);
    DealWithOwnData(reply);
    DealWithFriendData(reply);
    DealWithTaskMessage(reply);
    DealPveLevelData(reply);
    DealAchieveData(reply);

    const msg::PlayerExtraInfo& extra = reply.p_info().b_info();
    store._fdInfo = extra.fd_info();
    store._fdServerTime = static_cast<int>(reply.server_time());
    store._brainRestoreTime = static_cast<int>(extra.last_brain_restore_time());
    store._brainCountdown = staminaCountdown(store._fdServerTime, store._brainRestoreTime);

    raiseUnplayedTutorials(store, extra);

    if (store._isLoginAgain == 0) {
        session::post(kNotificationGoMainScene);
    }
    store._isLoginAgain = 0;
    store._forceIn = 0;

    store._itemInventory = extra.item_info();
    for (const auto& wisdom : extra.wisdom_info()) {
        store.m_mapTopicNum.emplace(static_cast<int>(wisdom.q_type()), wisdom.q_wisdom());
    }
    for (const auto& item : store._itemInventory.items()) {
        store.m_mapItemNum.emplace(static_cast<int>(item.id()), item.num());
    }
    sendRequest(ConnectionKind::Platform, MessageId::FDOpenTimeReq, msg::FDOpenTimeReq());
}

void NetWorkManager::resetCarriedState() {
    DataManagement& store = mirvo::store();
    UserData& user = store._userData;
    store.m_mapItemNum.clear();
    store._itemInventory.Clear();
    store.m_mapTopicNum.clear();
    user._OwnInformation.m_mapWisdom.clear();
    store.m_mapTopicRecord.clear();
    for (auto& [type, counter] : store.m_mapTaskNum) {
        counter = 0;
    }
    store.m_mapAchieveFinish.clear();
    user._achieveNum.fill(0);
    store.PKMailVec.clear();
    store.PKResultMailVec.clear();
    store.PKRefuseMailVec.clear();
    store.SetPKMail({});
    store.SetPKRefuseMail({});
    store.SetIsGetPkmail(false);
    store._systemMailVec.clear();
    store._friendMailVec.clear();
    store._isNewMail = false;
    store.SetIsNewbieGuide(false);
    store.SetIsPVENewbieGuide(false);
    user._OwnInformation._myRank = 0;
    gachaRewardKinds.clear();
    gachaRewardCounts.clear();
    store._attachmentVec.clear();
    store._isGiftMail = 0;
    user._awardNum.fill(0);
}

void NetWorkManager::DealWithPlayerInfoZoneMessage(const msg::EnterPlatResp& reply) {
    const msg::PlayerInfo& player = reply.p_info();
    const msg::PlayerExtraInfo& extra = player.b_info();
    PlayerZoneInfo& card = store()._userData._PlayerZoneInfo;
    card._iconId = static_cast<int>(extra.icon_id());
    card._accid = player.accid();
    card._level = extra.level();
    card._wisdom = player.wisdom();
    card._title = extra.title();
    card._vip = extra.vip_off_time();
    card._gameNum = extra.game_num();
    card._pkNum = extra.pk_num();
    card._pkWinNum = extra.pk_win_num();
    card._fdNum = extra.fd_num();
    card._pkWeekUp = extra.pk_week_up();
    card._pkWeekDown = extra.pk_week_down();
    card._gender = player.gender();
    card._location = extra.location();
    card._nickname = player.nickname();
}

void NetWorkManager::DealWithOwnData(const msg::EnterPlatResp& reply) {
    const msg::PlayerInfo& player = reply.p_info();
    const msg::PlayerExtraInfo& extra = player.b_info();
    DataManagement& store = mirvo::store();
    OwnInformation& own = store._userData._OwnInformation;
    own._sex = player.gender() != 0 ? "女" : "男";
    store._serverTime = static_cast<int>(reply.server_time());
    own._wisdom = player.wisdom();
    own._gold = player.gold();
    own._diamond = player.diamond();
    own._brain = player.brain();
    own._nickname = player.nickname();
    own._ticket = player.ticket();
    own._title = static_cast<int>(extra.title());
    // The VIP end was stored with the card just before, and the server time just now.
    const std::uint32_t vipEnd = store._userData._PlayerZoneInfo._vip;
    store._isVipShake = static_cast<std::int32_t>(vipEnd - static_cast<std::uint32_t>(store._serverTime)) > 0;
    // The server counts the draws used; more than the day's allowance leaves none.
    own._gachaNum = std::max<std::int64_t>(0, std::int64_t{store._isVipShake ? kVipShakes : kShakes} -
                                                  std::int64_t{extra.gacha_info().num()});
    own._powerCeiling = static_cast<int>(extra.max_brain());
    for (const auto& wisdom : extra.wisdom_info()) {
        own.m_mapWisdom.emplace(static_cast<int>(wisdom.q_type()), wisdom.q_wisdom());
    }
}

void NetWorkManager::DealWithFriendData(const msg::EnterPlatResp& reply) {
    store()._userData._friendVec.clear();
    for (const msg::FriendInfo& info : reply.p_info().b_friends().friends().friend_list()) {
        pushBackFriendData(info);
    }
}

void NetWorkManager::pushBackFriendData(const msg::FriendInfo& info) {
    store()._userData._friendVec.push_back(FriendData::fromWire(info));
}

void NetWorkManager::DealWithTaskMessage(const msg::EnterPlatResp& reply) {
    DataManagement& store = mirvo::store();
    UserData& user = store._userData;
    store.ClearTaskVctor();
    for (const msg::TaskData& task : reply.p_info().b_info().task_info().task_list()) {
        for (const std::uint32_t topic : task.topic_list()) {
            store._taskTopicVec.push_back(static_cast<int>(topic));
        }
        const auto type = static_cast<TaskType>(task.type());
        store.getSerTaskData(type, static_cast<int>(task.cond_curt()));
        TaskSystemData record;
        record._taskId = static_cast<int>(task.task_id());
        record._type = static_cast<int>(task.type());
        record._condCurt = static_cast<int>(task.cond_curt());
        record._condNeed = static_cast<int>(task.cond_need());
        record._awarded = static_cast<int>(task.awarded());
        // At login the last task of a statistic in a list is the one that counts it.
        switch (task.task_type()) {
        case 1:
            user._taskVec1.push_back(record);
            user._Task_Data.m_mapTaskId1[type] = record._taskId;
            break;
        case 2:
            user._taskVec2.push_back(record);
            user._Task_Data.m_mapTaskId2[type] = record._taskId;
            break;
        case 3:
            user._taskVec3.push_back(record);
            user._Task_Data.m_mapTaskId3[type] = record._taskId;
            break;
        default:
            break;
        }
    }
}

void NetWorkManager::DealPveLevelData(const msg::EnterPlatResp& reply) {
    auto& levels = store()._userData._OwnInformation.m_mapPveLevel;
    levels.clear();
    for (const msg::PVELevelInfo& level : reply.p_info().b_info().pve_info()) {
        levels[static_cast<int>(level.level_id())] = {level.star(), level.score()};
    }
}

void NetWorkManager::DealAchieveData(const msg::EnterPlatResp& reply) {
    DataManagement& store = mirvo::store();
    auto& counters = store._userData._achieveNum;
    const auto& entries = reply.p_info().b_info().achievement();
    const int count = std::min(entries.size(), kAchieveCounterCount);
    for (int entry = 1; entry <= count; ++entry) {
        const auto value = static_cast<int>(entries.Get(entry - 1));
        counters[static_cast<std::size_t>(entry - 1)] = value;
        const auto reached = [&](int id) {
            const AchievementProgress progress = achievementProgress(id, counters);
            return progress.value >= progress.target;
        };
        if (entry <= kPlainCounterEntries) {
            for (const Achievement& achievement : kAchievements) {
                if (achievement.type == entry) {
                    store.m_mapAchieveFinish[achievement.id] = reached(achievement.id);
                }
            }
        } else if (entry == kFilmGeographyEntry) {
            store.m_mapAchieveFinish[kFilmGeographyId] = reached(kFilmGeographyId);
        } else if (entry == kPoetryHistoryEntry) {
            store.m_mapAchieveFinish[kPoetryHistoryId] = reached(kPoetryHistoryId);
        } else if (entry >= kFirstEventEntry && (value == 0 || value == 1)) {
            store.m_mapAchieveFinish[kFirstEventId + entry - kFirstEventEntry] = value == 1;
        }
    }
}

} // namespace mirvo
