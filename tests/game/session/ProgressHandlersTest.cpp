/*
 * Feeds server replies about tasks, rankings, names, feedback and awards to the session's
 * registered handlers through deliver(), then checks what they left in the data store and
 * settings, which notifications went out and which popups opened. Several tests alter one reply
 * object and deliver it again, so fields set earlier stay in force and the state left by one
 * delivery is where the next starts. The last test goes the other way: it calls the session's
 * senders and reads the requests from the outbox.
 */
#include "SessionFixture.h"

#include "game/model/SettingsKeys.h"
#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

// The list number goes into task_type and the statistic into type. The target is fixed at 10, so
// task(11, 1, TASK_PVP_WIN, 3) is task 11 of the first list with 3 of 10 done.
msg::TaskData task(std::uint32_t id, std::uint32_t list, TaskType type, std::uint32_t progress) {
    msg::TaskData data;
    data.set_task_id(id);
    data.set_task_type(list);
    data.set_type(type);
    data.set_cond_need(10);
    data.set_cond_curt(progress);
    return data;
}

class ProgressHandlers : public SessionTest {};

TEST_F(ProgressHandlers, ASignInIsDueWhateverItsCount) {
    msg::TaskSignNotify push;
    push.set_sign_times(0);
    deliver(push);
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kSignInIsOk, false));
    push.set_sign_times(12);
    deliver(push);
    EXPECT_EQ(Settings::getInstance()->getInt(keys::kSignInNum), 12);
}

TEST_F(ProgressHandlers, TheTaskListIsRebuiltAndTheFirstTaskOfAStatisticCountsIt) {
    // A leftover entry in the second list, for which the reply has no task. Finding that list
    // empty later shows that the handler clears the lists before filling them.
    store()._userData._taskVec2.push_back(TaskSystemData{});
    msg::TaskInfoResp reply;
    *reply.add_task_list() = task(11, 1, TASK_PVP_WIN, 3);
    *reply.add_task_list() = task(12, 1, TASK_PVP_WIN, 4);
    *reply.add_task_list() = task(13, 3, TASK_SHARE, 1);
    msg::TaskData elsewhere = task(14, 4, TASK_PVE_LEVEL, 6);
    elsewhere.add_topic_list(23);
    *reply.add_task_list() = elsewhere;
    deliver(reply);

    const UserData& user = store().getUserInfo();
    EXPECT_EQ(user._taskVec1.size(), 2u);
    EXPECT_TRUE(user._taskVec2.empty());
    EXPECT_EQ(user._taskVec3.size(), 1u);
    // Tasks 11 and 12 share TASK_PVP_WIN. The map keeps the id that came first in the reply;
    // overwriting on each task would leave 12 here.
    EXPECT_EQ(user._Task_Data.m_mapTaskId1.at(TASK_PVP_WIN), 11);
    // A task of no list still tells its statistic's progress and its topics.
    EXPECT_EQ(store().m_mapTaskNum.at(TASK_PVE_LEVEL), 6);
    EXPECT_EQ(store()._taskTopicVec, (std::vector<int>{23}));
    EXPECT_EQ(store().m_mapTopicRecord.at(23), 1);

    // A reply without tasks clears as well: the lists, the ids by statistic and the topics must
    // not outlive the tasks they came from.
    deliver(msg::TaskInfoResp());
    EXPECT_TRUE(store().getUserInfo()._taskVec1.empty());
    EXPECT_TRUE(store().getUserInfo()._Task_Data.m_mapTaskId1.empty());
    EXPECT_TRUE(store()._taskTopicVec.empty());
}

