/*
 * Puts the newbie guide over a screen and taps through it: while the story is told every tap
 * belongs to it, and afterwards only the button in the hole reacts. The guide needs its hole,
 * finger and story set up before the first tap.
 */
#include "game/screens/ShownScreen.h"
#include "game/screens/guide/NewbieGuide.h"

namespace mirvo::test {
namespace {

class GuideShown : public ShownOnScreen {};

TEST_F(GuideShown, AStoryLeadsThePlayerToTheOneButtonThatWorks) {
    // One button adds 1 and the other 100, so the sum also tells which of them was hit.
    int taps = 0;
    auto menu = addMenu(*screen);
    addButton(*menu, kWideButton, "成长之路", {432, 1392}, [&taps](MenuItem&) { ++taps; }, {.fontSize = 60});
    addButton(*menu, kWideButton, "万人PK", {648, 1000}, [&taps](MenuItem&) { taps += 100; }, {.fontSize = 60});
    auto guide = NewbieGuide::create({648, 1248});
    screen->addChild(guide, 100);
    // The corner is half the size away from the button's centre: 185 of 370 and 60 of 120.
    guide->MengBan(true, {432 - 185, 1392 - 60}, {370, 120});
    guide->CreateShouAni({432, 1392});
    guide->AddjuqingByID(ST_MENU_GROWTH_ROAD);
    guide->SetShouzhiVisible(false);
    step(0.2);
    shot("guide-story");

    // Every tap goes to the story while it is told, the hole's button too.
    tap("成长之路");
    step(0.2);
    shot("guide-story-2");
    tap("万人PK");
    step(0.2);
    tap("万人PK");
    step(0.2);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(guide->isFingerShown()) << "the story's end shows the finger";
    shot("guide-finger");

    tap("万人PK");
    EXPECT_EQ(taps, 0) << "outside the hole nothing reacts";
    tap("成长之路");
    EXPECT_EQ(taps, 1);
}

TEST_F(GuideShown, TheSwipeHintOfTheFirstLevel) {
    auto guide = NewbieGuide::create({0, 0});
    screen->addChild(guide, 300);
    guide->AddjuqingToPveofSilde();
    guide->MengBan(true, {0.194f * 1080, 0.6145f * 1920}, {600, 130});
    guide->CreateShouAni({0.194f * 1080, 0.6145f * 1920}, {600, 130});
    step(0.8);
    shot("guide-swipe");
    // Two taps for two lines of story; the hint must then be gone.
    for (int line = 0; line < 2; ++line) {
        driver().tap(Vec2{540, 300});
        step(0.2);
    }
    EXPECT_FALSE(showing("用手指顺着一排格子划过去，就能选中那个词，它的题目会出现在上方。"));
}

} // namespace
} // namespace mirvo::test
