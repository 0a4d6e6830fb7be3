/*
 * Plays the growth road in the running game by taps and drags: the map of schools, the pages of
 * levels, the result at a level's end and the portrait of a growth stage. The screens pass their
 * state on through the DataManagement singleton, so a test fills in the levels passed, the level
 * base and the school before it shows a page directly. Passed levels are keyed by school times
 * kSchoolBase plus the level number. Messages end up in a recording outbox that is connected for
 * the length of one test and then replaced by the one found before.
 */
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/growth/GrowUpScene.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/growth/PVEGameAccount.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/growth/ShowreplacePlayerPic.h"
#include "game/screens/guide/NewbieGuide.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;

/// Notes what the screens send, so that nothing waits for a server that no one logged in to.
class RecordingOutbox final : public Outbox {
public:
    // The message is kept as bytes because only a reference to its base type arrives here; a test
    // parses the bytes back into the type that belongs to the id.
    void send(ConnectionKind, MessageId id, const google::protobuf::MessageLite& message) override {
        sent.push_back({id, message.SerializeAsString()});
    }
    std::vector<std::pair<MessageId, std::string>> sent;
};

/// The growth road's screens in the running game, shown as the player meets them and worked by touch.
class GrowthShown : public ShownOnScreen {
protected:
    void SetUp() override {
        ShownOnScreen::SetUp();
        // get() is asked for only when something is connected; otherwise null is remembered, and
        // TearDown() connects null again.
        m_outbox = Seam<Outbox>::isConnected() ? &Seam<Outbox>::get() : nullptr;
        Seam<Outbox>::connect(&outbox);
        DataManagement& data = store();
        // The store outlives a single test, so progress, stamina, stage and tutorial flag are set
        // anew to keep one test from leaning on another.
        data._userData._OwnInformation.m_mapPveLevel.clear();
        data._userData._OwnInformation._brain = 10;
        data._userData._OwnInformation._nickname = "小书童";
        data._userData._PlayerZoneInfo._iconId = 1;
        data.SetIsPVENewbieGuide(false);
    }
    void TearDown() override {
        // The recording outbox is a member and dies with the fixture, so the seam must stop
        // pointing at it here.
        Seam<Outbox>::connect(m_outbox);
        ShownOnScreen::TearDown();
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    /// Taps the story of the guide on: the finger shows when it ends.
    void finishStory() {
        // The limit of 20 taps turns a story that never ends into a failed expectation instead of
        // an endless loop.
        for (int taps = 0; taps < 20 && !store().getNewBieguidNode()->isFingerShown(); ++taps) {
            driver().tap(Vec2{540, 300});
            step(0.3);
        }
        EXPECT_TRUE(store().getNewBieguidNode()->isFingerShown());
    }
    /// The ids sent, in order.
    std::vector<MessageId> sentIds() const {
        std::vector<MessageId> ids;
        for (const auto& [id, body] : outbox.sent) {
            ids.push_back(id);
        }
        return ids;
    }

    RecordingOutbox outbox;

    /// Marks the first `count` levels of the road as passed, school by school, with stars going round 1 to 4.
    static void passLevels(int count) {
        auto& levels = store()._userData._OwnInformation.m_mapPveLevel;
        levels.clear();
        // Both loops also stop when count runs out, so a count beyond the road, such as 1000,
        // simply passes everything. Level numbers restart in each school: 29 fills the 24 levels
        // of school 1 and then levels 1 to 5 of school 2.
        for (int school = 1; school <= kSchools && count > 0; ++school) {
            for (int level = 1; level <= store().schoolLevelCount(school) && count > 0; ++level, --count) {
                // Level 1 gets 2 stars, level 2 gets 3, level 3 gets 4 and level 4 gets 1. The
                // star rows expected in the tests below rest on this pattern.
                levels[school * kSchoolBase + level] = {level % 4 + 1, 2000};
            }
        }
    }
    void show(Handle<Scene> scene) {
        Director::getInstance()->replaceScene(std::move(scene));
        step(0.3);
    }
    /// The map as the school map's own layout places its buttons.
    static Vec2 school(int number) { return std::make_shared<GrowUpScene>()->getSchoolPos(number); }
    std::string scene() { return driver().sceneClass(); }
    /// What the boxes of the level pages show: "lock", or the number and the stars lit, like "3:**".
    static std::vector<std::string> boxes(int first, int last) {
        // The pages are expected as the first child of the running scene. On any other scene the
        // result is an empty list, which then fails the caller's comparison.
        auto* pages =
            dynamic_cast<SelectLevelScene*>(Director::getInstance()->runningScene()->children().front().get());
        std::vector<std::string> shown;
        if (!pages) {
            return shown;
        }
        // Callers count boxes from 1 and the vector from 0. A range that reaches past the last box
        // gives a shorter list.
        for (int index = first - 1; index < last && index < static_cast<int>(pages->boxes().size()); ++index) {
            std::string text;
            int lit = 0;
            // Stars are counted apart from the text and appended at the end, so their place among
            // the children does not matter. A number with no star after it, like "6:", is a level
            // that is open but not yet passed.
            for (const auto& child : pages->boxes()[static_cast<std::size_t>(index)]->children()) {
                if (child->shownPicture() == "GrowUpScene/lock.png") {
                    text = "lock";
                } else if (child->shownPicture() == "GrowUpScene/agnxingxing.png") {
                    ++lit;
                } else if (!child->shownText().empty()) {
                    text = child->shownText() + ":";
                }
            }
            shown.push_back(text + std::string(static_cast<std::size_t>(lit), '*'));
        }
        return shown;
    }

private:
    Outbox* m_outbox = nullptr;
};

TEST_F(GrowthShown, TheMapOpensTheSchoolsReachedAndOnlyThose) {
    passLevels(24 + 20 + 5);
    show(GrowUpScene::createScene());
    shot("growth-map");
    // school() asks a throwaway GrowUpScene for the position, so a change to the map's layout
    // needs no new coordinates here.
    driver().tap(school(4));
    EXPECT_EQ(scene(), "GrowUpScene") << "school 4 is not reached yet";
    driver().tap(school(3));
    EXPECT_EQ(scene(), "SelectLevelScene");
    EXPECT_EQ(store()._pveLevelBase, 30000);
    // Counts the levels of the schools before this one, 24 + 20, and not the five passed in school
    // 3.
    EXPECT_EQ(store().PvePassLevel, 44);
    EXPECT_TRUE(showing("金星附中"));
}

TEST_F(GrowthShown, AFinishedRoadLeavesEverySchoolOpen) {
    passLevels(1000);
    show(GrowUpScene::createScene());
    driver().tap(school(10));
    EXPECT_EQ(scene(), "SelectLevelScene");
    EXPECT_EQ(store()._pveLevelBase, 100000);
    EXPECT_THAT(boxes(1, 3), ElementsAre("1:**", "2:***", "3:****"));
}

TEST_F(GrowthShown, TheTutorialLeadsToTheFirstSchoolAndItsFirstBox) {
    store().SetIsPVENewbieGuide(true);
    show(GrowUpScene::createScene());
    step(1);
    shot("growth-map-tutorial");
    const Vec2 first = school(1);
    // The hole is a square of 220 centred on the school's button, hence the corner 110 back in
    // both directions.
    EXPECT_EQ(store().getNewBieguidNode()->hole(), (Rect{first - Vec2{110, 110}, {220, 220}}));
    // The story has to end first, as taps go to it while it is being told.
    finishStory();
    driver().tap(school(2));
    EXPECT_EQ(scene(), "GrowUpScene") << "the guide lets only the first school through";
    driver().tap(first);
    ASSERT_EQ(scene(), "SelectLevelScene");
    step(0.5);
    shot("growth-pages-tutorial");
    const NewbieGuide& guide = *store().getNewBieguidNode();
    EXPECT_EQ(guide.hole().size, (Size{150, 150}));
    EXPECT_TRUE(guide.hole().contains({175, 1482})) << "the first box shows there";
}

TEST_F(GrowthShown, ThePagesShowStarsWonTheNextLevelAndLocksBeyond) {
    passLevels(24 + 5);
    // The base, the school number in the store and the argument of createScene() all name school 2
    // and must agree.
    store()._pveLevelBase = 20000;
    store().setTotalTimuSize(2);
    show(SelectLevelScene::createScene(2));
    shot("growth-pages");
    EXPECT_TRUE(showing("火星小学"));
    // Five levels are passed, so 6 is the only box with a bare number and the locks begin at 7.
    EXPECT_THAT(boxes(1, 8), ElementsAre("1:**", "2:***", "3:****", "4:*", "5:**", "6:", "lock", "lock"));
    // The fourth star of level 3 stands in the fan of four.
    EXPECT_EQ(boxes(1, 20).size(), 20u);

    tap("6");
    EXPECT_EQ(scene(), "GameScene") << "level 6 is the next one to play";
    EXPECT_EQ(store()._pveLevelIndex, 6);
    EXPECT_EQ(store().getLevelStarNum(), 0);
}

TEST_F(GrowthShown, APageTurnMovesTheDotAndTheNextPageHasItsOwnBoxes) {
    passLevels(24);
    store()._pveLevelBase = 10000;
    store().setTotalTimuSize(1);
    show(SelectLevelScene::createScene(1));
    driver().drag({800, 900}, {300, 900});
    step(1);
    shot("growth-pages-second");
    // Pages count from 0, so this is the second one, where levels 21 to 24 lie.
    EXPECT_EQ(store().getPageNum(), 1);
    EXPECT_TRUE(showing("21"));
    EXPECT_TRUE(showing("24"));
    tap("22");
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_EQ(store()._pveLevelIndex, 22);
    // A level already passed brings its earlier stars along, here 22 % 4 + 1 = 3; the unpassed
    // level in the test before brought 0.
    EXPECT_EQ(store().getLevelStarNum(), starsOf(10022));
}

TEST_F(GrowthShown, WithoutStaminaALevelOffersTheShopInstead) {
    passLevels(3);
    store()._pveLevelBase = 10000;
    store().setTotalTimuSize(1);
    store()._userData._OwnInformation._brain = 0;
    show(SelectLevelScene::createScene(1));
    // Level 4 is open after three passes, so only the missing stamina can hold it back.
    tap("4");
    step(0.3);
    shot("growth-no-stamina");
    EXPECT_TRUE(showing("体力不足！是否前往商城购买？"));
    EXPECT_EQ(scene(), "SelectLevelScene");
    tap("取消");
    EXPECT_FALSE(showing("体力不足！是否前往商城购买？"));
}

TEST_F(GrowthShown, BackFromThePagesIsTheMap) {
    passLevels(0);
    store()._pveLevelBase = 10000;
    store().setTotalTimuSize(1);
    show(SelectLevelScene::createScene(1));
    driver().tap(Vec2{0.937f * 1080, 0.9358f * 1920});
    step(0.1);
    EXPECT_EQ(scene(), "GrowUpScene");
}

/// The result screen as the answer scene opens it at a level's end.
class ResultShown : public GrowthShown {
protected:
    // The store is filled before the screen is created, and the stars, score and rewards are
    // handed over once it is in the running scene. No stars means the level was failed.
    void finish(int school, int level, int stars, int gold, int stamina) {
        store()._pveLevelBase = school * kSchoolBase;
        store()._pveLevelIndex = level;
        store().setTotalTimuSize(school);
        auto screen = PVEGameAccount::create();
        Director::getInstance()->replaceScene(Scene::containing(screen));
        screen->showStar(stars);
        screen->AddData(1200, 36, 1236);
        screen->Adddaoju(gold, stamina);
        // A plain pointer into a scene that owns the screen: it may be used only until a tap
        // replaces that scene.
        result = screen.get();
        // Long enough for the stars to have landed before a test looks at them.
        step(2);
    }
    PVEGameAccount* result = nullptr;
};

TEST_F(ResultShown, FourStarsFlyInAndTheRewardsShow) {
    passLevels(24 + 3);
    finish(2, 4, 4, 126, 2);
    shot("growth-result-four");
    EXPECT_TRUE(showing("恭喜过关"));
    EXPECT_TRUE(showing("+126"));
    EXPECT_TRUE(showing("+2"));
    EXPECT_TRUE(showing("1236"));
    EXPECT_TRUE(showing("继续闯关"));
    EXPECT_EQ(result->starCount(), 4);
    EXPECT_THAT(sentIds(), ::testing::Contains(MessageId::SetAchievementReq)) << "a pass counts";
}

TEST_F(ResultShown, AFailOffersAnotherTryAndEndsTheTutorial) {
    store().SetIsPVENewbieGuide(true);
    finish(1, 1, 0, 0, 0);
    shot("growth-result-fail");
    EXPECT_TRUE(showing("很遗憾"));
    EXPECT_TRUE(showing("重新闯关"));
    EXPECT_FALSE(store().getIsPVENewbieGuide());
    // The exact match matters: ending the tutorial is the one message allowed, so an achievement
    // sent after a fail would show up here.
    EXPECT_THAT(sentIds(), ElementsAre(MessageId::RecordGuideReq)) << "a fail counts for nothing";
    tap("重新闯关");
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_EQ(store()._pveLevelIndex, 1);
}

TEST_F(ResultShown, TheLastLevelOfTheStagesSchoolRaisesTheStage) {
    // Fills schools 1 to 3 completely, so level 20 of school 3 is that school's last.
    passLevels(24 + 20 + 20);
    // The stage goes up when its number equals that of the school just finished: 3 becomes 4 here.
    // Further down, the same school at stage 4 changes nothing.
    store()._userData._PlayerZoneInfo._iconId = 3;
    finish(3, 20, 3, 90, 0);
    shot("growth-result-graduation");
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._iconId, 4);
    ASSERT_THAT(sentIds(), ::testing::Contains(MessageId::UpdateIconIDReq));
    msg::UpdateIconIDReq raise;
    // Later matches overwrite earlier ones, so raise ends up holding the last request sent.
    for (const auto& [id, body] : outbox.sent) {
        if (id == MessageId::UpdateIconIDReq) {
            raise.ParseFromString(body);
        }
    }
    EXPECT_EQ(raise.icon_id(), 4u);
    EXPECT_TRUE(showing("每题得分加成2%")) << "the stage just left";
    EXPECT_TRUE(showing("成长之路金币加成3%!")) << "the stage just reached";
    driver().tap(Vec2{540, 400});
    EXPECT_FALSE(showing("成长之路金币加成3%!")) << "a tap closes the portrait";

