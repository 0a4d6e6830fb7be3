/*
 * Delivers entry replies to the session and checks what lands in the store, which notification is
 * posted and which request goes out. The tests build on one filled-in snapshot, change the few
 * fields they are about, and compare the store with the numbers sent. Several deliver twice within
 * one test, so what the first reply left behind is part of what the second is judged against. That
 * is how merging for the same account is told apart from starting clean for another one.
 */
#include "SessionFixture.h"

#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

constexpr std::uint32_t kPlayer = 12345678;

/// A snapshot of a player a few days into the game.
msg::EnterPlatResp snapshot(std::uint32_t accid = kPlayer) {
    msg::EnterPlatResp reply;
    reply.set_result(0);
    // Stamina countdown and VIP state are both measured against this time. With the last restore
    // at 11, 1211 seconds have passed, which is two full periods of 600 plus 11, so 589 seconds
    // remain.
    reply.set_server_time(1222);
    msg::PlayerInfo& player = *reply.mutable_p_info();
    player.set_accid(accid);
    player.set_gender(1);
    player.set_wisdom(340);
    player.set_gold(2400);
    player.set_diamond(60);
    player.set_ticket(8);
    player.set_brain(12);
    player.set_nickname("小明");
    msg::PlayerExtraInfo& extra = *player.mutable_b_info();
    extra.set_icon_id(3);
    extra.set_level(20012);
    extra.set_title(6);
    extra.set_vip_off_time(0);
    extra.set_game_num(40);
    extra.set_location("杭州");
    extra.mutable_gacha_info()->set_num(3);
    extra.set_max_brain(15);
    extra.set_last_brain_restore_time(11);
    // Three entries at 1 mean finished tutorials. Tests that need an unfinished one set an entry
    // back to 0.
    extra.add_guide_schedule(1);
    extra.add_guide_schedule(1);
    extra.add_guide_schedule(1);
    auto* wisdom = extra.add_wisdom_info();
    wisdom->set_q_type(12);
    wisdom->set_q_wisdom(90);
    auto* item = extra.mutable_item_info()->add_items();
    item->set_id(10007);
    item->set_num(2);
    auto* level = extra.add_pve_info();
    level->set_level_id(10001);
    level->set_star(3);
    level->set_score(870);
    // The list has to hold its entries beforehand, because Set() on a repeated field only replaces
    // an existing index. Tests below set indexes up to 14.
    for (int k = 0; k < 16; ++k) {
        extra.add_achievement(0);
    }
    auto* task = extra.mutable_task_info()->add_task_list();
    task->set_task_id(501);
    task->set_task_type(1);
    task->set_type(TASK_PVP_GAME);
    task->set_cond_need(5);
    // The progress so far, not the goal of 5, is what the store later holds under the task's type.
    task->set_cond_curt(2);
    task->add_topic_list(14);
    auto* robot = player.mutable_b_friends()->mutable_friends()->add_friend_list();
    robot->set_accid(1999);
    robot->set_nickname("小智");
    return reply;
}

class SnapshotIntake : public SessionTest {
protected:
    // Being a fixture member, it is listening before a test body delivers anything, and each test
    // starts with an empty record.
    Posts posts{kNotificationGoMainScene};
};

