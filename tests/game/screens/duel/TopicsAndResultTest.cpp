/*
 * Drives the topic chooser and the duel's result screen by tapping their visible texts, then
 * judges the effect by the shared store, the messages caught in the outbox and the scene that runs
 * afterwards. Each test writes its starting state into the store before the screen opens, and the
 * result screen does much of its work while opening: it adds the wisdom, settles the streaks,
 * ranks the friends and sends requests. A test that is after the messages of one tap therefore
 * clears the outbox between opening and tapping.
 */
#include "engine/NotificationCentre.h"
#include "game/model/Achievements.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/DuelFixture.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/OverTest.h"
#include "game/session/SessionNotifications.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Topics : public DuelTest {
protected:
    // The kind has to be in the store before the scene is created. These tests use 1 for a random
    // match, and 2 and 4 for a chosen opponent, with 4 going together with the robot flag.
    ChoseTopicScene& open(int kind) {
        store()._matchKind = kind;
        show(ChoseTopicScene::createScene());
        return *running<ChoseTopicScene>();
    }
};

TEST_F(Topics, QuickStartAsksForAMatchOnTheOpenRowsTopicOnlyWithStamina) {
    ChoseTopicScene& screen = open(1);
    EXPECT_NE(shown(*scene, "0"), nullptr) << "a topic never played shows no wisdom yet";
    tapText("中外影视");
    EXPECT_EQ(screen.selectedRow(), 1);
    store()._userData._OwnInformation._brain = 0;
    tapText("快速开始");
    EXPECT_THAT(outbox.sent, IsEmpty());
    EXPECT_NE(shown(*scene, "体力不足！是否前往商城购买？"), nullptr);
    EXPECT_EQ(running<MatchPlayerScene>(), nullptr);
    // The offer is dismissed so that the second attempt starts from the plain topic list.
    tapText("取消");

    // One point of stamina is enough to pass the check that zero failed. The question list and the
    // robot flag are filled with leftovers on purpose, so the expectations below prove that the
    // tap resets them and not that they were empty anyway.
    store()._userData._OwnInformation._brain = 1;
    store().questionlist_vec = {1, 2};
    store().SetIsMatchMatine(true); // left by an earlier robot duel
    tapText("快速开始");
    run(0.02);
    const auto request = lastSent<msg::StartMatchReq>(MessageId::StartMatchReq);
    EXPECT_EQ(request.model(), msg::GM_PVP);
    // Row and topic are separate numbers: row 1 is open, while the request and the store both
    // carry topic type 14.
    EXPECT_EQ(request.type(), 14u);
    EXPECT_EQ(store()._topicType, 14);
    EXPECT_TRUE(store().questionlist_vec.empty());
    EXPECT_FALSE(store().GetIsMatchMatine()) << "a random match is no robot's";
    EXPECT_NE(running<MatchPlayerScene>(), nullptr);
}

TEST_F(Topics, OpeningAndClosingARowKeepsTheRowsAboveInPlace) {
    ChoseTopicScene& screen = open(1);
    // Two offsets are kept, one with no row open and one with a row open. Moving the open panel
    // must hold the second, and closing it must return to the first.
    const float before = screen.table()->contentOffset().y;
    tapText("自然科学");
    const float opened = screen.table()->contentOffset().y;
    tapText("中外影视");
    EXPECT_EQ(screen.selectedRow(), 1);
    EXPECT_FLOAT_EQ(screen.table()->contentOffset().y, opened) << "moving the panel leaves the list where it is";
    tapText("中外影视");
    EXPECT_EQ(screen.selectedRow(), -1);
    EXPECT_FLOAT_EQ(screen.table()->contentOffset().y, before);
}

