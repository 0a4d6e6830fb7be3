// The growth road as a player walks it, by touch, on the game's own servers: the tutorial from the main menu,
// a level page without stamina, a graduation with its new portrait, progress that a restart keeps, and the
// whole road from its first level to its last.

#include "journeys/Journey.h"
#include "journeys/RoadWalk.h"

#include "game/kit/GameScrollView.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/rewards/ShopLayer.h"

#include <string>

namespace mirvo::test {
namespace {

class WalkingTheRoad : public Journey {
protected:
    /// The frames are drawn only for the pictures the journey takes.
    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = Journey::driverOptions();
        options.draw = false;
        return options;
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    RoadWalk walk() { return RoadWalk(driver()); }

    /// A new visitor named on the name form, on the main menu.
    void arrive(const std::string& name) {
        waitFor("快速登录");
        tap("快速登录");
        waitFor("GO");
        step(0.3);
        tap("请输入昵称");
        type(name);
        tap("GO");
        waitFor("成长之路");
        step(0.3);
    }

    /// Goes on from a passed level's result to the next level and plays it to its result.
    void playTheNextLevel() {
        tap("继续闯关");
        RoadWalk road = walk();
        ASSERT_TRUE(road.levelStarted()) << "level " << store()._pveLevelIndex << " never started";
        road.solve();
        ASSERT_TRUE(road.levelEnded()) << "level " << store()._pveLevelIndex << " never ended";
        road.takeTheResult();
    }

    static int gold() { return store().getUserInfo()._OwnInformation._gold; }
    static int stamina() { return store().getUserInfo()._OwnInformation._brain; }
    static int stage() { return store().getUserInfo()._PlayerZoneInfo._iconId; }
};

/// The same, in frames of a tenth of a second that nobody sees, so that many levels are played in little time.
class WalkingFast : public WalkingTheRoad {
protected:
    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = WalkingTheRoad::driverOptions();
        options.frameSeconds = 0.1;
        return options;
    }
};

TEST_F(WalkingTheRoad, ANewPlayerIsLedFromTheMenuThroughTheFirstLevelAndKeepsItsStarsAndGoldOverARestart) {
    arrive("小路");
    EXPECT_FALSE(walk().shows("知道了")) << "the tutorial comes before the notices";
    const int goldBefore = gold();
    const int staminaBefore = stamina();
    RoadWalk road = walk();
    road.playTheTutorial();
    EXPECT_FALSE(store().getIsPVENewbieGuide());
    const int stars = starsOf(10001);
    EXPECT_GE(stars, 1);
    EXPECT_GT(gold(), goldBefore) << "the level's gold is credited";
    EXPECT_EQ(stamina(), staminaBefore - 1 + (stars == 4 ? 2 : 0));
    const int goldAfter = gold();

    restart();
    waitFor("开始游戏");
    tap("开始游戏");
    waitFor("成长之路");
    step(0.5);
    EXPECT_FALSE(store().getIsPVENewbieGuide()) << "the tutorial is played once";
    EXPECT_TRUE(walk().shows("知道了")) << "the notices come now";
    EXPECT_EQ(starsOf(10001), stars);
    EXPECT_EQ(gold(), goldAfter);
}

TEST_F(WalkingTheRoad, WithoutStaminaALevelOffersTheShopOnTheScreen) {
    arrive("小耗");
    RoadWalk road = walk();
    road.playTheTutorial();
    playTheNextLevel();
    // The stamina is spent, as the server tells after each level.
    store()._userData._OwnInformation._brain = 0;
    tap("继续闯关");
    step(0.3);
    EXPECT_TRUE(walk().shows("体力不足！是否前往商城购买？")) << "the result screen asks first";
    tap("取消");
    step(0.3);
    road.tapPicture("PublicUI/go_back.png");
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    step(0.5);
    road.tapLevelBox(3);
    step(0.3);
    EXPECT_EQ(store().GetGameScene(), nullptr) << "no level starts";
    auto* popup = RoadWalk::find<GameCapacity>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(dynamic_cast<GameScrollView*>(popup->parent()), nullptr) << "the popup is on the screen";
    EXPECT_TRUE(walk().shows("体力不足！是否前往商城购买？"));
    EXPECT_TRUE(driver().shot(std::string(MIRVO_BIN_DIR) + "/../road-no-stamina.png"));
    tap("确定");
    step(0.5);
    EXPECT_NE(RoadWalk::find<ShopLayer>(), nullptr) << "the popup leads to the shop";
}

TEST_F(WalkingFast, FinishingASchoolShowsTheNewPortraitAndOpensTheNextSchool) {
    arrive("小毕");
    RoadWalk road = walk();
    road.playTheTutorial();
    const int levels = store().GetTimuSize();
    for (int level = 2; level < levels; ++level) {
        playTheNextLevel();
        ASSERT_FALSE(HasFatalFailure());
    }
    tap("继续闯关");
    ASSERT_TRUE(road.levelStarted());
    road.solve();
    ASSERT_TRUE(road.levelEnded());
    step(0.5);
    ASSERT_NE(RoadWalk::find<ShowreplacePlayerPic>(), nullptr) << "the new portrait shows";
    EXPECT_EQ(stage(), 2);
    EXPECT_TRUE(driver().shot(std::string(MIRVO_BIN_DIR) + "/../road-graduation.png"));
    road.takeTheResult();
    EXPECT_GT(starsOf(10000 + levels), 0);
    tap("继续闯关");
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    EXPECT_EQ(store()._pveLevelBase, 20000) << "the next school's pages open";
    EXPECT_TRUE(walk().shows(schoolName(2)));
}

TEST_F(WalkingFast, TheWholeRoadIsPlayedFromItsFirstLevelToItsLast) {
    arrive("小全");
    RoadWalk road = walk();
    road.playTheTutorial();
    int played = 1;
    for (int school = 1; school <= kSchools; ++school) {
        const int levels = store().GetTimuSize();
        for (int level = school == 1 ? 2 : 1; level <= levels; ++level) {
            if (level == 1) {
                ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
                step(0.3);
                road.tapLevelBox(1);
                ASSERT_TRUE(road.levelStarted()) << "school " << school << " never started";
                road.solve();
                ASSERT_TRUE(road.levelEnded());
                road.takeTheResult();
            } else {
                playTheNextLevel();
            }
            ASSERT_FALSE(HasFatalFailure()) << "school " << school << ", level " << level;
            ++played;
        }
        EXPECT_EQ(stage(), school + 1) << "the portrait after school " << school;
        tap("继续闯关");
    }
    EXPECT_EQ(played, 200);
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("GrowUpScene"); }, 5)) << "the last school opens the map";
    EXPECT_EQ(store().getUserInfo()._OwnInformation.m_mapPveLevel.size(), 200u);
    for (int school = 1; school <= kSchools; ++school) {
        EXPECT_TRUE(isSchoolOpen(school)) << "school " << school;
    }
}

} // namespace
} // namespace mirvo::test
