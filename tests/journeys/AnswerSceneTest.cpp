#include "journeys/Journey.h"

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"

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

    std::optional<LevelResult> result;
    std::optional<int> levelPage;
};

/// A growth-road level played by touch in the driver's running game, from the opening doors to its result.
class AnswerScene : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        // The start-up scene loads the effect atlases in the background; the scene is entered before it ends.
        for (const char* atlas :
             {"Effect/compress1.plist", "Effect/compress2.plist", "Effect/compress3.plist", "Effect/compress4.plist"}) {
            SpriteFrameCache::getInstance()->addAtlas(atlas);
        }
        Seam<Routes>::connect(&routes);
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    static GameScene& game() { return *store().GetGameScene(); }
    static ModeManage& board() { return *ModeManage::existingInstance(); }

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

    /// Runs frames until the condition holds, for at most `seconds`.
    template <class Condition>
    bool runUntil(Condition condition, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (condition()) {
                return true;
            }
            step(0.05);
        }
        return condition();
    }

    /// The middle of the candidate button that shows the character and is still free (white).
    std::optional<Vec2> candidate(const std::string& character) {
        for (const Handle<ChoseWordMenu>& button : board().GetChoseWordMenu()) {
            if (button->GetWord().text() == character && button->picture().color() == Color3B{255, 255, 255} &&
                button->picture().opacity() == 255) {
                return button->position();
            }
        }
        return std::nullopt;
    }
    void tapCandidate(const std::string& character) {
        const std::optional<Vec2> at = candidate(character);
        ASSERT_TRUE(at) << "no free candidate shows " << character;
        driver().tap(*at);
    }
    /// Taps the characters of a text on the candidates, one by one.
    void type(const std::string& text) {
        std::vector<std::string> characters;
        Jiezi(text, characters);
        for (const std::string& character : characters) {
            tapCandidate(character);
        }
    }

    /// The answer cells of an answer id, in place order.
    static std::vector<Handle<BlockSp>> cellsOf(int answerId) {
        std::vector<Handle<BlockSp>> cells;
        for (const Handle<BlockSp>& cell : game().answerCells()) {
            std::vector<std::string> ids;
            split_1(cell->GetInitData().AnswerType, ",", ids);
            for (const std::string& id : ids) {
                if (id == std::to_string(answerId)) {
                    cells.push_back(cell);
                }
            }
        }
        ChoseWordMenu::PaiXu(cells);
        return cells;
    }
    static std::string cellText(const BlockSp& cell) { return cell.GetWordLable().text(); }

    void shot(const std::string& name) {
        EXPECT_TRUE(driver().shot(std::string(MIRVO_BIN_DIR) + "/../scene-" + name + ".png"));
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

    type(answer);
    const int secondsLeft = store()._userData._time;
    for (const Handle<BlockSp>& cell : cellsOf(question)) {
        EXPECT_TRUE(cell->GetIsRight());
    }
    step(1.0);
    shot("right");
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
}

} // namespace
} // namespace mirvo::test
