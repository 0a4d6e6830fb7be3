// The announcement board and the daily sign-in board that follows it.

#include "engine/FileUtils.h"
#include "engine/KeyInput.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/menu/MenuFixture.h"
#include "game/screens/menu/SignInLayer.h"
#include "game/screens/menu/newAnnouncementLayer.h"
#include "tables/PropertyList.h"

namespace mirvo::test {
namespace {

class Notices : public MenuTest {
protected:
    // Writes rewards for the 28 days of the cycle before a board is opened. Types run through 1 to
    // 9: day 1 gets 2, day 8 gets 9, day 9 gets 1. The counts, 101 to 128, differ from day to day.
    void SetUp() override {
        MenuTest::SetUp();
        ValueMap days;
        for (int day = 1; day <= 28; ++day) {
            days[std::to_string(day)] = ValueMap{{"signintype", day % 9 + 1}, {"signinnum", 100 + day}};
        }
        platform.addFile(SignInLayer::kRewardFile, formatPropertyList(Value(days)));
    }

    // Sets what the sign-in board starts from, so call it before opening one. While a sign-in
    // waits, the number of days already includes today.
    void signIn(bool waiting, int days) {
        Settings::getInstance()->setBool(keys::kSignInIsOk, waiting);
        Settings::getInstance()->setInt(keys::kSignInNum, days);
    }
    // The scene owns the board once this returns; the reference must not be used after the board
    // is closed or removed.
    SignInLayer& openSignIn() {
        auto board = SignInLayer::create();
        scene->addChild(board);
        run(0.05);
        return *board;
    }
    /// Writes the announcement file where the login screen keeps it.
    void announce(const ValueMap& file) {
        const auto path = platform.writable / "Annoucement.plist";
        // A fatal assertion in a helper leaves only the helper: the test goes on, but without the
        // address being stored.
        ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(file, path.string()));
        DataManagement::setXmlString(keys::kAnnouncementAddress, path.string());
    }
    newAnnouncementLayer& openBoard() {
        auto board = newAnnouncementLayer::create();
        scene->addChild(board);
        run(0.05);
        return *board;
    }
    // Counts a day only if its stamp shows and its item is disabled as well. The board must have
    // its days built, since the items are used without a null check.
    static int stampedDays(const SignInLayer& board) {
        int stamped = 0;
        for (int day = 1; day <= SignInLayer::kDays; ++day) {
            stamped += board.stamp(day)->isVisible() && !board.dayItem(day)->isEnabled();
        }
        return stamped;
    }
};

TEST_F(Notices, TheSignInBoardStampsTheDaysCollectedAndHighlightsToday) {
    struct Case {
        bool waiting;
        int days;
        int stamped;
        int today; ///< 0 when nothing waits
        const char* button;
    };
    // While a sign-in waits, today is counted but not yet stamped: 28 days give 27 stamps and day
    // 28 highlighted. With none waiting, 5 days give 5 stamps and no highlight.
    const Case cases[] = {
        {true, 1, 0, 1, "领取奖励"},
        {true, 28, 27, 28, "领取奖励"},
        {false, 5, 5, 0, "关 闭"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        signIn(c.waiting, c.days);
        SignInLayer& board = openSignIn();
        EXPECT_EQ(stampedDays(board), c.stamped);
        int highlighted = 0;
        for (int day = 1; day <= SignInLayer::kDays; ++day) {
            auto* item = dynamic_cast<MenuItemSprite*>(board.dayItem(day));
            // Today is recognised by the picture on its tile, which differs from that of the other
            // days.
            if (item->normalImage()->shownPicture() == "QDReward/jinriqiandao.png") {
                highlighted = day;
            }
        }
        EXPECT_EQ(highlighted, c.today);
        EXPECT_TRUE(showsText(c.button));
        // The next case searches the whole scene for its button, and a board left here could
        // answer for it.
        board.removeFromParent();
        run(0.05);
    }
}

TEST_F(Notices, EveryDaysRewardStandsAboveItsCount) {
    // The pictures at the sizes the art is baked at: a day's tile, the rewards' icons, a card in its frame.
    platform.addPicture("QDReward/jinriqiandao.png", 190, 165);
    // Sizes have to be registered before the board is opened, because the boxes compared below
    // follow from them.
    platform.addPicture("QDReward/weiqiandao.png", 190, 165);
    for (const char* icon :
         {"PublicUI/pu_s_gold.png", "PublicUI/tili.png", "PublicUI/pu_s_zuanshi.png", "PublicUI/duihuan.png"}) {
        platform.addPicture(icon, 84, 84);
    }
    for (const char* card : {"Store/daoshi01.png", "Store/daoshi02.png", "Store/daoshi03.png", "Store/daoshi04.png"}) {
        platform.addPicture(card, 150, 150);
    }
    platform.addPicture("PublicUI/p_headframe.png", 170, 170);
    platform.addPicture("PublicUI/vip.png", 120, 120);
    signIn(true, 1);
    SignInLayer& board = openSignIn();
    for (int day = 1; day <= SignInLayer::kDays; ++day) {
        SCOPED_TRACE(day);
        const Node& item = *board.dayItem(day);
        const Label* count = nullptr;
        for (const Handle<Node>& child : item.children()) {
            // Labels without text are passed over; the one that has text is the day's count.
            if (const auto* label = dynamic_cast<const Label*>(child.get()); label && !label->text().empty()) {
                count = label;
            }
        }
        ASSERT_NE(count, nullptr);
        const float countTop = count->sceneBoundingBox().maxY();
        // y grows upwards, so a picture stands above the count when its lower edge is no lower
        // than the count's upper edge; touching is allowed. Searching for the prefix from position
        // 0 backwards is a test for how the name starts.
        for (const Handle<Node>& child : item.children()) {
            const auto* picture = dynamic_cast<const Sprite*>(child.get());
            // The day's own tiles and its stamp lie under everything; the reward's pictures stand on the tile.
            if (picture && picture != board.stamp(day) && picture->isVisible() &&
                picture->shownPicture().rfind("QDReward/", 0) != 0) {
                EXPECT_GE(picture->sceneBoundingBox().minY(), countTop) << picture->shownPicture();
            }
        }
    }
}

TEST_F(Notices, ACountOutsideTheCycleLeavesOnlyTheWayOut) {
    // The cycle runs from 1 to 28, so these are the values just outside either end and a negative
    // one.
    for (const int days : {0, 29, -3}) {
        SCOPED_TRACE(days);
        signIn(true, days);
        SignInLayer& board = openSignIn();
        EXPECT_EQ(board.dayItem(1), nullptr);
        EXPECT_TRUE(showsText("关 闭"));
        EXPECT_FALSE(showsText("领取奖励"));
        tapText("关 闭");
        run(0.05);
        // The fallback is true, so this passes only if closing really stored false; a missing key
        // would fail.
        EXPECT_FALSE(Settings::getInstance()->getBool(keys::kSignInIsOk, true));
    }
}

TEST_F(Notices, CollectingStampsTodayShowsItsRewardAndClosingEndsTheWait) {
    signIn(true, 3);
    SignInLayer& board = openSignIn();
    tapText("领取奖励");
    run(0.1);
    // Two days were stamped when the board opened, as today was the third; collecting adds
    // today's.
    EXPECT_EQ(stampedDays(board), 3);
    EXPECT_TRUE(showsText("恭喜您获得"));
    EXPECT_FALSE(showsText("领取奖励"));
    // Nothing is sent: the server gave the reward when it counted the day.
    EXPECT_TRUE(outbox.sent.empty());
    // Collecting does not end the wait. The flag stays set until the board itself is closed, which
    // the last checks of this test show.
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kSignInIsOk, false));
    // The reward popup has to go first; the board's own button is tapped after it.
    tapText("确定");
    tapText("关 闭");
    run(0.05);
    EXPECT_FALSE(Settings::getInstance()->getBool(keys::kSignInIsOk, true));
    EXPECT_FALSE(showsText("关 闭"));
}

