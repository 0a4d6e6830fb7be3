/*
 * Drives the play screen's clock, answer streak, start banner, name plates and mentor buttons one
 * at a time. A test adds the object to the fixture's scene, moves simulated time on with run(),
 * and reads back the widget or the shared store. The clock writes its time to store()._userData as
 * well as to its digits, and several tests compare the two because they may differ on purpose.
 * What the widgets decide from, such as game mode, titles, gold and cards, has to be in the store
 * before the call that reads it.
 */
#include "game/board/BoardTypes.h"
#include "game/board/ModeManage.h"
#include "game/kit/EffectManager.h"
#include "game/kit/KitFixture.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/StateBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirvo::test {
namespace {

class PlayParts : public KitTest {
protected:
    // The board goes before the base fixture is taken down. Asking for the existing instance gives
    // null when a test made no board, and then there is nothing to destroy.
    void TearDown() override {
        if (ModeManage* board = ModeManage::existingInstance()) {
            board->destoryModeManage();
        }
        KitTest::TearDown();
    }

    // The reference outlives the temporary handle passed in because the scene now holds the clock
    // as its child.
    GameTimer& addClock(const Handle<GameTimer>& timer) {
        scene->addChild(timer);
        return *timer;
    }
    static const UserData& user() { return store()._userData; }
};

TEST_F(PlayParts, ACountdownShowsEachSecondWholeTurnsRedAtThreeAndRestsOnZero) {
    GameTimer& clock = addClock(GameTimer::createTimer(15));
    EXPECT_EQ(store().getGameTimeNode(), &clock);
    run(0.95);
    EXPECT_EQ(clock.digits().text(), "15") << "the first number lasts a whole second";
    // 0.95 + 10.2 = 11.15 seconds have passed, so 15 - 11 = 4 shows, still white. One second more
    // gives 3, the first red number.
    run(10.2);
    EXPECT_EQ(clock.digits().text(), "4");
    EXPECT_EQ(clock.digits().color(), (Color3B{255, 255, 255}));
    run(1.0);
    EXPECT_EQ(clock.digits().text(), "3");
    EXPECT_EQ(clock.digits().color(), (Color3B{255, 0, 0}));
    // Now 16.15 seconds in, past the 15. The digits and the published time rest on 0 while
    // seconds() stands at -1, so a finished clock can be told from one that has just reached zero.
    run(4.0);
    EXPECT_EQ(clock.digits().text(), "0");
    EXPECT_EQ(user()._time, 0);
    EXPECT_EQ(clock.seconds(), -1);
    run(2.0);
    EXPECT_EQ(user()._time, 0) << "a clock that ran out stays silent";

    // A new question's time brings it back, after a hidden clock held still.
    clock.SetVisible(false);
    // Hiding the clock does two things at once: it pauses it and puts the full 15 back into the
    // store. The three seconds that follow must therefore change nothing.
    EXPECT_TRUE(clock.isPaused());
    EXPECT_EQ(user()._time, 15);
    run(3.0);
    EXPECT_EQ(user()._time, 15);
    clock.SetVisible(true);
    run(1.05);
    EXPECT_EQ(clock.digits().text(), "14");
}

TEST_F(PlayParts, ANewQuestionsSecondsShowWhileSomethingHoldsTheClock) {
    GameTimer& clock = addClock(GameTimer::createTimer(15));
    run(16.5);
    ASSERT_EQ(clock.digits().text(), "0");
    // The next question, held at once by a tutorial's hints before its first second.
    clock.SetVisible(false);
    clock.SetVisible(true);
    clock.ResetTime(15);
    // GamePase(true) holds the clock and GamePase(false) lets it go on. ResetTime() comes first,
    // so the new 15 has to reach the digits, in white again, although no second is counted.
    clock.GamePase(true);
    run(3.0);
    EXPECT_EQ(clock.digits().text(), "15");
    EXPECT_EQ(clock.digits().color(), (Color3B{255, 255, 255}));
    clock.GamePase(false);
    // The three held seconds count for nothing: 0.9 after the release still shows 15, and 0.9 +
    // 0.2 = 1.1 shows 14.
    run(0.9);
    EXPECT_EQ(clock.digits().text(), "15") << "the held second is a whole one";
    run(0.2);
    EXPECT_EQ(clock.digits().text(), "14");
}

TEST_F(PlayParts, AHeldClockWritesNothingAndKeepsTheRestOfItsSecond) {
    GameTimer& clock = addClock(GameTimer::createTimer(80));
    run(2.4);
    clock.StopTime();
    // A copy on purpose: user() returns a reference to the live store, which would be compared
    // with itself.
    const UserData before = user();
    run(5.0);
    EXPECT_EQ(user()._time, before._time);
    EXPECT_EQ(user()._timeHundredths, before._timeHundredths);
    EXPECT_EQ(user()._timeSeconds, before._timeSeconds);
    clock.GamePase(false);
    // The clock stopped 0.4 into its third second. 2.4 + 0.65 = 3.05 seconds counted gives 80 - 3
    // = 77; had the 0.4 been dropped at the stop, 78 would still stand here.
    run(0.65);
    EXPECT_EQ(user()._time, 77) << "the part of the second left when it stopped";
}

TEST_F(PlayParts, ACountUpPublishesHundredthsAndShrinksItsDigitsPastThreeAndFourFigures) {
    GameTimer& clock = addClock(GameTimer::createTimerUp(0));
    run(0.5);
    EXPECT_NEAR(user()._timeHundredths, 50, 2);
    EXPECT_EQ(user()._time, 0);
    // 0.5 + 99.6 = 100.1 seconds, so 100 is published, and its third figure brings the digits down
    // to a scale of 0.75.
    run(99.6);
    EXPECT_EQ(user()._time, 100);
    EXPECT_FLOAT_EQ(clock.digits().scale(), 0.75f);
    EXPECT_EQ(clock.digits().color(), (Color3B{255, 255, 255}));
}

TEST_F(PlayParts, TheTimeToPointsRunCountsTheDigitsDownToZeroAndStops) {
    GameTimer& clock = addClock(GameTimer::createTimer(80));
    // With the clock stopped first, nothing but CutTime() can move the digits. They are still on
    // their way after 0.1 seconds and at 0 by 0.3.
    clock.StopTime();
    clock.CutTime(12);
    run(0.1);
    EXPECT_NE(clock.digits().text(), "0");
    run(0.2);
    EXPECT_EQ(clock.digits().text(), "0");
    EXPECT_EQ(user()._time, 80) << "only the digits run down";
}

TEST_F(PlayParts, TheNewestClockIsTheRegisteredOneUntilItGoes) {
    // Neither clock joins the scene, so each handle is the sole owner and reset() destroys its
    // clock. When the newer one goes, the store does not fall back to the older, which is still
    // alive.
    auto first = GameTimer::createTimer(15);
    auto second = GameTimer::createTimer(80);
    EXPECT_EQ(store().getGameTimeNode(), second.get());
    second.reset();
    EXPECT_EQ(store().getGameTimeNode(), nullptr);
    first.reset();
    EXPECT_EQ(store().getGameTimeNode(), nullptr);
}

TEST_F(PlayParts, CombosCountConsecutiveRightAnswersFromTheSecond) {
    auto box = StateBox::create();
    scene->addChild(box);
    // A wrong answer sets the count to 0, so the next right one starts again at 1.
    const bool answers[] = {true, true, false, true, true, true};
    std::vector<int> counts;
    for (const bool right : answers) {
        box->SetAnswerIsRight(right);
        counts.push_back(box->comboCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1, 2, 3}));
}

