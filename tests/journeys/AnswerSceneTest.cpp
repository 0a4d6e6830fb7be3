#include "BuildPaths.h"
#include "journeys/Journey.h"
#include "journeys/RoadWalk.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "game/app/AppRoutes.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/JieSuanImage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

/// The routes out of the answer scene, noted instead of followed, so that the scene's end can be read.
class SceneRoutes final : public Routes {
public:
    void openLevelResult(const LevelResult& outcome) override { result = outcome; }
    void openLevelPage(int school) override { levelPage = school; }
    // A story told during the level holds the clock as in the game.
    bool holdLevelClock() override { return game.holdLevelClock(); }
    void releaseLevelClock() override { game.releaseLevelClock(); }

    AppRoutes game;

    std::optional<LevelResult> result;
    std::optional<int> levelPage;
};

/// A growth-road level played by touch in the driver's running game, from the opening doors to its result.
class AnswerScene : public Journey {
protected:
    /// The frames are drawn only for the pictures the journey takes.
    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = Journey::driverOptions();
        options.draw = false;
        return options;
    }

    void SetUp() override {
        Journey::SetUp();
        // The start-up scene loads the effect atlases in the background; the scene is entered before it ends.
        for (const char* atlas : {"Effect/compress1.plist", "Effect/compress2.plist", "Effect/compress3.plist",
                                  "Effect/compress4.plist", "Effect/compress5.plist"}) {
            SpriteFrameCache::getInstance()->addAtlas(atlas);
        }
        Seam<Routes>::connect(&routes);
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    static GameScene& game() { return *store().GetGameScene(); }
    static ModeManage& board() { return *ModeManage::existingInstance(); }
    /// The board's own moves: the candidates, the cells and the slides over them.
    RoadWalk walk() { return RoadWalk(driver()); }

    /// Enters level `index` of school 1, and runs until the board has turned over and the clock runs.
    void playLevel(int index) {
        store().SetGameMode(GAME_PVE);
        store()._pveLevelBase = 10000;
        store()._pveLevelIndex = index;
        store().setLevelStar(0);
        store().SetIsPVENewbieGuide(false);
        store().SetIsNewbieGuide(false);
        Director::getInstance()->replaceScene(GameScene::createScene());
        step(0.1);
        ASSERT_NE(store().GetGameScene(), nullptr);
        ASSERT_TRUE(runUntil([] { return game().canTouch(); }, 10)) << "the level's clock never started";
        step(0.2);
    }

    /// The first level of the road, as a new player meets it.
    void playLevelInTutorial() {
        store().SetGameMode(GAME_PVE);
        store()._pveLevelBase = 10000;
        store()._pveLevelIndex = 1;
        store().SetIsPVENewbieGuide(true);
        Director::getInstance()->replaceScene(GameScene::createScene());
        step(0.1);
        ASSERT_TRUE(runUntil([] { return game().canTouch(); }, 10)) << "the level's clock never started";
    }

    /// The middle of the topmost shown node with the picture.
    std::optional<Vec2> pictureAt(const std::string& picture) {
        const auto shown = driver().nodes();
        for (auto node = shown.rbegin(); node != shown.rend(); ++node) {
            if (node->picture == picture) {
                return node->box.origin + Vec2{node->box.size.width / 2, node->box.size.height / 2};
            }
        }
        return std::nullopt;
    }
    void tapPicture(const std::string& picture) {
        const std::optional<Vec2> at = pictureAt(picture);
        ASSERT_TRUE(at) << "nothing shows " << picture;
        driver().tap(*at);
    }
    void shot(const std::string& name) {
        EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../scene-" + name + ".png"));
    }

    SceneRoutes routes;
};