TEST_F(Notices, TheBoardStopsAtTheLastAnnouncementAndParagraphTheFileHolds) {
    // Counts that run far past what the file holds, as a broken download may have them.
    announce({{"Announcemetnum", 1000000},
              {"1", ValueMap{{"time", "第一条"}, {"messagenum", 1000000}, {"message1", "甲"}, {"message2", "乙"}}},
              {"3", ValueMap{{"time", "第三条"}, {"messagenum", 1}, {"message1", "丙"}}}});
    openBoard();
    EXPECT_TRUE(showsText("第一条"));
    // Entry 2 is absent, so a gap must not end the reading: the third is still shown.
    EXPECT_TRUE(showsText("第三条"));
    for (const char* paragraph : {"甲", "乙", "丙"}) {
        // Exactly one of each: the huge counts must neither repeat a paragraph nor drop one.
        EXPECT_EQ(countShown(paragraph), 1) << paragraph;
    }
    // The loading ring goes once the file has been read.
    EXPECT_EQ(shownPicture(*scene, "PublicUI/loading/loadingring.png"), nullptr);
}

TEST_F(Notices, WithoutAFileTheRingTurnsOnAndTheButtonStillCloses) {
    DataManagement::setXmlString(keys::kAnnouncementAddress, (platform.writable / "nothing.plist").string());
    // No sign-in waits, so closing the announcements must not bring up the other board.
    signIn(false, 2);
    openBoard();
    EXPECT_NE(shownPicture(*scene, "PublicUI/loading/loadingring.png"), nullptr);
    tapText(newAnnouncementLayer::kGotItCaption);
    run(0.05);
    EXPECT_FALSE(showsText(newAnnouncementLayer::kGotItCaption));
    EXPECT_FALSE(showsText("关 闭")) << "no sign-in waits";
}

