/*
 * Checks the functions that turn plain numbers into what the social screens show: mail ages,
 * remaining VIP time, growth road and win rate texts, share percentages and digit scales. The
 * calls need no session or fixture, so each test only passes values in and compares what comes
 * back. The chosen inputs sit mostly on either side of a limit, where a change of rounding or of a
 * comparison shows first.
 */
#include "game/screens/social/SocialTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace mirvo::test {
namespace {

/// Noon of a date in the local time zone, as the server's clock would read it.
int localNoon(int year, int month, int day) {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, hence the two subtractions.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 could move noon by an hour.
    date.tm_isdst = -1;
    return static_cast<int>(std::mktime(&date));
}

TEST(SocialTexts, AMailsAgeCountsCalendarDaysAcrossTheEndOfAMonth) {
    const int now = localNoon(2024, 3, 1);
    EXPECT_EQ(MailTime(now - 11 * 3600, now), "今天");
    // 23:00 on 29 February is only 13 hours before now, yet it reads as one day because a midnight
    // lies between. The line above is 01:00 on the same day and stays "today".
    EXPECT_EQ(MailTime(localNoon(2024, 2, 29) + 11 * 3600, now), "1天前");
    EXPECT_EQ(MailTime(localNoon(2024, 2, 24), now), "6天前");
    // A current time of 0 gives the text for unknown instead of an age.
    EXPECT_EQ(MailTime(localNoon(2024, 2, 24), 0), "未知");
}

TEST(SocialTexts, TheVipTimeLeftReadsInDaysAndHoursOrInRoundedHours) {
    // Below a day the hours round up, but only from 30 seconds past the full hour: 3629 is 1 hour
    // and 3630 is 2. In the same way 82830, 23 hours and 30 seconds, becomes 24 hours and is
    // written as 1 day. From 86400 on the hours are written too, even 0, until 99 days drops them.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {1800, "1小时"},
        {3629, "1小时"},
        {3630, "2小时"},
        {82829, "23小时"},
        {82830, "1天"},
        {86399, "1天"},
        {86400, "1天0时"},
        {98 * 86400 + 7200, "98天2时"},
        {99 * 86400 + 7200, "99天"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vipTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(SocialTexts, CardsReadTheGrowthRoadAndTheWinRate) {
    EXPECT_EQ(growthRoadText(0), "还未闯");
    // The last digits are the level and the ten thousands choose the name: 30005 is level 5 of
    // group 3.
    EXPECT_EQ(growthRoadText(30005), "金星附中5");
    EXPECT_EQ(growthRoadText(90008), "大宇宙学院8");
    EXPECT_EQ(winRateText(0, 0), "0");
    EXPECT_EQ(winRateText(1, 3), "33");
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and reads 66. Zero games must give "0"
    // without dividing.
    EXPECT_EQ(winRateText(2, 3), "66");
    EXPECT_EQ(winRateText(3, 3), "100");
    EXPECT_EQ(winRateText(280, 300), "93");
}

TEST(SocialTexts, ShareNumbersAndRankScalesFollowTheirTables) {
    EXPECT_EQ(nationalShareNumber(9'999, 101), 99);
    EXPECT_EQ(nationalShareNumber(10'000, 101), 99);
    // Outside a short list the rank is measured against a million: 100 - 500000 / 10000 = 50.
    EXPECT_EQ(nationalShareNumber(500'000, 101), 50);
    EXPECT_EQ(nationalShareNumber(1'000'000, 101), 0);
    EXPECT_EQ(nationalShareNumber(1'000'001, 101), 1);
    EXPECT_EQ(nationalShareNumber(42, 100), 99) << "a full list says nothing of the players below it";
    EXPECT_EQ(nationalShareNumber(420'000, 12), 58) << "a player below a short list is not counted in it";
    // A short list holds every player: the last of 31 surpasses nobody, the first most.
    EXPECT_EQ(nationalShareNumber(31, 31), 0);
    // Within a short list the share is the players below over all players, cut down: 30 / 31 gives
    // 96, and rank 16 gives 15 / 31, so 48.
    EXPECT_EQ(nationalShareNumber(1, 31), 96);
    EXPECT_EQ(nationalShareNumber(16, 31), 48);
    EXPECT_EQ(nationalShareNumber(1, 1), 0);
    EXPECT_EQ(streakShareNumber(5, 7), 93);
    EXPECT_EQ(streakShareNumber(12, 20), 98);
    EXPECT_EQ(streakShareNumber(7, 7), 99);
    EXPECT_FLOAT_EQ(rankDigitScale(99), 1.0f);
    // The scale is 2 over the number of digits, so 2/3, 2/4 and 2/6 here, but seven digits take
    // 1/7 and not 2/7.
    EXPECT_FLOAT_EQ(rankDigitScale(100), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(rankDigitScale(999), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(rankDigitScale(1'000), 0.5f);
    EXPECT_FLOAT_EQ(rankDigitScale(999'999), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(rankDigitScale(1'000'000), 1.0f / 7.0f);
}

} // namespace
} // namespace mirvo::test