TEST_F(SnapshotIntake, StoresTheWholePlayerAndMovesTheLoginScreenOn) {
    deliver(snapshot());

    const UserData& user = store().getUserInfo();
    EXPECT_EQ(user._PlayerZoneInfo._accid, kPlayer);
    EXPECT_EQ(user._PlayerZoneInfo._iconId, 3);
    EXPECT_EQ(user._PlayerZoneInfo._level, 20012u);
    EXPECT_EQ(user._PlayerZoneInfo._location, "杭州");
    // The gender travels as a number and is stored as text; the 1 in the snapshot becomes this
    // word.
    EXPECT_EQ(user._OwnInformation._sex, "女");
    EXPECT_EQ(user._OwnInformation._gold, 2400);
    EXPECT_EQ(user._OwnInformation._brain, 12);
    EXPECT_EQ(user._OwnInformation._nickname, "小明");
    EXPECT_EQ(user._OwnInformation._gachaNum, 7); // ten shakes a day without VIP, three used
    EXPECT_EQ(user._OwnInformation._powerCeiling, 15);
    EXPECT_EQ(user._OwnInformation.m_mapWisdom.at(12), 90);
    ASSERT_EQ(user._friendVec.size(), 1u);
    EXPECT_EQ(user._friendVec[0]._accid, 1999u);
    ASSERT_EQ(user._taskVec1.size(), 1u);
    EXPECT_EQ(user._taskVec1[0]._taskId, 501);
    // Tasks can be looked up by type: one map gives the id, and m_mapTaskNum below gives the
    // progress under the same key.
    EXPECT_EQ(user._Task_Data.m_mapTaskId1.at(TASK_PVP_GAME), 501);
    EXPECT_EQ(store().m_mapTaskNum.at(TASK_PVP_GAME), 2);
    // Stars come first and the score second; readers of this vector depend on that order.
    EXPECT_EQ(user._OwnInformation.m_mapPveLevel.at(10001), (std::vector<std::int64_t>{3, 870}));
    EXPECT_EQ(store().m_mapItemNum.at(10007), 2);
    // The single wisdom entry of the snapshot fills two maps, m_mapWisdom above and this one, both
    // keyed by the question type.
    EXPECT_EQ(store().m_mapTopicNum.at(12), 90);
    EXPECT_EQ(store()._serverTime, 1222);
    EXPECT_EQ(store()._brainCountdown, 589);
    EXPECT_FALSE(store().getIsNewbieGuide());
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationGoMainScene}));
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::FDOpenTimeReq}));
    EXPECT_TRUE(session().hasEnteredPlatform());
}

TEST_F(SnapshotIntake, CountsDownToTheNextStaminaPointFromTheLastRestore) {
    struct Case {
        std::uint32_t restore;
        std::uint32_t serverTime;
        int countdown;
    };
    // A restore time of 0 or 10 counts as none and gives the full 600, while 11 is already used.
    // 611 - 11 is exactly one period, so a new one of 600 begins. A restore 5 seconds ahead of the
    // server is not clamped: 1000 - 1005 = -5 leaves 605.
    for (const Case& row :
         {Case{0, 5000, 600}, Case{10, 5000, 600}, Case{11, 611, 600}, Case{11, 1222, 589}, Case{1005, 1000, 605}}) {
        msg::EnterPlatResp reply = snapshot();
        reply.set_server_time(row.serverTime);
        reply.mutable_p_info()->mutable_b_info()->set_last_brain_restore_time(row.restore);
        deliver(reply);
        EXPECT_EQ(store()._brainCountdown, row.countdown) << row.restore << " " << row.serverTime;
    }
}

TEST_F(SnapshotIntake, RaisesTheTutorialsThatAreNotFinishedAndNeverLowersThem) {
    msg::EnterPlatResp reply = snapshot();
    // Refers into the reply itself, so each Set() below changes the message that is delivered
    // next.
    auto& guides = *reply.mutable_p_info()->mutable_b_info()->mutable_guide_schedule();
    guides.Set(0, 0);
    guides.Set(1, 1);
    guides.Set(2, 1);
    deliver(reply);
    // An unfinished first entry raises neither flag; only the other two entries matter to them.
    EXPECT_FALSE(store().getIsPVENewbieGuide());
    EXPECT_FALSE(store().getIsNewbieGuide());

    guides.Set(0, 1);
    guides.Set(1, 0);
    guides.Set(2, 0);
    deliver(reply);
    EXPECT_TRUE(store().getIsPVENewbieGuide());
    EXPECT_TRUE(store().getIsNewbieGuide());

    guides.Set(1, 1);
    guides.Set(2, 1);
    deliver(reply);
    // Both entries read finished again, yet the flags hold: a snapshot can set them but does not
    // clear them for the same account.
    EXPECT_TRUE(store().getIsPVENewbieGuide());
    EXPECT_TRUE(store().getIsNewbieGuide());
}

