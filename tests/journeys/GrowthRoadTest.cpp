// The growth road as a player walks it, by touch, on the game's own servers: the tutorial from the main menu,
// progress that a restart keeps, the last stamina spent and the next level refused, a graduation with its new
// portrait and mentor card, and every level of the ten schools, school by school.

#include "BuildPaths.h"
#include "journeys/Journey.h"
#include "journeys/RoadWalk.h"

#include "game/kit/GameScrollView.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/rewards/ShopLayer.h"
#include "server/Database.h"

#include <string>
#include <vector>

namespace mirvo::test {
namespace {

/// The first visitor account of the game's own servers.
constexpr std::uint32_t kPlayerId = 10000001;
constexpr char kNoStamina[] = "体力不足！是否前往商城购买？";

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

    /// A new visitor named on the name form, on the main menu after the first duel.
    void arrive(const std::string& name) {
        waitFor("快速登录");
        tap("快速登录");
        chooseName(name);
        passTheFirstDuel();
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

    std::unique_ptr<server::Database> database() {
        return server::Database::open(profile() / "local-server" / "mirvo-server.sqlite");
    }

    static int mentorCards() {
        int cards = 0;
        for (const int item : {10007, 10008, 10009, 10010}) {
            cards += store().m_mapItemNum[item];
        }
        return cards;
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

TEST_F(WalkingTheRoad, ALevelPlayedWithTheLastStaminaLeavesNoneAndTheNextIsRefusedWithTheShopOnTheScreen) {
    arrive("小耗");
    RoadWalk road = walk();
    road.playTheTutorial();
    // Down to the last stamina, as the server keeps it while the game is shut.
    restartAt(0);
    database()->run("UPDATE players SET brain = 1 WHERE accid = ?", kPlayerId);
    comeBack();
    ASSERT_EQ(stamina(), 1);
    ASSERT_TRUE(driver().tap(std::string_view("成长之路")));
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("GrowUpScene"); }, 5));
    step(0.5);
    ASSERT_TRUE(road.tapShown(
        [](const drive::Driver::NodeInfo& node) { return node.tag == 1 && node.className == "MenuItemSprite"; }));
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    step(0.5);
    // The tutorial's level again, whose four stars are held already.
    road.tapLevelBox(1);
    ASSERT_TRUE(road.levelStarted());
    road.solve();
    ASSERT_TRUE(road.levelEnded());
    road.takeTheResult();
    EXPECT_EQ(stamina(), 0) << "a level with four stars held before pays no stamina";
    EXPECT_EQ(database()->integer("SELECT brain FROM players WHERE accid = ?", kPlayerId), 0);