TEST_F(PlayParts, TheStartBannerHandsOverOnItsTimeEvenWithoutItsFlash) {
    // No effect atlas is loaded here, so the flash's animation cannot be made: the banner still ends on its time.
    ASSERT_EQ(EffectManager::getInstance()->getAnimate(26), nullptr);
    for (const EnumGameTpye mode : {GAME_PVE, GAME_FD}) {
        SCOPED_TRACE(static_cast<int>(mode));
        store().SetGameMode(mode);
        auto box = StateBox::create();
        scene->addChild(box);
        box->AddWaveNumLabel(1, false);
        run(0.3);
        // Searches the box afresh at each call, so the same check serves while the plate stands
        // and after it has gone, 0.9 seconds in.
        const auto banner = [&box] {
            bool shown = false;
            box->walkInDrawingOrder(
                [&shown](Node& node) { shown = shown || node.shownPicture() == "CrosswordMode/start.png"; });
            return shown;
        };
        EXPECT_TRUE(banner()) << "the start plate shows";
        run(0.6);
        EXPECT_FALSE(banner()) << "the banner handed over";
        box->removeFromParent();
    }
}

TEST_F(PlayParts, NamesAndTitlesAreCutAtACharactersEnd) {
    // Lengths are in bytes of UTF-8, where these Chinese characters take three each. A text of up
    // to `whole` bytes stays as it is; a longer one keeps at most `kept` bytes, moved back to a
    // character's end, and then gets the suffix. With 15 and 12, six characters (18 bytes) become
    // four and the suffix.
    struct Case {
        const char* text;
        const char* suffix;
        const char* shown;
        std::size_t whole = 9;
        std::size_t kept = 9;
    };
    const Case cases[] = {
        {"abcdefghi", "...", "abcdefghi"},     // 9 bytes: whole
        {"abcdefghij", "...", "abcdefghi..."}, // 10 bytes: the first 9
        {"初出茅", ".", "初出茅"},             // three characters, 9 bytes
        {"初出茅庐", ".", "初出茅."},          // four: the first three
        {"ab初出茅庐", "...", "ab初出..."},    // a cut at byte 9 would split 茅
        {"", ".", ""},
        // The panels' names: five characters whole, a longer one cut to four.
        {"小明同学", "...", "小明同学", 15, 12},
        {"别人家的孩", "...", "别人家的孩", 15, 12},
        {"别人家的孩子", "...", "别人家的...", 15, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUI::shortened(c.text, c.suffix, c.whole, c.kept), c.shown) << c.text;
    }
}

