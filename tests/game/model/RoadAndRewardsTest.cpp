/*
 * Checks how the data model works out a player's school from the levels passed, removes mail by
 * position and folds pending awards into the award map. Each test writes straight into the fields
 * of the object that store() returns, calls a method or two and reads the fields back. Order
 * matters for the school lookup: the question table has to be filled before the first call,
 * because later changes to it no longer alter the answer.
 */
#include "game/model/ModelFixture.h"

namespace mirvo::test {
namespace {

using Road = ModelTest;
using Rewards = ModelTest;

// The keys run from "1" to count without gaps, so the size of the map is the number of levels in
// that school.
ValueMap levels(int count) {
    ValueMap school;
    for (int level = 1; level <= count; ++level) {
        school[std::to_string(level)] = Value(ValueMap{{"question_id_0", Value(980010000 + level)}});
    }
    return school;
}

TEST_F(Road, FindsTheSchoolReachedFromTheLevelsPassed) {
    DataManagement& data = store();
    data.TimuList = {{"1", Value(levels(20))}, {"2", Value(levels(25))}, {"3", Value(levels(30))}};
    // The running totals are 20, 45 and 75. With 44 passed the player is still in school 2, the
    // 45th moves him to 3, and 75 leaves no school open, which reads as 0.
    const std::pair<int, int> cases[] = {{0, 1}, {19, 1}, {20, 2}, {44, 2}, {45, 3}, {74, 3}, {75, 0}};
    for (const auto& [passed, school] : cases) {
        data._userData._OwnInformation.m_mapPveLevel.clear();
        for (int level = 0; level < passed; ++level) {
            data._userData._OwnInformation.m_mapPveLevel[10001 + level] = {3, 900};
        }
        EXPECT_EQ(data.getCurBigLevel(), school) << passed;
    }
    // The totals are taken once.
    data.TimuList.clear();
    EXPECT_EQ(data.getCurBigLevel(), 0);
    data._userData._OwnInformation.m_mapPveLevel.clear();
    // This is the call that shows the totals were kept: with an emptied table a new count would
    // give 0, as the next test expects.
    EXPECT_EQ(data.getCurBigLevel(), 1);

    // Only the schools before the given one are summed: none for school 1, and 20 + 25 = 45 for
    // school 3.
    data.setTotalTimuSize(1);
    EXPECT_EQ(data.PvePassLevel, 0);
    data.TimuList = {{"1", Value(levels(20))}, {"2", Value(levels(25))}};
    data.setTotalTimuSize(3);
    EXPECT_EQ(data.PvePassLevel, 45);
    // The base picks the school whose size is returned: 20000 leads to the 25 levels of school 2,
    // while 70000 has no entry in the table and gives 0.
    data._pveLevelBase = 20000;
    EXPECT_EQ(data.GetTimuSize(), 25);
    data._pveLevelBase = 70000;
    EXPECT_EQ(data.GetTimuSize(), 0);
}

TEST_F(Road, AnEmptyTableLocksEverySchool) {
    store()._userData._OwnInformation.m_mapPveLevel[10001] = {1, 300};
    EXPECT_EQ(store().getCurBigLevel(), 0);
}

TEST_F(Rewards, DeletesOneMailAndKeepsTheOrder) {
    DataManagement& data = store();
    for (int id = 1; id <= 3; ++id) {
        data._systemMailVec.emplace_back()._mailId = static_cast<std::uint64_t>(id);
    }
    data._friendMailVec = data._systemMailVec;
    // The second argument is a position, not a mail id: position 0 removes the mail with id 1. In
    // a list of three, 3 is one past the end and, like -1, must leave the list alone.
    data.DeleteMessageFromMailVector(MAIL_SYSTEM, 0);
    data.DeleteMessageFromMailVector(MAIL_FRIEND, 3);
    data.DeleteMessageFromMailVector(MAIL_FRIEND, -1);
    data.DeleteMessageFromMailVector(static_cast<MAIL_TPYE>(4), 0);
    ASSERT_EQ(data._systemMailVec.size(), 2u);
    EXPECT_EQ(data._systemMailVec[0]._mailId, 2u);
    EXPECT_EQ(data._systemMailVec[1]._mailId, 3u);
    EXPECT_EQ(data._friendMailVec.size(), 3u);
}

TEST_F(Rewards, PendingAmountsEnterTheAwardMapWithoutReplacing) {
    DataManagement& data = store();
    data.m_mapAward[AWARD_GOLD] = 100;
    // The slot for gold holds 500, but the map already has 100 for it and keeps that. Slots
    // without an entry in the map add one, such as the 3 in slot 11 for AWARD_VIP.
    data._userData._awardNum[1] = 500;
    data._userData._awardNum[11] = 3;
    data._userData._awardNum[12] = 1;
    data._userData._awardNum[8] = 1;
    data.insertDataToMap();
    EXPECT_EQ(data.m_mapAward,
              (std::map<AWARD_TYPE, int>{{AWARD_GOLD, 100}, {AWARD_VIP, 3}, {AWARD_TITLE39, 1}, {AWARD_TILI_MAX, 1}}));
    // The cleanup zeroes the pending slots only; the four entries already in the map stay.
    data.CleanTtemData();
    EXPECT_EQ(data._userData._awardNum, (std::array<int, kAwardSlotCount>{}));
    EXPECT_EQ(data.m_mapAward.size(), 4u);

    data._userData._RankingList.v_rank = {1, 2};
    data._userData._RankingList.v_location = {"北京", "上海"};
    data._userData._mall.v_name = {"书"};
    data.ClearRankingListVector();
    data.ClearMallVctor();
    EXPECT_TRUE(data._userData._RankingList.v_rank.empty() && data._userData._RankingList.v_location.empty());
    EXPECT_TRUE(data._userData._mall.v_name.empty());
}

} // namespace
} // namespace mirvo::test