TEST_F(Notices, ADragMovesTheTextOnlyWithinItsLength) {
    ValueMap longOne{{"time", "很长的公告"}, {"messagenum", 30}};
    for (int k = 1; k <= 30; ++k) {
        longOne["message" + std::to_string(k)] = "这一段话占一整行，用来把公告撑得比窗口更长。";
    }
    announce({{"Announcemetnum", 1}, {"1", longOne}});
    newAnnouncementLayer& board = openBoard();
    // If the text fitted the window, both ends of its travel would be 0 and the checks below would
    // prove nothing.
    ASSERT_GT(board.upperBound(), 0);
    // Forty drags of 800 each push the text 32000 upwards in total, to run well into the upper
    // limit.
    for (int k = 0; k < 40; ++k) {
        director().handleTouch(TouchPhase::Began, 0, {540, 600});
        director().handleTouch(TouchPhase::Moved, 0, {540, 1400});
        run(1.0 / 60);
        director().handleTouch(TouchPhase::Ended, 0, {540, 1400});
    }
    // Gives the text six seconds to come to rest, so that its final position is compared and not
    // one it passes through.
    run(6);
    EXPECT_FLOAT_EQ(board.scrollPosition(), board.upperBound());
    // A drag down goes back to the top, and no further.
    director().handleTouch(TouchPhase::Began, 0, {540, 1400});
    for (int k = 0; k < 40; ++k) {
        // One long drag this time: y falls by 60 a frame, from 1400 to -940, so the finger ends up
        // below the screen.
        director().handleTouch(TouchPhase::Moved, 0, {540, 1400.0f - 60 * static_cast<float>(k)});
        run(1.0 / 60);
    }
    director().handleTouch(TouchPhase::Ended, 0, {540, 600});
    run(6);
    EXPECT_FLOAT_EQ(board.scrollPosition(), 0);
}

TEST_F(Notices, ClosingTheAnnouncementsOpensTheSignInWhileOneWaits) {
    // The file exists but lists no announcements; the way to the sign-in must work all the same.
    announce({{"Announcemetnum", 0}});
    signIn(true, 4);
    openBoard();
    tapText(newAnnouncementLayer::kGotItCaption);
    run(0.05);
    EXPECT_TRUE(showsText("领取奖励"));
    // Calling back() on an empty list is undefined, so the test stops here if the scene has no
    // children.
    ASSERT_FALSE(scene->children().empty());
    // The sign-in board is a child of the scene, not of the announcements, and so outlives their
    // closing.
    EXPECT_EQ(scene->children().back()->localZ(), newAnnouncementLayer::kSignInZ);
}

TEST_F(Notices, EnterCollectsAndEscapeClosesTheRewardThenTheBoard) {
    signIn(true, 3);
    SignInLayer& board = openSignIn();
    ASSERT_TRUE(keys::pressButton(ButtonRole::Main));
    run(0.1);
    EXPECT_EQ(stampedDays(board), 3);
    ASSERT_TRUE(showsText("恭喜您获得"));
    // One press closes one layer: the first Back takes away the reward and leaves the board, the
    // second closes the board and ends the wait. The frames run in between let the reward go
    // before the next press.
    ASSERT_TRUE(keys::pressButton(ButtonRole::Back));
    run(0.05);
    EXPECT_FALSE(showsText("恭喜您获得"));
    ASSERT_TRUE(showsText("关 闭"));
    ASSERT_TRUE(keys::pressButton(ButtonRole::Back));
    run(0.05);
    EXPECT_FALSE(showsText("关 闭"));
    EXPECT_FALSE(Settings::getInstance()->getBool(keys::kSignInIsOk, true));
}

} // namespace
} // namespace mirvo::test