/// The labels under `node` that show `text`.
void collectLabels(const Node& node, const std::string& text, std::vector<const Label*>& found) {
    // Looks at the children and downwards, not at `node` itself. The pointers found are plain
    // ones, good as long as the tree keeps those labels.
    for (const auto& child : node.children()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get()); label && label->text() == text) {
            found.push_back(label);
        }
        collectLabels(*child, text, found);
    }
}

TEST_F(PlayParts, BothNamePlatesShowTheWholeTitleWithinThePlate) {
    store().SetGameMode(GAME_PVP);
    store()._userData._PlayerZoneInfo._title = 0;
    constexpr int kLongestTitle = 37;
    store()._userData._OpponentInformation._title = kLongestTitle;
    auto hud = GameUI::create();
    scene->addChild(hud);
    for (const std::string title : {"初出茅庐", "我要去世界各地看电影"}) {
        std::vector<const Label*> shown;
        collectLabels(*hud, title, shown);
        // A shortened title would not match the whole text and give no label, so this stops the
        // test before shown[0] is read.
        ASSERT_EQ(shown.size(), 1u) << title;
        const Node* plate = shown[0]->parent();
        EXPECT_LE(shown[0]->contentSize().width, plate->contentSize().width) << title;
    }
}

TEST_F(PlayParts, AMentorButtonWithoutACardIsUsableOnlyWhenThePlayerCanPay) {
    store().SetGameMode(GAME_PVP);
    auto hud = GameUI::create();
    scene->addChild(hud);
    hud->Daoshi(0);
    OwnInformation& own = store()._userData._OwnInformation;
    struct Case {
        int button;
        int gold;
        int diamonds;
        bool usable;
        const char* badge;
    };
    // Both sides of each price: 800 gold for buttons 1 and 2, 12 diamonds for 3 and 4. The last
    // case has plenty of gold but 11 diamonds, as one currency does not stand in for the other.
    const Case cases[] = {
        {1, 800, 0, true, "800"}, {1, 799, 0, false, "800"}, {2, 800, 0, true, "800"},
        {3, 0, 12, true, "12"},   {3, 0, 11, false, "12"},   {4, 5000, 11, false, "12"},
    };
    for (const Case& c : cases) {
        own._gold = c.gold;
        own._diamond = c.diamonds;
        hud->CanBeUseDaoshi(c.button, true);
        EXPECT_EQ(hud->isMentorEnabled(c.button), c.usable) << "button " << c.button << " gold " << c.gold;
        EXPECT_EQ(hud->mentorBadge(c.button), c.badge);
    }

    // A card makes the skill free; spending the last one shows the price again.
    own._gold = 0;
    // With no gold left, only the card can make the button usable. The badge then shows the number
    // of cards instead of the price.
    store().m_mapItemNum[kItemBelko] = 1;
    hud->CanBeUseDaoshi1(true);
    EXPECT_TRUE(hud->isMentorEnabled(1));
    EXPECT_EQ(hud->mentorBadge(1), "/1");
    EXPECT_EQ(hud->mentorBadgeIcon(1), "CrosswordMode/mianfei.png");
    store().m_mapItemNum[kItemBelko] = 0;
    // The button learns of the spent card through this notification, not through a direct call.
    // With 0 gold the price of 800 is back and out of reach.
    NotificationCentre::getInstance()->post("UpdateDaoshi_1");
    EXPECT_EQ(hud->mentorBadge(1), "800");
    EXPECT_FALSE(hud->isMentorEnabled(1));
}

} // namespace
} // namespace mirvo::test