TEST_F(SnapshotIntake, AsksForAnotherNameWithoutStoringAnythingUntilAnEntryIsAccepted) {
    msg::EnterPlatResp reply = snapshot();
    // A nickname of "*" makes the session ask for a new name, even though the result is 0 and the
    // rest of the snapshot is complete.
    reply.mutable_p_info()->set_nickname("*");
    // Set beforehand to show that the rename path does not use up the mark of a silent login; an
    // accepted entry resets it to 0.
    store()._isLoginAgain = 1;
    deliver(reply);
    EXPECT_EQ(session().needRename, 1);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 名字非法"}));
    EXPECT_NE(store().getUserInfo()._OwnInformation._gold, 2400);
    EXPECT_EQ(store()._isLoginAgain, 1);
    EXPECT_TRUE(posts.seen.empty());
    EXPECT_TRUE(outbox.sent.empty());
    EXPECT_FALSE(session().hasEnteredPlatform());

    // The name given, the entry goes through, and the next new player is not asked for a name twice.
    deliver(snapshot());
    EXPECT_EQ(session().needRename, 0);
}

TEST_F(SnapshotIntake, ShowsARefusalAndKeepsEverything) {
    // An accepted entry clears this mark, so finding it still 1 below shows that the refusal
    // stopped before that step.
    store()._forceIn = 1;
    msg::EnterPlatResp reply = snapshot();
    reply.set_result(108);
    deliver(reply);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 该账号已在线,是否强制登陆"}));
    EXPECT_EQ(store()._forceIn, 1);
    EXPECT_TRUE(store().getUserInfo()._friendVec.empty());
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(SnapshotIntake, AfterASilentLoginAgainStaysOnTheScreenAndMergesTheMaps) {
    deliver(snapshot());
    // Drops the post of the first entry, so that the empty check below speaks for the second one
    // alone.
    posts.seen.clear();
    store()._isLoginAgain = 1;
    store()._forceIn = 1;
    msg::EnterPlatResp reply = snapshot();
    auto& items = *reply.mutable_p_info()->mutable_b_info()->mutable_item_info();
    items.mutable_items(0)->set_num(9);
    auto* added = items.add_items();
    added->set_id(10008);
    added->set_num(1);
    deliver(reply);
    EXPECT_TRUE(posts.seen.empty());
    EXPECT_EQ(store()._isLoginAgain, 0);
    EXPECT_EQ(store()._forceIn, 0);
    EXPECT_EQ(store().m_mapItemNum.at(10007), 2); // a count already held stays
    EXPECT_EQ(store().m_mapItemNum.at(10008), 1);
    // The inventory takes the number from the new message, 9, while the count map above still says
    // 2. The two can therefore differ after a login again.
    EXPECT_EQ(store()._itemInventory.items(0).num(), 9u);
}

TEST_F(SnapshotIntake, DropsBytesThatAreNoSnapshotButTakesOneThatLacksFields) {
    // A recognisable amount, so that any write made before parsing fails would show.
    store()._userData._OwnInformation._gold = 77;
    // The length is passed explicitly, so the bytes are handed over as they are, without relying
    // on a terminator.
    deliverBytes(MessageId::EnterPlatResp, std::string("\x0a\xff\xff\xff", 4));
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gold, 77);
    EXPECT_TRUE(posts.seen.empty());
    EXPECT_TRUE(outbox.sent.empty());

    msg::EnterPlatResp bare;
    bare.mutable_p_info()->set_accid(kPlayer);
    bare.mutable_p_info()->set_gold(5);
    deliver(bare);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gold, 5);
    // With no restore time in the message the field reads 0, which counts as none and gives the
    // full period.
    EXPECT_EQ(store()._brainCountdown, 600);
    EXPECT_EQ(posts.seen.size(), 1u);
}