TEST_F(AnswerScene, ASingleAnswerEarnsItsPointsAndTheSecondsLeftAndIsReported) {
    playLevel(2);
    ASSERT_EQ(store().questionlist_vec.size(), 1u);
    const int question = store().questionlist_vec.front();
    const std::string answer = board().GetAnswerFormXml(question);
    EXPECT_EQ(game().questionLabel()->text(), board().GetQuestionFormXml(question));
    shot("playing");

    walk().type(answer);
    const int secondsLeft = store()._userData._time;
    for (const Handle<BlockSp>& cell : RoadWalk::cellsOf(question)) {
        EXPECT_TRUE(cell->GetIsRight());
    }
    step(1.0);
    shot("right");
    // 2.5 s after the answer the seconds left fly to the bar as three comets.
    step(1.75);
    shot("bonus");
    ASSERT_TRUE(runUntil([&] { return routes.result.has_value(); }, 15)) << "the level never ended";

    const LevelResult& result = *routes.result;
    EXPECT_EQ(result.finalScore, 300 + 10 * secondsLeft);
    EXPECT_EQ(result.gameScore, result.finalScore);
    EXPECT_EQ(result.roleBonus, 0);
    EXPECT_GE(result.stars, 2);
    EXPECT_EQ(result.gold, secondsLeft + 30 * result.stars);
    EXPECT_EQ(store()._pveLevelId, 10002);
    EXPECT_EQ(store()._pveLevelStar, result.stars);
    EXPECT_EQ(store()._pveLevelScore, result.finalScore);

    // The bar lit a star at each threshold it passed on its way up.
    std::vector<float> lit;
    const auto shown = driver().nodes();
    for (const drive::Driver::NodeInfo& node : shown) {
        if (node.picture == "CrosswordMode/xingliang.png" &&
            std::find(lit.begin(), lit.end(), node.box.origin.y) == lit.end()) {
            lit.push_back(node.box.origin.y);
        }
    }
    EXPECT_EQ(static_cast<int>(lit.size()), result.stars);
}

TEST_F(AnswerScene, TheGrowthRoadTutorialShowsTheSwipeAndTellsTheFirstQuestionsStory) {
    playLevelInTutorial();
    ASSERT_NE(store().getNewBieguidNode(), nullptr);
    step(0.5);
    const NewbieGuide& guide = *store().getNewBieguidNode();
    // The hole lies where the swipe hint stands, and shows the first word whole, not a cell cut at its edge.
    const Rect hole = guide.hole();
    EXPECT_EQ(hole.origin, (Vec2{0.194f * 1080, 0.6145f * 1920}));
    int shownCells = 0;
    for (const drive::Driver::NodeInfo& node : driver().nodes()) {
        const Rect& cell = node.box;
        const float middle = cell.origin.y + cell.size.height / 2;
        // The first word's cells have turned over to the last frame of their flip.
        if (node.picture.starts_with("c_") && middle > hole.origin.y && middle < hole.origin.y + hole.size.height) {
            ++shownCells;
            EXPECT_GE(cell.origin.x, hole.origin.x);
            EXPECT_LE(cell.origin.x + cell.size.width, hole.origin.x + hole.size.width);
        }
    }
    EXPECT_GE(shownCells, 4);
    EXPECT_TRUE(guide.isFingerShown());
    EXPECT_FALSE(pictureAt("Game/fanhui.png").has_value()) << "the tutorial's level has no way back";
    for (int button = 1; button <= 4; ++button) {
        EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(button));
    }
    shot("tutorial");
    // The clock stands while the story is told.
    const int held = store()._userData._time;
    step(2);
    EXPECT_EQ(store()._userData._time, held);
    // The swipe's story is read first, a tap a line.
    for (int taps = 0; taps < 20 && storyShown(); ++taps) {
        driver().tap({540, 300});
        step(0.3);
    }
    ASSERT_FALSE(storyShown());
    // The first word lies in the hole; sliding over it opens the first question's story.
    walk().slideOver(store().questionlist_vec.front());
    EXPECT_EQ(game().questionLabel()->text(), board().GetQuestionFormXml(store().questionlist_vec.front()));
    EXPECT_FALSE(store().getNewBieguidNode()->isFingerShown());
    EXPECT_EQ(store().getNewBieguidNode()->maskOpacity(), 200);
}

