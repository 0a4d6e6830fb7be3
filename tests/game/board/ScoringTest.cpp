/*
 * Pins down the score formulas of duels and road levels, and the stars and rewards of a level.
 * Rates multiply in single precision and results are cut to whole numbers, so the order of adding
 * and truncating can change a score by a point, and the expected numbers depend on it. Stars are
 * looked up in a table read from a plist, which a fake platform supplies.
 */
#include "game/board/Scoring.h"

#include "engine/FakePlatform.h"

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

/// 1.0f + 0.06f in single precision, a little below 1.06.
const float kBonusRate = 1.0f + 0.06f;

TEST(DuelScores, TenASecondAndHundredFiftyDoubledOnTheLastQuestion) {
    struct Case {
        int question;
        int seconds;
        float rate;
        int score;
    };
    // Question 6 at 10 seconds gives 150 + 100 = 250; question 7 doubles, so 15 seconds give 2 *
    // 300. At the bonus rate 300 becomes a little less than 318 and is cut to 317.
    for (const Case& c : {Case{1, 15, 1.0f, 300}, Case{6, 10, 1.0f, 250}, Case{3, 5, 1.0f, 200}, Case{2, 0, 1.0f, 150},
                          Case{7, 15, 1.0f, 600}, Case{7, 0, 1.0f, 300}, Case{1, 15, kBonusRate, 317}}) {
        EXPECT_EQ(duelAnswerScore(c.question, c.seconds, c.rate), c.score) << c.question << " at " << c.seconds;
    }
    // 150 + 12 * 10 = 270, doubled for question 7.
    EXPECT_EQ(robotAnswerScore(7, 12), 540);
    EXPECT_EQ(robotAnswerScore(3, 12), 270);
    EXPECT_EQ(robotAnswerScore(3, 0), 0) << "the robot's wrong answer";
}

TEST(RoadScores, AnswersAndSecondsLeftTruncatedInSinglePrecision) {
    EXPECT_EQ(roadAnswerPoints(kBonusRate), 317);
    EXPECT_EQ(roadScoreAfterAnswer(0, 1.0f), 300);
    // The level's own score adds before truncating, so it can run ahead of the answers' points added up.
    EXPECT_EQ(roadScoreAfterAnswer(317, kBonusRate), 635);
    // A one-question level solved with 47 seconds left at the plain rate.
    const int answered = roadScoreAfterAnswer(0, 1.0f);
    EXPECT_EQ(roadTimeBonus(47, 1.0f), 470);
    EXPECT_EQ(roadFinalScore(answered, 47, 1.0f), 770);
    EXPECT_EQ(roadFinalScore(600, 0, 1.0f), 600) << "a level that ran out of time";
    // Takes the rate out again: 634 / 1.06 is about 598.1, cut to 598.
    EXPECT_EQ(roadBaseScore(634, kBonusRate), 598);
    EXPECT_EQ(roadScoreBarTop(3), 1700);
}

TEST(Stars, TheMostWhoseThresholdTheScoreReaches) {
    testing::FakePlatform platform;
    platform.addFile("gamedata/pvepingfen.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>1</key><dict><key>1</key><integer>300</integer><key>2</key><integer>500</integer><key>3</key><integer>750</integer><key>4</key><integer>950</integer></dict>
<key>3</key><dict><key>1</key><integer>900</integer><key>2</key><integer>1050</integer><key>4</key><integer>1450</integer></dict>
</dict></plist>)");
    const ValueMap table = readStarTable();
    struct Case {
        int questions;
        int score;
        int stars;
    };
    // Three questions have no threshold for 3 stars, so 1300 stays at 2 and 1450 goes straight to
    // 4. Two questions have no entry in the table and give 0 even for 5000.
    for (const Case& c : {Case{1, 299, 0}, Case{1, 300, 1}, Case{1, 770, 3}, Case{1, 950, 4}, Case{1, 5000, 4},
                          Case{3, 600, 0}, Case{3, 1300, 2}, Case{3, 1450, 4}, Case{2, 5000, 0}}) {
        EXPECT_EQ(starsForScore(table, c.questions, c.score), c.stars) << c.questions << " questions, " << c.score;
    }
}

TEST(LevelRewards, StaminaForAFirstFourStarsAndGoldForTimeAndStars) {
    EXPECT_EQ(levelStaminaReward(3, 4), 2);
    EXPECT_EQ(levelStaminaReward(0, 4), 2);
    EXPECT_EQ(levelStaminaReward(4, 4), 0) << "a level at four stars already";
    EXPECT_EQ(levelStaminaReward(1, 3), 0);
    // The last argument raises 110 to 132, a fifth more.
    EXPECT_EQ(levelGoldReward(20, 3, 1.0f, true), 132);
    EXPECT_EQ(levelGoldReward(20, 3, 1.0f, false), 110);
    EXPECT_EQ(levelGoldReward(0, 0, 1.5f, false), 0);
}

} // namespace
} // namespace mirvo::test