TEST_F(SnapshotIntake, AnotherAccountStartsWithoutWhatThePreviousOneLeft) {
    deliver(snapshot());
    // Values that the snapshot does not carry. Nothing in a later delivery would overwrite them,
    // so they vanish only if the change of account clears them.
    store()._userData._OwnInformation._myRank = 4;
    store().m_mapTopicRecord[14] = 1;
    store().PKMailVec[7] = PKMailData{};
    store().SetIsGetPkmail(true);
    store().SetIsNewbieGuide(true);
    session().gachaRewardKinds = {2};
    session().gachaRewardCounts = {50};
    store()._attachmentVec.push_back(Attachment{});

    // The same account again keeps what it has.
    deliver(snapshot());
    EXPECT_EQ(store().getUserInfo()._OwnInformation._myRank, 4);
    EXPECT_TRUE(store().getIsNewbieGuide());

    msg::EnterPlatResp other = snapshot(87654321);
    auto& extra = *other.mutable_p_info()->mutable_b_info();
    // Items, wisdom and tasks are left out of the second account's snapshot, so anything found in
    // those maps afterwards could only come from the first account.
    extra.mutable_item_info()->Clear();
    extra.clear_wisdom_info();
    extra.clear_task_info();
    deliver(other);
    EXPECT_TRUE(store().m_mapItemNum.empty());
    EXPECT_TRUE(store().m_mapTopicNum.empty());
    EXPECT_TRUE(store().getUserInfo()._OwnInformation.m_mapWisdom.empty());
    EXPECT_TRUE(store().m_mapTopicRecord.empty());
    // The task type stays in the map with a count of 0 instead of disappearing; at() would throw
    // on a missing key.
    EXPECT_EQ(store().m_mapTaskNum.at(TASK_PVP_GAME), 0);
    EXPECT_TRUE(store().PKMailVec.empty());
    EXPECT_FALSE(store().GetIsGetPkmail());
    EXPECT_FALSE(store().getIsNewbieGuide());
    EXPECT_EQ(store().getUserInfo()._OwnInformation._myRank, 0);
    EXPECT_TRUE(session().gachaRewardKinds.empty());
    EXPECT_TRUE(store()._attachmentVec.empty());
}

TEST_F(SnapshotIntake, MarksTheAchievementsThatTheCountersReach) {
    msg::EnterPlatResp reply = snapshot();
    auto& counters = *reply.mutable_p_info()->mutable_b_info()->mutable_achievement();
    counters.Set(0, 50);   // growth-road levels: ids 1 and 2 of 10, 50, 100 ...
    counters.Set(9, 1500); // film, capped at 1000
    counters.Set(10, 1000);
    counters.Set(11, 999); // poetry is one short
    counters.Set(12, 5000);
    counters.Set(13, 1);
    counters.Set(14, 7); // neither 0 nor 1: the mark stays as it was
    // Entering once beforehand makes the next delivery a repeat for the same account, so the mark
    // planted below is not cleared by a change of account.
    deliver(snapshot());
    // Planted as true to show that the counter at 7 leaves its mark alone.
    store().m_mapAchieveFinish[40] = true;
    deliver(reply);
    // A reference to the store's own map, so the checks after the second delivery see the updated
    // marks.
    const auto& reached = store().m_mapAchieveFinish;
    EXPECT_TRUE(reached.at(1));
    EXPECT_TRUE(reached.at(2));
    EXPECT_FALSE(reached.at(3));
    EXPECT_TRUE(reached.at(37));
    EXPECT_FALSE(reached.at(38));
    EXPECT_TRUE(reached.at(39));
    EXPECT_TRUE(reached.at(40));
    EXPECT_FALSE(reached.at(41));
    // The cap applies to judging the mark; the counter itself is stored as sent.
    EXPECT_EQ(store().getUserInfo()._achieveNum[9], 1500);

    // A shorter list leaves the counters and marks it does not reach.
    counters.Truncate(13);
    counters.Set(0, 49);
    deliver(reply);
    // 49 is below the 50 needed, so a mark already given is taken back when its counter is sent
    // lower.
    EXPECT_FALSE(reached.at(2));
    EXPECT_TRUE(reached.at(39));
    EXPECT_EQ(store().getUserInfo()._achieveNum[13], 1);
}

TEST_F(SnapshotIntake, GivesTwelveShakesOnlyWhileVipRuns) {
    msg::EnterPlatResp reply = snapshot();
    reply.mutable_p_info()->mutable_b_info()->set_vip_off_time(1222); // ends at the server's very second
    deliver(reply);
    EXPECT_FALSE(store()._isVipShake);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gachaNum, 7);
    // One second past the server time is enough for VIP: twelve shakes less the three used leaves
    // 9, against 10 - 3 = 7 before.
    reply.mutable_p_info()->mutable_b_info()->set_vip_off_time(1223);
    deliver(reply);
    EXPECT_TRUE(store()._isVipShake);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gachaNum, 9);
}

} // namespace
} // namespace mirvo::test