TEST_F(Topics, WithTheOpponentChosenATapChallengesThemAtOnce) {
    for (const int kind : {2, 4}) {
        SCOPED_TRACE(kind);
        // Without this, a second round that sent nothing would still find the first round's
        // request.
        outbox.sent.clear();
        store()._userData._OpponentInformation._accid = kind == 4 ? 10001 : 20601;
        store().SetIsMatchMatine(kind == 4);
        open(kind);
        tapText("神秘历史");
        run(0.02);
        const auto request = lastSent<msg::ChallengeReq>(MessageId::ChallengeReq);
        EXPECT_EQ(request.enemy_id(), kind == 4 ? 10001u : 20601u);
        EXPECT_EQ(request.type(), 24u);
        EXPECT_EQ(store().GetIsMatchMatine(), kind == 4) << "a rematch keeps its robot";
        EXPECT_NE(running<MatchPlayerScene>(), nullptr);
    }
}

class Result : public DuelTest {
protected:
    void SetUp() override {
        DuelTest::SetUp();
        // This topic is the key under which friendWith() files wisdom and under which the tests
        // erase and read m_mapTopicNum, so the three must change together.
        store()._topicType = 24;
        store()._userData._scoreRate = 1;
        store()._userData._PlayerZoneInfo._wisdom = 100;
    }
    OverTest& open() {
        show(OverTest::createScene());
        return *running<OverTest>();
    }
    static FriendData friendWith(std::uint32_t accid, int topicWisdom) {
        FriendData row;
        row._accid = accid;
        row._nickname = "好友" + std::to_string(accid);
        row.m_mapWisdom[24] = topicWisdom;
        return row;
    }
};

TEST_F(Result, EachOutcomeRaisesTheWisdomAndStreaksItShows) {
    struct Case {
        int outcome;
        int topicGain;
        int totalGain;
        const char* picture; ///< none for no outcome picture
    };
    // Only outcome 1 clears the losing streak and only outcome 2 the winning one; 3 and 5 leave
    // both alone. A total of 100 thus becomes 105, 101, 103 or stays 100.
    const Case cases[] = {{1, 5, 5, "Game/effect18_9.png"}, {2, 1, 1, nullptr}, {3, 3, 3, nullptr}, {5, 0, 0, nullptr}};
    const int winSlot = achieveSlot(ACHIEVE_WIN_STREAK);
    const int loseSlot = achieveSlot(ACHIEVE_LOSE_STREAK);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.outcome);
        DataManagement& data = store();
        data.GameOverResult = one.outcome;
        // With the entry gone, the number found afterwards is the gain alone. The check reads a
        // missing entry as 0, so outcome 5 passes whether or not the screen creates one.
        data.m_mapTopicNum.erase(24);
        data._userData._PlayerZoneInfo._wisdom = 100;
        // Both streaks start above zero so that a cleared slot can be told from an untouched one.
        data._userData._achieveNum[static_cast<std::size_t>(winSlot)] = 4;
        data._userData._achieveNum[static_cast<std::size_t>(loseSlot)] = 4;
        open();
        // The portrait stage of a new player earns no extra wisdom.
        EXPECT_EQ(data.m_mapTopicNum.count(24) ? data.m_mapTopicNum[24] : 0, one.topicGain);
        EXPECT_EQ(data.getUserInfo()._PlayerZoneInfo._wisdom, 100 + one.totalGain);
        EXPECT_EQ(data._userData._achieveNum[static_cast<std::size_t>(loseSlot)], one.outcome == 1 ? 0 : 4);
        EXPECT_EQ(data._userData._achieveNum[static_cast<std::size_t>(winSlot)], one.outcome == 2 ? 0 : 4);
        EXPECT_EQ(shownPicture(*scene, "Game/crown.png") != nullptr, one.outcome == 1);
        EXPECT_EQ(shown(*scene, "最终智慧值") != nullptr, one.totalGain > 0);
    }
}

TEST_F(Result, TheScoreIsSplitIntoItsGrowthBonus) {
    // The bonus is taken out by division: 2100 / 1.05 = 2000 earned, which leaves 100 for the
    // growth stage.
    store()._userData._OwnInformation._score = 2100;
    store()._userData._PlayerZoneInfo._iconId = 6; // five stages above the first: a factor of 1.05
    open();
    EXPECT_NE(shown(*scene, "2000"), nullptr);
    EXPECT_NE(shown(*scene, "100"), nullptr);
    EXPECT_NE(shown(*scene, "2100"), nullptr);
}