TEST_F(AnswerScene, ACrosswordIsPlayedBySlidingOverEachWordAndFillingItsCells) {
    playLevel(1);
    const std::vector<int> ids = store().questionlist_vec;
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(apart("ET幼儿园", "Game/fanhui.png")) << "the back button over the level's plate";
    EXPECT_TRUE(apart("1", "Game/fanhui.png"));
    // Before any slide the first word is selected, and its question shows; a tap on a cell selects nothing else.
    EXPECT_EQ(board().GetAnswerId(), ids[0]);
    EXPECT_EQ(game().questionLabel()->text(), board().GetQuestionFormXml(ids[0]));
    EXPECT_EQ(board().GetChosenBlockVec().size(), RoadWalk::cellsOf(ids[0]).size());
    driver().tap(RoadWalk::cellsOf(ids[1]).front()->GetInitData().Pos);
    EXPECT_EQ(board().GetAnswerId(), ids[0]);

    int answered = 0;
    for (const int id : ids) {
        walk().slideOver(id);
        EXPECT_EQ(board().GetAnswerId(), id);
        EXPECT_EQ(game().questionLabel()->text(), board().GetQuestionFormXml(id));
        EXPECT_EQ(board().GetChosenBlockVec().size(), RoadWalk::cellsOf(id).size());
        if (answered == 0) {
            shot("crossword");
        }
        walk().type(RoadWalk::missingOf(id));
        ++answered;
        for (const Handle<BlockSp>& cell : RoadWalk::cellsOf(id)) {
            EXPECT_TRUE(cell->GetIsRight()) << "answer " << id;
        }
        EXPECT_EQ(board().GetPveAnsweredTimu(), answered);
        EXPECT_EQ(game().pveScore(), 300 * answered);
    }
    const int secondsLeft = store()._userData._time;
    ASSERT_TRUE(runUntil([&] { return routes.result.has_value(); }, 15)) << "the level never ended";
    EXPECT_EQ(routes.result->finalScore, 600 + 10 * secondsLeft);
    EXPECT_EQ(store()._pveLevelId, 10001);
}

TEST_F(AnswerScene, AWrongAnswerTurnsRedAndATapOnACellGivesItsCharacterBack) {
    playLevel(2);
    const int question = store().questionlist_vec.front();
    const std::string answer = board().GetAnswerFormXml(question);
    std::vector<std::string> right;
    Jiezi(answer, right);
    std::vector<std::string> wrong;
    for (const Handle<ChoseWordMenu>& button : board().GetChoseWordMenu()) {
        const std::string& character = button->GetWord().text();
        if (!character.empty() && std::find(right.begin(), right.end(), character) == right.end() &&
            wrong.size() < right.size()) {
            wrong.push_back(character);
        }
    }
    ASSERT_EQ(wrong.size(), right.size());
    for (const std::string& character : wrong) {
        walk().tapCandidate(character);
    }
    const std::vector<Handle<BlockSp>> cells = RoadWalk::cellsOf(question);
    for (const Handle<BlockSp>& cell : cells) {
        EXPECT_FALSE(cell->GetIsRight());
        EXPECT_EQ(cell->picture().shownPicture(), "CrosswordMode/honggezi.png");
    }
    EXPECT_EQ(game().pveScore(), 0);
    shot("wrong");

    // A tap on each filled cell takes its character back, frees the candidate that placed it and shows the cell
    // empty rather than red.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        driver().tap(cells[k]->GetInitData().Pos);
        EXPECT_EQ(RoadWalk::cellText(*cells[k]), "") << "cell " << k;
        EXPECT_EQ(cells[k]->picture().shownPicture(), "CrosswordMode/baigezi.png") << "cell " << k;
        EXPECT_TRUE(RoadWalk::candidate(wrong[k])) << wrong[k] << " is free again";
    }
    // A tap on an empty cell does nothing more.
    driver().tap(cells.front()->GetInitData().Pos);
    EXPECT_EQ(RoadWalk::cellText(*cells.front()), "");

    walk().type(answer);
    for (const Handle<BlockSp>& cell : cells) {
        EXPECT_TRUE(cell->GetIsRight());
    }
    EXPECT_EQ(game().pveScore(), 300);
}