    // The same school passed again at a later stage raises nothing.
    outbox.sent.clear();
    finish(3, 20, 4, 120, 2);
    EXPECT_THAT(sentIds(), ::testing::Not(::testing::Contains(MessageId::UpdateIconIDReq)));
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._iconId, 4);
    EXPECT_FALSE(showing("成长之路金币加成3%!"));

    // After the last school the stage goes on to the last one; the server raises it by itself.
    store()._userData._PlayerZoneInfo._iconId = 10;
    outbox.sent.clear();
    // Level 18 is the last of school 10. The stage in the store still moves from 10 to 11, but no
    // request goes out and no portrait opens.
    finish(10, 18, 2, 60, 0);
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._iconId, 11);
    EXPECT_THAT(sentIds(), ::testing::Not(::testing::Contains(MessageId::UpdateIconIDReq)));
    EXPECT_FALSE(showing("技能:"));
}

TEST_F(ResultShown, GoingOnLeadsToTheNextLevelTheNextSchoolAndAfterTheLastTheMap) {
    store()._userData._PlayerZoneInfo._iconId = 11; // no stage to raise on the way
    passLevels(10);
    // Three places to go on from: inside a school the level index rises by one, after level 24 of
    // school 1 the pages of school 2 open with 24 levels behind them, and after school 10 only the
    // map is left.
    finish(1, 10, 2, 60, 0);
    tap("继续闯关");
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_EQ(store()._pveLevelIndex, 11);

    passLevels(24);
    finish(1, 24, 2, 60, 0);
    tap("继续闯关");
    EXPECT_EQ(scene(), "SelectLevelScene");
    EXPECT_EQ(store()._pveLevelBase, 20000);
    EXPECT_EQ(store().PvePassLevel, 24);

    passLevels(1000);
    finish(10, 18, 3, 90, 0);
    tap("继续闯关");
    EXPECT_EQ(scene(), "GrowUpScene") << "there is no school after the last";
}

