/*
 * Checks the bar that shows stamina, diamonds, gold and tickets above a screen. The bar reads the
 * store when it is built and afterwards only on a notification, so the tests change the store,
 * post the matching name and then run frames. Tickets refresh at once, while the other counts wait
 * a tenth of a second and read the store when that time is over. A separate tick writes the
 * stamina countdown while stamina is below 15, and taps on the bar go to the shop or to a remark
 * through the recorded routes.
 */
#include "game/kit/MoneyBar.h"

#include "engine/NotificationCentre.h"
#include "game/kit/KitFixture.h"

#include <map>

namespace mirvo::test {
namespace {

class Currencies : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        platform.addPicture("PublicUI/moneykuang.png", 236, 72);
        platform.addPicture("PublicUI/moneykuangbig.png", 260, 76);
        // Stamina 14 is one below the bound of 15, so a bar built from these counts starts with
        // its countdown visible.
        counts(14, 60, 2400, 8);
        screen = Layer::create();
        scene->addChild(screen);
    }
    // Writes the store without a notification, so bars already on screen keep their old numbers
    // until a push.
    void counts(std::int64_t stamina, std::int64_t diamonds, std::int64_t gold, std::int64_t tickets) {
        OwnInformation& own = store()._userData._OwnInformation;
        own._brain = stamina;
        own._diamond = diamonds;
        own._gold = gold;
        own._ticket = tickets;
    }
    // The bar goes on the layer and not directly on the scene, because the shop page is added to
    // the bar's parent. The layer owns the bar behind the returned reference.
    MoneyBar& barOnScreen(bool larger = false) {
        auto bar = larger ? MoneyBar::MainMenuMoneyBar() : MoneyBar::create();
        bar->setPosition(0, 0.86f * 1920);
        screen->addChild(bar, 5);
        return *bar;
    }
    static void push(const char* name) { NotificationCentre::getInstance()->post(name); }

    Handle<Layer> screen;
};

TEST_F(Currencies, ShowTheFourCountsInFramesAcrossTheScreen) {
    MoneyBar& bar = barOnScreen();
    EXPECT_EQ(bar.staminaLabel()->text(), "14");
    EXPECT_EQ(bar.diamondLabel()->text(), "60");
    EXPECT_EQ(bar.goldLabel()->text(), "2400");
    EXPECT_EQ(bar.ticketLabel()->text(), "8");
    std::vector<float> xs;
    for (const auto& child : bar.children()) {
        if (child->shownPicture() == "PublicUI/moneykuang.png") {
            xs.push_back(child->position().x);
        }
    }
    ASSERT_EQ(xs.size(), 4u);
    // The outer frames mirror each other: 172.8 and 907.2 add up to 1080.
    EXPECT_FLOAT_EQ(xs[0], 172.8f);
    EXPECT_FLOAT_EQ(xs[3], 907.2f);
    // Anchored at its right edge, a count grows to the left as digits are added. Its height 36 is
    // half of the 72 high frame.
    EXPECT_EQ(bar.goldLabel()->anchorPoint(), (Vec2{1, 0.5f}));
    EXPECT_EQ(bar.goldLabel()->position(), (Vec2{220, 36}));

    MoneyBar& larger = barOnScreen(true);
    xs.clear();
    for (const auto& child : larger.children()) {
        if (child->shownPicture() == "PublicUI/moneykuangbig.png") {
            xs.push_back(child->position().x);
        }
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 139.86f, 0.01f);
    EXPECT_NEAR(xs[3], 940.46f, 0.01f);
}