TEST_F(AnswerScene, KalepStrikesOutWrongCandidatesAndDelvoFillsTheWordOnceTheServerConfirms) {
    store().m_mapItemNum[10008] = 1;
    store().m_mapItemNum[10007] = 1;
    playLevel(1);
    const std::vector<int> ids = store().questionlist_vec;
    walk().slideOver(ids[0]);
    GameUI& hud = *game().GetUiLayer();
    ASSERT_TRUE(hud.isMentorEnabled(2));
    ASSERT_TRUE(hud.isMentorEnabled(3));
    EXPECT_EQ(hud.mentorBadge(2), "/1");
    EXPECT_EQ(hud.mentorBadgeIcon(2), "CrosswordMode/mianfei.png");

    tapPicture("Game/daoshi02.png");
    step(0.5);
    // Nothing happens before the server confirms the use.
    EXPECT_EQ(store().m_mapItemNum[10008], 1);
    store().SetIsUsedItem(true);
    step(0.3);
    std::vector<std::string> answer;
    Jiezi(board().GetAnswerFormXml(ids[0]), answer);
    int struck = 0;
    for (const Handle<ChoseWordMenu>& button : board().GetChoseWordMenu()) {
        if (button->GetIsErrorWord()) {
            ++struck;
            EXPECT_EQ(std::find(answer.begin(), answer.end(), button->GetWord().text()), answer.end());
        }
    }
    EXPECT_EQ(struck, 8);
    EXPECT_EQ(store().m_mapItemNum[10008], 0);
    EXPECT_EQ(hud.mentorBadge(2), "800");
    EXPECT_FALSE(hud.isMentorEnabled(2));
    step(1.0);
    shot("kalep");

    tapPicture("Game/daoshi03.png");
    store().SetIsUsedItem(true);
    step(0.3);
    for (const Handle<BlockSp>& cell : RoadWalk::cellsOf(ids[0])) {
        EXPECT_TRUE(cell->GetIsRight());
    }
    EXPECT_EQ(game().pveScore(), 300);
    EXPECT_EQ(store().m_mapItemNum[10007], 0);
    EXPECT_EQ(board().GetcheckAnswerToServer().count(ids[0]), 1u);

    // The other word deals its own candidates; the skills used on the first one do not follow it.
    walk().slideOver(ids[1]);
    for (const Handle<ChoseWordMenu>& button : board().GetChoseWordMenu()) {
        EXPECT_FALSE(button->GetIsErrorWord());
    }
    walk().type(RoadWalk::missingOf(ids[1]));
    ASSERT_TRUE(runUntil([&] { return routes.result.has_value(); }, 15));
    EXPECT_EQ(board().GetPveAnsweredTimu(), 2);
}

