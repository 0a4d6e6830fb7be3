// The baked tables behind the login list, the daily sign-in, the announcements and the about texts, read
// through the same reader as game and server.

#include "tables/PropertyList.h"
#include "tables/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace mirvo {
namespace {

Value baked(const char* name) {
    return Value(readPropertyListFile(resolveResource(name)));
}

TEST(BakedNoticeTables, EveryDayOfTheSignInCycleGivesAKnownReward) {
    const Value days = baked("QDReward/QDreward.plist");
    ASSERT_EQ(days.asMap().size(), 28u);
    // With exactly 28 entries and each key from 1 to 28 looked up, no day can be missing and no
    // other key can be present.
    for (int day = 1; day <= 28; ++day) {
        SCOPED_TRACE(day);
        const int kind = days[std::to_string(day)]["signintype"].asInt();
        EXPECT_TRUE(kind >= 1 && kind <= 9);
        EXPECT_GT(days[std::to_string(day)]["signinnum"].asInt(), 0);
    }
}

TEST(BakedNoticeTables, EachAnnouncementHasAHeadlineAndAllTheParagraphsItCounts) {
    const Value board = baked("configure/Annoucement.plist");
    const int count = board["Announcemetnum"].asInt();
    // Ends the test on a count of 0, with which the loop would check nothing, and before a
    // negative one is cast to an unsigned size.
    ASSERT_GT(count, 0);
    // The one extra entry is the count itself: three announcements make four keys, and a fourth
    // announcement left uncounted would show here.
    EXPECT_EQ(board.asMap().size(), static_cast<std::size_t>(count) + 1);
    for (int number = 1; number <= count; ++number) {
        SCOPED_TRACE(number);
        const Value& entry = board[std::to_string(number)];
        EXPECT_FALSE(entry["time"].asString().empty());
        const int paragraphs = entry["messagenum"].asInt();
        EXPECT_GT(paragraphs, 0);
        for (int paragraph = 1; paragraph <= paragraphs; ++paragraph) {
            EXPECT_FALSE(entry["message" + std::to_string(paragraph)].asString().empty()) << paragraph;
        }
    }
}

TEST(BakedNoticeTables, TheAboutTextsAreAllThereAndNameThisVersion) {
    const Value about = baked("data/gamedata.plist")["gamedata"];
    for (const char* key : {"anthor", "qqnum", "qq", "versions", "statement"}) {
        EXPECT_FALSE(about[key].asString().empty()) << key;
    }
    // The version may stand anywhere in the text. It comes from the build, so raising it without
    // baking the text anew fails here.
    EXPECT_NE(about["versions"].asString().find(MIRVO_VERSION), std::string::npos) << about["versions"].asString();
}

TEST(BakedNoticeTables, ThePackagedLoginListCountsItsEntries) {
    const Value list = baked("configure/LoginInfo.plist");
    // Checked first, so that a missing count is reported as such and not as a wrong size.
    ASSERT_TRUE(list.asMap().count("num"));
    // As with the announcements, the count is an entry too and makes the one extra.
    EXPECT_EQ(list.asMap().size(), static_cast<std::size_t>(list["num"].asInt()) + 1);
}

} // namespace
} // namespace mirvo
