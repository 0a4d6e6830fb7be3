// The player's progress and account chores: the day's sign-in, the task lists and rewards, achievement
// reports, the ranking lists, the nickname, feedback and the tutorial record.

#include "engine/Settings.h"
#include "game/model/SettingsKeys.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"

namespace mirvo {

namespace {

// Turns replies and pushes from the server into changes of the shared store, the settings and one
// session flag. A handler first parses its body, and a body that does not parse ends it there with
// nothing changed. What the screens need is written before a notification is posted, so a listener
// finds the new data in place. Notifications carry no payload beyond their own name, and several
// handlers post none.
constexpr int kRefusedNameCode = 150;
constexpr char kNoFeedbackLeftText[] = "您的提交次数不足";
constexpr int kNoFeedbackLeftZ = 20;

} // namespace

void NetWorkManager::receiveTaskSignNotifyID(int length, const std::string& body) {
    msg::TaskSignNotify push;
    if (!session::parse(push, length, body)) {
        return;
    }
    // The announcement opens the sign-in by these two settings, which also outlive the run.
    Settings::getInstance()->setBool(keys::kSignInIsOk, true);
    Settings::getInstance()->setInt(keys::kSignInNum, static_cast<int>(push.sign_times()));
}

// Rebuilds the task lists from a full reply. Clearing waits for a successful parse, so a damaged
// body leaves the earlier lists standing. No notification is posted here.
void NetWorkManager::receiveTaskInfoRespID(int length, const std::string& body) {
    msg::TaskInfoResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    UserData& user = store._userData;
    store.ClearTaskVctor();
    for (const msg::TaskData& task : reply.task_list()) {
        TaskSystemData record;
        record._taskId = static_cast<int>(task.task_id());
        record._type = static_cast<int>(task.type());
        record._condCurt = static_cast<int>(task.cond_curt());
        record._condNeed = static_cast<int>(task.cond_need());
        record._awarded = static_cast<int>(task.awarded());
        // The topics of all tasks go into one flat vector, in reply order and without the id of
        // the task they came from.
        for (const std::uint32_t topic : task.topic_list()) {
            store._taskTopicVec.push_back(static_cast<int>(topic));
        }
        // Two fields are easy to mix up: type() names the statistic a task counts, while
        // task_type() picks the list it belongs to.
        const auto type = static_cast<TaskType>(task.type());
        store.getSerTaskData(type, record._condCurt);
        // Here the first task of a statistic in a list is the one that counts it.
        switch (task.task_type()) {
        case 1:
            user._taskVec1.push_back(record);
            // emplace never overwrites: if tasks 7 and 9 of this list share a type, both enter the
            // vector but the map holds 7.
            user._Task_Data.m_mapTaskId1.emplace(type, record._taskId);
            break;
        case 2:
            user._taskVec2.push_back(record);
            user._Task_Data.m_mapTaskId2.emplace(type, record._taskId);
            break;
        case 3:
            user._taskVec3.push_back(record);
            user._Task_Data.m_mapTaskId3.emplace(type, record._taskId);
            break;
        // A task of another list number is not stored, though its topics and its statistic have
        // already been passed on above.
        default:
            break;
        }
    }
}

void NetWorkManager::receiveGetTaskAwardRespID(int length, const std::string& body) {
    msg::GetTaskAwardResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::post(kNotificationTaskAward);
    }
}

// Only logs the result; unlike the handlers that call succeeded(), it shows the player nothing on
// failure.
void NetWorkManager::receiveStatisticTaskInfoRespID(int length, const std::string& body) {
    msg::StatisticTaskInfoResp reply;
    if (session::parse(reply, length, body)) {
        session::logResult<msg::StatisticTaskInfoResp>(static_cast<int>(reply.result()));
    }
}

void NetWorkManager::receiveRecordGuideResp(int length, const std::string& body) {
    msg::RecordGuideResp reply;
    // Called for its side effects, the log line and the text of a failed result; nothing further
    // depends on the outcome.
    if (session::parse(reply, length, body)) {
        session::succeeded(reply);
    }
}

void NetWorkManager::receiveSetAchievementRespID(int length, const std::string& body) {
    msg::SetAchievementResp reply;
    if (session::parse(reply, length, body)) {
        session::succeeded(reply);
    }
}

void NetWorkManager::receiveSetShowAchievementRespID(int length, const std::string& body) {
    msg::SetShowAchievementResp reply;
    if (session::parse(reply, length, body)) {
        session::logResult<msg::SetShowAchievementResp>(static_cast<int>(reply.result()));
    }
}

void NetWorkManager::receiveSyncRankID(int length, const std::string& body) {
    msg::SyncRank reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    store.ClearRankingListVector();
    RankingList& list = store._userData._RankingList;
    // The vectors are parallel columns: index i in each describes the same row, so a new column
    // must be pushed for every row too.
    for (const msg::RankInfo& row : reply.r_list()) {
        list.v_rank.push_back(row.rank());
        list.v_iconId.push_back(static_cast<int>(row.icon_id()));
        list.v_accid.push_back(static_cast<int>(row.accid()));
        list.v_gender.push_back(static_cast<int>(row.gender()));
        list.v_iq.push_back(row.iq());
        list.v_time.push_back(static_cast<int>(row.time()));
        list.v_continuous.push_back(row.continuous());
        list.v_nickname.push_back(row.nickname());
        list.v_location.push_back(row.location());
    }
    // Without a rank type the rows are stored but no screen is woken; the unset field would
    // otherwise read as its default and could pass for a real list.
    if (!reply.has_rank_type()) {
        return;
    }
    switch (reply.rank_type()) {
    case msg::RT_UP:
        session::post(kNotificationRankUp);
        break;
    case msg::RT_DOWN:
        session::post(kNotificationRankDown);
        break;
    case msg::RT_IQ: {
        OwnInformation& own = store._userData._OwnInformation;
        // The player's own rank is taken from this list only. If the player is not among the rows,
        // _myRank keeps its previous value.
        for (const msg::RankInfo& row : reply.r_list()) {
            if (static_cast<int>(row.accid()) == own._accid) {
                own._myRank = row.rank();
            }
        }
        session::post(kNotificationRankWisdom);
        break;
    }
    default:
        break;
    }
}

// Does the steps of succeeded() by hand, because one failure code must also set a flag before its
// text is shown. Success posts nothing.
void NetWorkManager::receiveUpdateNicknameRespID(int length, const std::string& body) {
    msg::UpdateNicknameResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::logResult<msg::UpdateNicknameResp>(static_cast<int>(reply.result()));
    if (reply.result() == 0) {
        return;
    }
    if (reply.result() == kRefusedNameCode) {
        // Code 150 sets the flag and still falls through to showResult(); other failures only show
        // their text.
        needRename = 1;
    }
    session::showResult(static_cast<int>(reply.result()));
}

void NetWorkManager::receiveGameSuggestRespID(int length, const std::string& body) {
    msg::GameSuggestResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    // A successful result can still end in the tip: result 0 with residue_num 0 shows it and posts
    // nothing, while residue_num 3 posts the notification.
    if (reply.residue_num() == 0) {
        session::showTip(kNoFeedbackLeftText, kNoFeedbackLeftZ);
        return;
    }
    session::post(kNotificationFeedback);
}

} // namespace mirvo