// The cap is 99999, which itself is still shown plainly, and 100000 becomes "99999+". The cap
// applies only while building: a refresh writes the full number.
TEST_F(Currencies, CountsAboveTheCapShowAPlusWhenBuiltAndInFullAfterAPush) {
    counts(100000, 99999, 100000, 100000);
    for (const bool larger : {false, true}) {
        MoneyBar& bar = barOnScreen(larger);
        EXPECT_EQ(bar.staminaLabel()->text(), "99999+");
        EXPECT_EQ(bar.diamondLabel()->text(), "99999");
        EXPECT_EQ(bar.goldLabel()->text(), "99999+");
        EXPECT_EQ(bar.ticketLabel()->text(), "99999+");
    }
    push(kUpdateGold);
    // Slightly more than the tenth of a second that the refresh waits. run() rounds to whole
    // frames, here 7.
    run(0.12);
    // The first child is the smaller bar, which was built before the larger one.
    EXPECT_EQ(dynamic_cast<MoneyBar&>(*screen->children()[0]).goldLabel()->text(), "100000");

    // Totals past a signed 32-bit count are still shown as they are.
    counts(15, 2'147'483'648, 4'294'967'295, 3'000'000'000);
    for (const char* name : {kUpdateStamina, kUpdateDiamond, kUpdateGold, kUpdateTicket}) {
        push(name);
    }
    run(0.12);
    const MoneyBar& pushed = dynamic_cast<MoneyBar&>(*screen->children()[0]);
    EXPECT_EQ(pushed.diamondLabel()->text(), "2147483648");
    EXPECT_EQ(pushed.goldLabel()->text(), "4294967295");
    EXPECT_EQ(pushed.ticketLabel()->text(), "3000000000");
    // However many digits, a count stays right of its icon.
    for (const Label* count : {pushed.diamondLabel(), pushed.goldLabel(), pushed.ticketLabel()}) {
        // With the right edge fixed, the left edge is the position minus the scaled width. For
        // gold at 220 this leaves 143 for the digits before they reach 77.
        EXPECT_GE(count->position().x - count->contentSize().width * count->scaleX(), 77) << count->text();
    }
}

TEST_F(Currencies, TheStaminaCountdownShowsMinutesAndSecondsWhileBelowTheBound) {
    store()._brainCountdown = 600;
    MoneyBar& bar = barOnScreen();
    EXPECT_TRUE(bar.staminaTimeLabel()->isVisible());
    EXPECT_EQ(bar.staminaTimeLabel()->text(), "") << "empty for the first tenth of a second";
    // Whole hours are dropped: 3600 s shows "00:00", and 3661 s, an hour, a minute and a second,
    // shows "01:01". A negative value shows as zero.
    const std::vector<std::pair<int, std::string>> shown = {{600, "10:00"},  {59, "00:59"},   {0, "00:00"},
                                                            {3600, "00:00"}, {3661, "01:01"}, {-1, "00:00"}};
    for (const auto& [seconds, text] : shown) {
        store()._brainCountdown = seconds;
        run(0.1);
        EXPECT_EQ(bar.staminaTimeLabel()->text(), text) << seconds;
    }
    EXPECT_EQ(store()._brainCountdown, -1) << "the bar only shows the countdown";

    // Stamina at 15 has reached the bound, so a bar built now hides the countdown.
    counts(15, 0, 0, 0);
    store()._brainCountdown = 123;
    MoneyBar& full = barOnScreen();
    EXPECT_FALSE(full.staminaTimeLabel()->isVisible());
    EXPECT_EQ(store()._brainCountdown, 123) << "building never touches the countdown";
}

TEST_F(Currencies, FillingTheStaminaStopsTheCountdownAndDroppingStartsItAgain) {
    MoneyBar& bar = barOnScreen();
    run(0.2);
    counts(15, 60, 2400, 8);
    push(kUpdateStamina);
    run(0.05);
    EXPECT_TRUE(bar.staminaTimeLabel()->isVisible()) << "the refresh waits a tenth of a second";
    // Together with the 0.05 s before, this passes the tenth of a second, and the refresh hides
    // the label and stops the tick.
    run(0.07);
    EXPECT_FALSE(bar.staminaTimeLabel()->isVisible());
    EXPECT_FALSE(bar.isCountdownOn());
    EXPECT_EQ(bar.staminaLabel()->text(), "15");
    EXPECT_EQ(store()._brainCountdown, 600);
    EXPECT_EQ(store()._brainRestoreTime, 11);

    counts(14, 60, 2400, 8);
    store()._brainCountdown = 599;
    push(kUpdateStamina);
    // Two waits follow one another here: a tenth of a second for the refresh that restarts the
    // countdown, and another before its first tick writes the text.
    run(0.25);
    EXPECT_TRUE(bar.staminaTimeLabel()->isVisible());
    EXPECT_EQ(bar.staminaTimeLabel()->text(), "09:59");
}

// Two pushes 0.05 s apart give two refreshes, at about 0.10 s and 0.15 s. The first shows 100, and
// the second picks up the 200 written in between. Merging the pushes into one refresh would lose
// one of these values.
TEST_F(Currencies, EachPushShowsTheCountOfItsOwnMoment) {
    MoneyBar& bar = barOnScreen();
    store()._userData._OwnInformation._gold = 100;
    push(kUpdateGold);
    run(0.05);
    push(kUpdateGold);
    run(0.07);
    EXPECT_EQ(bar.goldLabel()->text(), "100");
    store()._userData._OwnInformation._gold = 200; // the second refresh, still to come, reads it
    run(0.05);
    EXPECT_EQ(bar.goldLabel()->text(), "200");

    store()._userData._OwnInformation._ticket = 9;
    push(kUpdateTicket);
    EXPECT_EQ(bar.ticketLabel()->text(), "9") << "tickets at once";
    store()._userData._OwnInformation._diamond = 61;
    push(kUpdateDiamond);
    run(0.12);
    EXPECT_EQ(bar.diamondLabel()->text(), "61");
}

TEST_F(Currencies, AnOffStageBarHearsNothingAndStopsItsTick) {
    MoneyBar& bar = barOnScreen();
    // Keeps the bar alive once it has left the screen, so that its label and tick can still be
    // examined.
    const auto keep = bar.handle();
    bar.removeFromParent();
    store()._userData._OwnInformation._gold = 5;
    push(kUpdateGold);
    run(0.2);
    EXPECT_EQ(bar.goldLabel()->text(), "2400");
    EXPECT_FALSE(bar.isCountdownOn());
}

TEST_F(Currencies, TheLeftThreeQuartersOpenTheShopAndTheTicketsTellARemark) {
    barOnScreen();
    const float y = 0.86f * 1920;
    tap({172.8f, y});
    // At x = 800 the tap is just inside three quarters of 1080, which end at 810. It also shows
    // that the page opened by the first tap does not block the bar.
    tap({800, y + 30});
    ASSERT_EQ(routed.log, (std::vector<std::string>{"shop", "shop"}));
    ASSERT_EQ(screen->children().size(), 3u) << "beside the bar, on its screen";
    EXPECT_EQ(screen->children()[1]->localZ(), 15);

    // The recorded shop page does not set this flag, so the test sets it by hand. The tickets
    // still answer while it is set.
    store()._isShopOpen = true;
    tap({417, y});
    EXPECT_EQ(routed.log.size(), 2u) << "not while a shop page is open";

    std::map<std::string, int> remarks;
    // With four equally likely remarks, 400 taps give about 100 of each, so the bound of 60 leaves
    // wide room for chance.
    for (int i = 0; i < 400; ++i) {
        tap({907, y});
    }
    for (const std::string& entry : routed.log) {
        ++remarks[entry];
    }
    // Four remarks and the "shop" entry from the first taps make five different entries.
    ASSERT_EQ(remarks.size(), 5u);
    for (const char* story : {"story 13", "story 14", "story 15", "story 16"}) {
        EXPECT_GT(remarks[story], 60) << story;
    }
}

} // namespace
} // namespace mirvo::test