TEST_F(Result, TheRankingShowsTheTopThreeAndThePlayersNeighbourhood) {
    // Ranks count from 0, so rank 4 is still among the first five and needs no extra rows. With
    // nine friends the one on 5 takes index 7, the player 8 and the friend on 1 index 9; the rows
    // shown are the top three, then the player and the row just above, 0, 1, 2, 7, 8.
    struct Case {
        std::vector<int> friends; ///< topic wisdom of each friend, in friend-list order
        int ownRank;
        std::vector<int> shown; ///< rows shown when the player is placed beyond the first five
    };
    // The player's own topic wisdom is 5 (a win on a topic first played); a friend with as much ranks above.
    const Case cases[] = {
        {{}, 0, {}},
        {{50, 40, 30, 20}, 4, {}},
        {{90, 80, 70, 60, 50, 40, 30, 5, 1}, 8, {0, 1, 2, 7, 8}},
        {{90, 80, 70, 60, 50}, 5, {0, 1, 2, 4, 5}},
    };
    for (const Case& one : cases) {
        store()._userData._friendVec.clear();
        for (std::size_t k = 0; k < one.friends.size(); ++k) {
            store()._userData._friendVec.push_back(friendWith(20600 + static_cast<std::uint32_t>(k), one.friends[k]));
        }
        store().GameOverResult = 1;
        // The win must start from no topic wisdom each round. Kept from the round before, the 5
        // would grow to 10 and the player would pass the friend who has 5.
        store().m_mapTopicNum.erase(24);
        OverTest& screen = open();
        EXPECT_EQ(screen.ownRank(), one.ownRank);
        // Read this against its name: true is expected when the player is within the first five,
        // which is when no separate rows are listed.
        EXPECT_EQ(screen.isOverFive(), one.shown.empty());
        EXPECT_EQ(screen.rankRows(), one.shown);
    }
}

TEST_F(Result, TheRankingAsksForTheFriendsAsTheyStandNowAndRanksThemAgain) {
    store()._userData._friendVec = {friendWith(20601, 3)};
    store().GameOverResult = 1;
    store().m_mapTopicNum.erase(24);
    // Cleared before opening, so the friends request found below comes from the screen itself.
    outbox.sent.clear();
    OverTest& screen = open();
    EXPECT_EQ(screen.ownRank(), 0);
    EXPECT_TRUE(wasSent(MessageId::GetFriendsDataReq));
    // The friend has played the topic since the login.
    store()._userData._friendVec = {friendWith(20601, 40)};
    // Stands in for the arrival of fresh friend data. The open screen must read the list again:
    // the friend's 40 now beats the player's 5, where 3 did not.
    NotificationCentre::getInstance()->post(kNotificationFriendRanking, Value(kNotificationFriendRanking));
    run(0.05);
    EXPECT_EQ(screen.ownRank(), 1);
    EXPECT_EQ(screen.rankingRows().front()._accid, 20601u);
}

TEST_F(Result, EqualWisdomKeepsTheFriendListsOrder) {
    OverTest& screen = open();
    // setRankingRows() only hands over the rows; FrienDataShort() sorts them and finds the
    // player's place again. Among the two rows with 9, 20602 stays ahead of 20500 because it came
    // first, so the id does not break ties.
    screen.setRankingRows({friendWith(20601, 7), friendWith(20602, 9), friendWith(20603, 7), friendWith(20500, 9)});
    screen.FrienDataShort();
    std::vector<std::uint32_t> order;
    for (const FriendData& row : screen.rankingRows()) {
        order.push_back(row._accid);
    }
    EXPECT_THAT(order, ElementsAre(20602u, 20500u, 20601u, 20603u));
    EXPECT_EQ(screen.ownRank(), 1);
}