TEST_F(AnswerScene, WhenTheClockRunsOutTheLevelEndsAtOnceWithoutAReport) {
    store()._pveLevelId = 0;
    // What an abandoned game left behind: its answer was in, with a score and a chest.
    store().IsPlayer_1AnswerOver = true;
    store()._isAnswerRight = true;
    store()._userData._OwnInformation._score = 900;
    store()._chestResult = 1;
    playLevel(2);
    EXPECT_FALSE(store().IsPlayer_1AnswerOver);
    EXPECT_FALSE(store()._isAnswerRight);
    EXPECT_EQ(store()._userData._OwnInformation._score, 0);
    EXPECT_EQ(store()._chestResult, 0);
    // Nothing happens until the last seconds.
    step(75);
    EXPECT_FALSE(routes.result.has_value());
    std::vector<Handle<Node>> warnings;
    while (!routes.result && store()._userData._time > 0) {
        step(0.05);
        for (const Handle<Node>& child : game().children()) {
            if (child->shownPicture() == "Game/timeupsp.png" &&
                std::find(warnings.begin(), warnings.end(), child) == warnings.end()) {
                warnings.push_back(child);
                if (warnings.size() == 1) {
                    step(0.3);
                    shot("time-nearly-up");
                    // The warning is drawn over every cell of the board.
                    const auto shown = driver().nodes();
                    const auto warning = std::find_if(shown.begin(), shown.end(), [](const auto& node) {
                        return node.picture == "Game/timeupsp.png";
                    });
                    ASSERT_NE(warning, shown.end());
                    EXPECT_TRUE(std::none_of(warning, shown.end(), [](const auto& node) {
                        return node.className == "BlockSp";
                    })) << "a cell over the warning";
                }
            }
        }
    }
    step(0.2);
    ASSERT_TRUE(routes.result.has_value()) << "the level did not end when the clock showed 0";
    EXPECT_EQ(warnings.size(), 3u) << "one warning at 3, 2 and 1 seconds left";
    EXPECT_EQ(routes.result->stars, 0);
    EXPECT_EQ(routes.result->finalScore, 0);
    EXPECT_EQ(routes.result->gold, 0);
    EXPECT_EQ(store()._pveLevelId, 0) << "a level without a star is not reported";
}

TEST_F(AnswerScene, ALostNetworkStopsTheGameUnderTheWayBackToTheMenu) {
    playLevel(2);
    store()._isNetworkOn = false;
    step(0.1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_TRUE(driver().waitFor("您的网络出了问题，请重连！", 0));
    EXPECT_TRUE(game().gameTimer()->isPaused());
    shot("network-lost");
    Director::getInstance()->resume();
}

TEST_F(AnswerScene, TheBackButtonLeavesForTheSchoolsLevelPages) {
    playLevel(2);
    tapPicture("Game/fanhui.png");
    step(0.1);
    EXPECT_EQ(routes.levelPage, 1);
    EXPECT_FALSE(routes.result.has_value());
    EXPECT_EQ(ModeManage::existingInstance(), nullptr);
}

TEST_F(AnswerScene, TheSettlementPictureShowsADuelQuestionSolved) {
    store()._enterGameQuestionVec = {970010001, 970010002, 970010003};
    auto picture = JieSuanImage::createImage({.TopicNum = 3});
    ASSERT_NE(picture, nullptr);
    Director::getInstance()->replaceScene(Scene::containing(picture));
    step(0.5);
    shot("settlement");

    EXPECT_EQ(store().GetGameMode(), GAME_PVP);
    EXPECT_EQ(picture->questionLabel().text(), board().GetQuestionFormXml(970010003));
    std::vector<std::string> answer;
    Jiezi(board().GetAnswerFormXml(970010003), answer);
    ASSERT_EQ(answer.size(), 3u);
    std::vector<std::string> shown;
    int cells = 0;
    std::vector<std::string> candidates;
    for (const Handle<Node>& child : picture->children()) {
        if (auto cell = std::dynamic_pointer_cast<BlockSp>(child)) {
            ++cells;
            if (cell->GetBlockType() == BlockSp::kAnswerCell) {
                EXPECT_TRUE(cell->GetIsRight());
                shown.push_back(RoadWalk::cellText(*cell));
            }
        } else if (auto button = std::dynamic_pointer_cast<ChoseWordMenu>(child)) {
            EXPECT_TRUE(button->GetIsTouched()) << "the picture's candidates take no touch";
            candidates.push_back(button->GetWord().text());
        }
    }
    // Three characters on a 5 × 5 grid, and all of them among the sixteen candidates.
    EXPECT_EQ(cells, 25 + 3);
    EXPECT_EQ(shown, answer);
    ASSERT_EQ(candidates.size(), 16u);
    for (const std::string& character : answer) {
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), character), candidates.end()) << character;
    }
}

} // namespace
} // namespace mirvo::test
