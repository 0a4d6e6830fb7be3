/*
 * Feeds game events into the task counters and achievement counters and checks both the local
 * state and the reports that go to the server. Each event may change a counter, send a report and,
 * for achievements, show a new one through the presenter. Counter and report are checked
 * separately because the report carries the event's value and not the running total. The closing
 * test reads the achievement catalogue against hand-set counters.
 */
#include "engine/NotificationCentre.h"
#include "game/model/Achievements.h"
#include "game/model/ModelFixture.h"

namespace mirvo::test {
namespace {

using Tasks = ModelTest;
using Achievements = ModelTest;

// Turns the outbox into pairs of task id and value. It also demands that every recorded message is
// a task report on the platform connection, so clear the outbox first if other messages were sent.
std::vector<std::pair<int, int>> taskReports(const RecordingOutbox& outbox) {
    std::vector<std::pair<int, int>> reports;
    for (const auto& sent : outbox.sent) {
        EXPECT_EQ(sent.id, MessageId::StatisticTaskInfoReq);
        EXPECT_EQ(sent.connection, ConnectionKind::Platform);
        const auto report = sent.as<msg::StatisticTaskInfoReq>();
        reports.emplace_back(report.task_id(), report.num());
    }
    return reports;
}

TEST_F(Tasks, AdvanceCountersAndReportTheEventToEveryListWithSuchATask) {
    DataManagement& data = store();
    // Lists one and three contain a streak task and list two does not, so each event must give
    // exactly two reports, in list order.
    data._userData._Task_Data.m_mapTaskId1[TASK_PVP_WIN_STREAK] = 11;
    data._userData._Task_Data.m_mapTaskId3[TASK_PVP_WIN_STREAK] = 33;
    std::vector<int> counters;
    // Three wins and a loss: a 1 extends the streak and a 0 sets it back, giving 1, 2, 3, 0. The
    // reports repeat the raw event, so the third win still goes out as 1.
    for (const int value : {1, 1, 1, 0}) {
        data.LookForTask(TASK_PVP_WIN_STREAK, value);
        counters.push_back(data.m_mapTaskNum[TASK_PVP_WIN_STREAK]);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(taskReports(outbox), (std::vector<std::pair<int, int>>{
                                       {11, 1}, {33, 1}, {11, 1}, {33, 1}, {11, 1}, {33, 1}, {11, 0}, {33, 0}}));

    outbox.sent.clear();
    // No list has a task of this kind, so nothing is sent, yet the counter still adds up: 1 + 2 =
    // 3.
    data.LookForTask(TASK_PVE_LEVEL, 1);
    data.LookForTask(TASK_PVE_LEVEL, 2);
    EXPECT_EQ(data.m_mapTaskNum[TASK_PVE_LEVEL], 3);
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(Tasks, CountDistinctTopicsIncludingThoseTheServerReported) {
    DataManagement& data = store();
    std::vector<int> counts;
    // For this kind the value names a topic and is not an amount. Topic 12 counts once however
    // often it is played.
    for (const int topic : {12, 12, 30}) {
        data.LookForTask(TASK_PVP_TOPIC, topic);
        counts.push_back(data.m_mapTaskNum[TASK_PVP_TOPIC]);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2}));

    data.ClearTaskVctor();
    data._taskTopicVec = {40, 41};
    // The server's topics 40 and 41 join the 12 and 30 already recorded. Playing 40 again adds
    // nothing, so the count is 4.
    data.getSerTaskData(TASK_PVP_TOPIC, 2);
    data.LookForTask(TASK_PVP_TOPIC, 40);
    EXPECT_EQ(data.m_mapTaskNum[TASK_PVP_TOPIC], 4);

    data.ClearTaskVctor();
    EXPECT_TRUE(data._taskTopicVec.empty());
    // Clearing empties the list received from the server but touches neither the counter nor the
    // record of topics seen.
    EXPECT_EQ(data.m_mapTaskNum[TASK_PVP_TOPIC], 4);
    EXPECT_EQ(data.m_mapTopicRecord.size(), 4u);
}

TEST_F(Tasks, AFinishedUnclaimedTaskRaisesItsListsFlag) {
    DataManagement& data = store();
    std::vector<std::string> heard;
    const auto subscription = NotificationCentre::getInstance()->observe(
        kNotificationUpdateTaskIsNew, [&](const Value& object) { heard.push_back(object.asString()); });

    data.m_mapTaskNum[TASK_PVP_WIN] = 7;
    data.m_mapTaskNum[TASK_SHARE] = 4;
    // In these rows the fourth value is the target and the fifth marks a claimed reward. Wins
    // stand at 7 and shares at 4, so list one has a target of 0 and a share task at 4 of 5, while
    // list two has a win task already claimed.
    data._userData._taskVec1 = {{1, TASK_PVP_WIN, 0, 0, 0}, {2, TASK_SHARE, 0, 5, 0}};
    data._userData._taskVec2 = {{3, TASK_PVP_WIN, 0, 5, 1}};
    data._userData._taskVec3 = {{4, TASK_SHARE, 0, 5, 0}};
    // A target of 0, a claimed reward and a counter short of its target: nothing to claim.
    EXPECT_FALSE(data.IsNewTaskGet());
    EXPECT_FALSE(data._isNewTaskGet);

    // Here 7 wins meet the target of 5 and the reward is unclaimed, so only the third flag may
    // rise.
    data._userData._taskVec3.push_back({5, TASK_PVP_WIN, 0, 5, 0});
    EXPECT_TRUE(data.IsNewTaskGet());
    EXPECT_EQ(data._userData._Task_Data._isNewTask, (std::array<bool, 3>{false, false, true}));
    // Two calls were made and two notifications are expected, each carrying its own name as the
    // object.
    EXPECT_EQ(heard, (std::vector<std::string>{kNotificationUpdateTaskIsNew, kNotificationUpdateTaskIsNew}));
}

std::vector<std::array<std::uint32_t, 3>> achievementReports(const RecordingOutbox& outbox) {
    std::vector<std::array<std::uint32_t, 3>> reports;
    for (const auto& sent : outbox.sent) {
        EXPECT_EQ(sent.id, MessageId::SetAchievementReq);
        const auto report = sent.as<msg::SetAchievementReq>();
        reports.push_back({report.type(), report.subtype(), report.value()});
    }
    return reports;
}

TEST_F(Achievements, ReachOneAtATimeAndReportEveryEvent) {
    DataManagement& data = store();
    // One short of the target: the next pass makes 10 and reaches achievement 1.
    data._userData._achieveNum[0] = 9;
    data.changeAchieveData(ACHIEVE_PVE_PASS, 1, 0);
    EXPECT_EQ(data._userData._achieveNum[0], 10);
    EXPECT_TRUE(data.m_mapAchieveFinish[1]);
    EXPECT_EQ(data._newAchieveId, 1);
    EXPECT_EQ(presenter.achievements, (std::vector<std::pair<int, int>>{{1, 100}}));

    // Far past several targets, the next call reaches only the next one.
    data.changeAchieveData(ACHIEVE_PVE_PASS, 600, 0);
    // Adding 0 leaves the counter at 610 but still runs the check, which is how achievement 3
    // follows 2. The empty event is reported too, with the value 0.
    data.changeAchieveData(ACHIEVE_PVE_PASS, 0, 0);
    EXPECT_EQ(presenter.achievements, (std::vector<std::pair<int, int>>{{1, 100}, {2, 100}, {3, 100}}));
    EXPECT_EQ(achievementReports(outbox),
              (std::vector<std::array<std::uint32_t, 3>>{{1, 0, 1}, {1, 0, 600}, {1, 0, 0}}));

    // Reached ones are never shown again.
    data.m_mapAchieveFinish[22] = data.m_mapAchieveFinish[23] = data.m_mapAchieveFinish[24] = true;
    // With 22 to 24 marked as reached, 99 + 1 = 100 must lead straight to 25.
    data._userData._achieveNum[5] = 99;
    data.changeAchieveData(ACHIEVE_FD_GAME, 1, 0);
    EXPECT_EQ(presenter.achievements.back(), (std::pair<int, int>{25, 100}));
    // Achievements 2, 3 and 25 have been shown since, but the field keeps the first id.
    EXPECT_EQ(data._newAchieveId, 1);
}

TEST_F(Achievements, TwoTopicAchievementsNeedBothCounters) {
    DataManagement& data = store();
    data.changeAchieveData(ACHIEVE_FILM_GEOGRAPHY, 600, 1);
    // The first topic now stands at 1200, beyond its 1000, and still nothing is reached because
    // the second is at 0.
    data.changeAchieveData(ACHIEVE_FILM_GEOGRAPHY, 600, 1);
    EXPECT_TRUE(presenter.achievements.empty());
    data.changeAchieveData(ACHIEVE_FILM_GEOGRAPHY, 1000, 2);
    EXPECT_EQ(presenter.achievements, (std::vector<std::pair<int, int>>{{37, 100}}));

    // A sub-kind that is neither changes nothing and says nothing; an unknown type is still reported.
    data.changeAchieveData(ACHIEVE_POETRY_HISTORY, 5, 3);
    data.changeAchieveData(static_cast<AchieveType>(20), 5, 0);
    EXPECT_EQ(data._userData._achieveNum[11], 0);
    // Sub-kinds 1 and 2 travel as 0 and 1, while 0 stays 0. The call with sub-kind 3 has no entry
    // here.
    EXPECT_EQ(achievementReports(outbox),
              (std::vector<std::array<std::uint32_t, 3>>{{10, 0, 600}, {10, 0, 600}, {10, 1, 1000}, {20, 0, 5}}));
}

TEST_F(Achievements, CatalogueGivesTitlesAndProgress) {
    EXPECT_EQ(getAchieveStr(0), "初出茅庐");
    // A negative id gets the same title as 0. At the other end 41 is the last title, and 42 falls
    // back to a placeholder text.
    EXPECT_EQ(getAchieveStr(-3), "初出茅庐");
    EXPECT_EQ(getAchieveStr(41), "福至心灵");
    EXPECT_EQ(getAchieveStr(42), "无");
    EXPECT_EQ(getAchieveWay(19), "在万人PK中连胜5场");
    // Ids 0 and 42 count as complete, so a caller must not take true as proof that the achievement
    // exists.
    EXPECT_TRUE(getTotalNum(0));
    EXPECT_TRUE(getTotalNum(42));

    struct Case {
        int id;
        std::vector<std::pair<int, int>> slots; // slot, counter
        int value;
        bool done;
    };
    // For the pairs, each counter is capped at 1000 before adding: 1500 and 999 give 1000 + 999 =
    // 1999, one short of 2000. A single counter of 5000 gives 1000, so a surplus in one topic
    // cannot make up for the other.
    const Case cases[] = {
        {37, {{9, 1500}, {10, 999}}, 1999, false},
        {37, {{9, 1000}, {10, 1000}}, 2000, true},
        {37, {{9, 5000}}, 1000, false},
        {38, {{11, 2000}}, 1000, false},
        {32, {{8, 20}}, 20, true},
        {29, {{7, 9}}, 9, false},
        {39, {{13, 1}}, 1, true},
        {39, {}, 0, false},
        {10, {{1, 1999}}, 1999, false},
    };
    for (const auto& c : cases) {
        // All cases share one store, so counters left by the previous case would distort the sum.
        store()._userData._achieveNum.fill(0);
        for (const auto& [slot, counter] : c.slots) {
            store()._userData._achieveNum[static_cast<std::size_t>(slot)] = counter;
        }
        EXPECT_EQ(achievementProgress(c.id, store()._userData._achieveNum).value, c.value) << c.id;
        EXPECT_EQ(getTotalNum(c.id), c.done) << c.id;
    }
}

} // namespace
} // namespace mirvo::test