    tap("继续闯关");
    step(0.3);
    EXPECT_TRUE(road.onScreen("PVEGameAccount")) << "the result screen stays";
    EXPECT_TRUE(walk().shows(kNoStamina));
    tap("取消");
    step(0.3);
    road.tapPicture("PublicUI/go_back.png");
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    step(0.5);
    road.tapLevelBox(2);
    step(0.3);
    EXPECT_EQ(store().GetGameScene(), nullptr) << "no level starts";
    auto* popup = RoadWalk::find<GameCapacity>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(dynamic_cast<GameScrollView*>(popup->parent()), nullptr) << "the popup is on the screen";
    EXPECT_TRUE(walk().shows(kNoStamina));
    EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../road-no-stamina.png"));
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
    // The popup is opened on the stage that the school ends, and the stage rises after it.
    ASSERT_NE(RoadWalk::find<ShowreplacePlayerPic>(), nullptr) << "the new portrait shows";
    EXPECT_TRUE(walk().shows("暂无技能!")) << "the first stage beside the second";
    EXPECT_TRUE(walk().shows("成长之路金币加成1%"));
    EXPECT_EQ(stage(), 2);
    const int cardsBefore = mentorCards();
    step(1.2);
    EXPECT_TRUE(walk().shows(RoadWalk::kChestShut)) << "the graduation drops a chest";
    EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../road-graduation.png"));
    road.takeTheResult();
    EXPECT_EQ(mentorCards(), cardsBefore + 1) << "the chest held a mentor card";
    EXPECT_GT(starsOf(10000 + levels), 0);
    tap("继续闯关");
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    EXPECT_EQ(store()._pveLevelBase, 20000) << "the next school's pages open";
    EXPECT_TRUE(walk().shows(schoolName(2)));
}

/// The road school by school, each leg by a player who has come as far: every level of the school is started from
/// the one before and played by touch, and going on after its last opens the next school, or the map after the
/// tenth. The first school is walked by the graduation above.
class WalkingASchool : public WalkingFast, public ::testing::WithParamInterface<int> {
protected:
    /// Puts the schools before `school` as passed with four stars, and the portrait at that school's stage, into
    /// the server's keeping while the game is shut, and comes back.
    void comeAsFarAs(int school) {
        std::vector<int> levelsBefore;
        for (int earlier = 1; earlier <= school; ++earlier) {
            store().setTotalTimuSize(earlier);
            levelsBefore.push_back(store().PvePassLevel);
        }
        restartAt(0);
        auto kept = database();
        for (int earlier = 1; earlier < school; ++earlier) {
            for (int level = 1; level <= levelsBefore[earlier] - levelsBefore[earlier - 1]; ++level) {
                kept->run("INSERT OR REPLACE INTO pve_levels (accid, level_id, star, score) VALUES (?, ?, 4, 900)",
                          kPlayerId, earlier * kSchoolBase + level);
            }
        }
        kept->run("UPDATE players SET icon_id = ?, brain = 30 WHERE accid = ?", school, kPlayerId);
        kept.reset();
        comeBack();
    }
};

TEST_P(WalkingASchool, EveryLevelIsPlayedInTurnAndTheLastLeadsOn) {
    const int school = GetParam();
    arrive("小全");
    RoadWalk road = walk();
    road.playTheTutorial();
    ASSERT_FALSE(HasFatalFailure());
    comeAsFarAs(school);
    ASSERT_TRUE(isSchoolOpen(school));
    ASSERT_TRUE(driver().tap(std::string_view("成长之路")));
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("GrowUpScene"); }, 5));
    step(0.5);
    ASSERT_TRUE(road.tapShown([&](const drive::Driver::NodeInfo& node) {
        return node.tag == school && node.className == "MenuItemSprite";
    })) << "no button of school "
        << school;
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
    step(0.5);
    ASSERT_EQ(store()._pveLevelBase, school * kSchoolBase);
    road.tapLevelBox(1);
    ASSERT_TRUE(road.levelStarted());
    road.solve();
    ASSERT_TRUE(road.levelEnded());
    road.takeTheResult();
    const int levels = store().GetTimuSize();
    for (int level = 2; level <= levels; ++level) {
        playTheNextLevel();
        ASSERT_FALSE(HasFatalFailure()) << "level " << level;
    }
    for (int level = 1; level <= levels; ++level) {
        EXPECT_EQ(starsOf(school * kSchoolBase + level), 4) << "level " << level;
    }
    EXPECT_EQ(stage(), school + 1) << "the portrait after the school";
    tap("继续闯关");
    if (school < kSchools) {
        ASSERT_TRUE(road.runUntil([&] { return road.onScreen("SelectLevelScene"); }, 5));
        EXPECT_EQ(store()._pveLevelBase, (school + 1) * kSchoolBase) << "the next school's pages open";
        return;
    }
    ASSERT_TRUE(road.runUntil([&] { return road.onScreen("GrowUpScene"); }, 5)) << "the last school opens the map";
    EXPECT_EQ(store().getUserInfo()._OwnInformation.m_mapPveLevel.size(), 200u);
    for (int open = 1; open <= kSchools; ++open) {
        EXPECT_TRUE(isSchoolOpen(open)) << "school " << open;
    }
}

INSTANTIATE_TEST_SUITE_P(SchoolsTwoToTen, WalkingASchool, ::testing::Range(2, kSchools + 1));

} // namespace
} // namespace mirvo::test