/// The growth-stage portrait, as the personal card and the result open it.
class PortraitShown : public GrowthShown {
protected:
    void open(int mode, int account, bool isNewStage) {
        auto popup = ShowreplacePlayerPic::create(mode, account, isNewStage);
        // A failed ASSERT leaves only this helper, which has to return void for it; the calling
        // test carries on with its own expectations.
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup, 10);
        step(1);
    }
    static constexpr int kOwn = 20001;
};

TEST_F(PortraitShown, TheOwnStageBesideTheNextWithWhatUnlocksIt) {
    store()._userData._PlayerZoneInfo._accid = kOwn;
    struct Case {
        int stage;
        const char* left;
        const char* right;
        const char* unlock;
    };
    // Each row pairs a stage with the one after it. Stages 5 and 6 have the same skill text, so
    // left and right are equal there.
    const Case cases[] = {
        {1, "暂无技能!", "成长之路金币加成1%", "解锁条件:通关ET幼儿园!"},
        {4, "成长之路金币加成3%!", "每局PVP智慧值加1", "解锁条件:通关木星技校!"},
        {5, "每局PVP智慧值加1", "每局PVP智慧值加1", "解锁条件:粒子大学!"},
    };
    for (const Case& c : cases) {
        store()._userData._PlayerZoneInfo._iconId = c.stage;
        open(0, kOwn, false);
        shot("growth-portrait-" + std::to_string(c.stage));
        EXPECT_TRUE(showing(c.left)) << c.stage;
        EXPECT_TRUE(showing(c.right)) << c.stage;
        EXPECT_TRUE(showing(c.unlock)) << c.stage;
        // The popup must be gone before the next round, or its texts could satisfy that round's
        // expectations.
        driver().tap(Vec2{540, 1210});
        EXPECT_FALSE(showing(c.unlock)) << "a tap on the figure closes it too";
    }
}

TEST_F(PortraitShown, TheLastStageAndOtherPlayersShowOneStageCentred) {
    store()._userData._PlayerZoneInfo._accid = kOwn;
    store()._userData._PlayerZoneInfo._iconId = 11;
    open(0, kOwn, false);
    shot("growth-portrait-last");
    EXPECT_TRUE(showing("每题得分加成10%"));
    // The absent text belongs to the stage before, which must not appear beside the last one.
    EXPECT_FALSE(showing("每题得分加成9%"));
    driver().tap(Vec2{540, 960});

    // Mode 1 reads the other player's record, so the own stage of 11 set above must not show
    // through. Stage 1 does have a successor, yet its skill stays hidden for other players.
    store()._userData._OtherZoneInfo._accid = 20077;
    store()._userData._OtherZoneInfo._iconId = 1;
    open(1, 20077, false);
    EXPECT_TRUE(showing("暂无技能!"));
    EXPECT_FALSE(showing("成长之路金币加成1%"));
    driver().tap(Vec2{540, 960});

    open(2, ShowreplacePlayerPic::kTutorialRobot, false);
    EXPECT_TRUE(showing("每局PVP智慧值加3")) << "the tutorial's robot is at the last stage";
}

} // namespace
} // namespace mirvo::test