TEST_F(Result, RankNumbersShrinkAsTheyGrowLonger) {
    // The comparison is exact, so the function must yield the very float written here. Up to six
    // digits the values follow 2 / digits, as in 2 / 5 = 0.4 for 10000; a seventh digit drops it
    // to 1 / 7.
    EXPECT_EQ(OverTest::getTheScale(99), 1.0f);
    EXPECT_EQ(OverTest::getTheScale(100), 2.0f / 3.0f);
    EXPECT_EQ(OverTest::getTheScale(9999), 0.5f);
    EXPECT_EQ(OverTest::getTheScale(10000), 0.4f);
    EXPECT_EQ(OverTest::getTheScale(999999), 1.0f / 3.0f);
    EXPECT_EQ(OverTest::getTheScale(1000000), 1.0f / 7.0f);
}

TEST_F(Result, TheFollowUpsChallengeAgainOrMatchAfreshAndLeaveARobotDuelFirst) {
    struct Case {
        const char* button;
        bool robot;
        std::vector<MessageId> sent;
        int kind;
        bool robotAfter;
    };
    // Playing again keeps the opponent and picks kind 2 or 4 by the robot flag. A new opponent
    // ends the robot duel before asking for a match, and a new topic sends nothing yet.
    const Case cases[] = {
        {"再来一局", false, {MessageId::ChallengeReq}, 2, false},
        {"再来一局", true, {MessageId::ChallengeReq}, 4, true},
        {"换个对手", true, {MessageId::LeaveRobotGame, MessageId::StartMatchReq}, 1, false},
        {"换个话题", true, {}, 4, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.button);
        store().SetIsMatchMatine(one.robot);
        store()._userData._OpponentInformation._accid = one.robot ? 10002 : 20601;
        store()._matchKind = 1;
        open();
        // Opening the screen sends messages of its own, which must not count as the button's.
        outbox.sent.clear();
        tapText(one.button);
        run(0.02);
        // Task statistics and achievements may be sent in between; they are left out so that the
        // rest can be compared exactly, order included.
        std::vector<MessageId> duelMessages;
        for (const MessageId id : sentIds()) {
            if (id != MessageId::StatisticTaskInfoReq && id != MessageId::SetAchievementReq) {
                duelMessages.push_back(id);
            }
        }
        EXPECT_EQ(duelMessages, one.sent);
        EXPECT_EQ(store()._matchKind, one.kind);
        EXPECT_EQ(store().GetIsMatchMatine(), one.robotAfter);
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (one.button == std::string("再来一局")) {
            EXPECT_EQ(lastSent<msg::ChallengeReq>(MessageId::ChallengeReq).enemy_id(), one.robot ? 10002u : 20601u);
        }
    }
}

TEST_F(Result, WithoutStaminaTheFollowUpsSaySoAndTheScreenStays) {
    store()._userData._OwnInformation._brain = 0;
    open();
    for (const char* button : {"再来一局", "换个对手", "换个话题"}) {
        tapText(button);
        run(0.02);
        EXPECT_NE(running<OverTest>(), nullptr) << button;
    }
    EXPECT_FALSE(wasSent(MessageId::ChallengeReq));
    EXPECT_FALSE(wasSent(MessageId::StartMatchReq));
    EXPECT_NE(shown(*scene, "体力不足！是否前往商城购买？"), nullptr);
}

TEST_F(Result, TheGuidedFirstDuelEndsTheTutorialAndPointsAtTheBackButton) {
    store().SetIsNewbieGuide(true);
    open();
    // Opening alone ends the tutorial: the flag is already down and the record sent before any
    // tap.
    EXPECT_FALSE(store().getIsNewbieGuide());
    EXPECT_EQ(lastSent<msg::RecordGuideReq>(MessageId::RecordGuideReq).guide_type(), msg::GT_PVP);
    EXPECT_NE(shownPicture(*scene, "PublicUI/manicon/beirejiadehaiziwoman.png"), nullptr);
}

} // namespace
} // namespace mirvo::test