TEST_F(ProgressHandlers, ARankingReplaceTheListAndTheWisdomListFindsThePlayer) {
    Posts posts{kNotificationRankUp, kNotificationRankDown, kNotificationRankWisdom};
    store()._userData._OwnInformation._accid = 12345678;
    store()._userData._OwnInformation._myRank = 40;
    msg::SyncRank reply;
    reply.set_rank_type(msg::RT_FD);
    for (auto [rank, accid] : {std::pair{1u, 23456789u}, std::pair{2u, 12345678u}}) {
        auto* row = reply.add_r_list();
        row->set_rank(rank);
        row->set_accid(accid);
        row->set_nickname("玩家");
        row->set_location("杭州");
        row->set_gender(0);
    }
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._RankingList.v_accid, (std::vector<int>{23456789, 12345678}));
    // The second row is the player's, at rank 2, yet this ranking type leaves the own rank alone
    // and posts nothing.
    EXPECT_EQ(store().getUserInfo()._OwnInformation._myRank, 40);
    EXPECT_TRUE(posts.seen.empty());

    reply.set_rank_type(msg::RT_IQ);
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._myRank, 2);
    // Row index 1 was the player's. With no matching account left, the rank found by the delivery
    // before stays at 2 instead of being reset, and the notification still goes out.
    reply.mutable_r_list(1)->set_accid(1);
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._myRank, 2);
    reply.set_rank_type(msg::RT_UP);
    deliver(reply);
    reply.set_rank_type(msg::RT_DOWN);
    reply.clear_r_list();
    deliver(reply);
    EXPECT_TRUE(store().getUserInfo()._RankingList.v_nickname.empty());
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationRankWisdom, kNotificationRankWisdom,
                                                       kNotificationRankUp, kNotificationRankDown}));
}

TEST_F(ProgressHandlers, ARefusedNameIsAskedForAgain) {
    msg::UpdateNicknameResp reply;
    reply.set_result(0);
    deliver(reply);
    EXPECT_EQ(session().needRename, 0);
    reply.set_result(150);
    deliver(reply);
    EXPECT_EQ(session().needRename, 1);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 名字非法"}));
}

TEST_F(ProgressHandlers, FeedbackIsThankedOnlyWhileSubmissionsAreLeft) {
    Posts posts{kNotificationFeedback};
    msg::GameSuggestResp reply;
    reply.set_residue_num(0);
    deliver(reply);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 您的提交次数不足"}));
    EXPECT_EQ(scene->children().back()->localZ(), 20);
    EXPECT_TRUE(posts.seen.empty());
    // With submissions left and the result still 0 the notification goes out; result 825 below is
    // refused although the count is still 2.
    reply.set_residue_num(2);
    deliver(reply);
    reply.set_result(825);
    deliver(reply);
    EXPECT_EQ(posts.seen.size(), 1u);
    EXPECT_EQ(routed.opened.back(), "tip 意见反馈次数已用完");
}

TEST_F(ProgressHandlers, RepliesThatOnlyReportShowOnlyTheFailuresTheyShouldShow) {
    Posts posts{kNotificationTaskAward};
    msg::GetTaskAwardResp award;
    deliver(award);
    award.set_result(827);
    deliver(award);
    // Result 1 goes to four handlers from here on, but the final list holds only two general
    // failure tips, so two of these replies fail without a popup.
    msg::StatisticTaskInfoResp statistic;
    statistic.set_result(1);
    deliver(statistic);
    msg::SetShowAchievementResp shown;
    shown.set_result(1);
    deliver(shown);
    msg::SetAchievementResp achievement;
    achievement.set_result(1);
    deliver(achievement);
    msg::RecordGuideResp guide;
    guide.set_result(1);
    deliver(guide);
    EXPECT_EQ(posts.seen.size(), 1u);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 已经领取过该奖励", "tip 操作失败", "tip 操作失败"}));
}

TEST_F(ProgressHandlers, TheSendersBuildTheirRequests) {
    session().sendHeartbeatActionID(0);
    session().RequestsForInformation();
    session().sendNewbieGuideData(msg::GT_PVP);
    // This value sends nothing, which is why five calls leave four ids and the achievement request
    // sits at index 3.
    session().sendNewbieGuideData(static_cast<msg::GuideType>(9));
    session().sendSetAchievementReqID(10, 1, 30);
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::HeartbeatAction, MessageId::TaskInfoReq,
                                                 MessageId::RecordGuideReq, MessageId::SetAchievementReq}));
    EXPECT_EQ(outbox.sent[0].as<msg::HeartbeatAction>().is_suspend(), 0u);
    EXPECT_FALSE(outbox.sent[0].as<msg::HeartbeatAction>().has_accid());
    EXPECT_EQ(outbox.sent[2].as<msg::RecordGuideReq>().guide_type(), msg::GT_PVP);
    const auto report = outbox.sent[3].as<msg::SetAchievementReq>();
    EXPECT_EQ(report.type(), 10u);
    EXPECT_EQ(report.subtype(), 1u);
    EXPECT_EQ(report.value(), 30u);
}

} // namespace
} // namespace mirvo::test
