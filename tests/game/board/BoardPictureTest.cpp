// The board as the player meets it, in the game's own pictures: a growth-road crossword dealt, an answer
// selected and half spelt, and a wrong candidate struck out. The picture lands beside the build for a look.

#include "BuildPaths.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"
#include "journeys/Journey.h"

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::Field;

// The same two origins that BoardTest uses. Backgrounds and answer cells both go through
// PlaceToPoint with this origin, a step of 128 and 7 by 7 places, so a cell lands exactly on its
// background; change one call and the two drift apart.
constexpr Vec2 kGridOrigin{151.2f, 1626.24f};
constexpr Vec2 kPanelOrigin{133.8f, 426.6f};

/// The grid and the panel of a crossword, built as the answer scene builds them.
class BoardPicture : public Layer {
public:
    // Fills two things at once: this layer, with the nodes to draw, and the shared ModeManage,
    // with the cells and buttons it works on. The flips are only started here; they play when the
    // caller steps the director.
    void build(const ValueMap& levelData) {
        for (int atlas = 1; atlas <= 5; ++atlas) {
            SpriteFrameCache::getInstance()->addAtlas("Effect/compress" + std::to_string(atlas) + ".plist");
        }
        addChild(GradientLayer::create({20, 26, 77, 255}, {67, 40, 127, 255}), -10);
        ModeManage& board = *ModeManage::getinstance();
        board.SetHang(kPanelRows);
        board.SetLie(kPanelColumns);
        // Places count from 1, so 49 is the last of the 7 by 7 grid. Backgrounds are not handed to
        // the board, which knows the answer cells alone.
        for (int place = 1; place <= 49; ++place) {
            auto background = BlockSp::createPoint({}, BlockSp::kBackgroundCell, 1.0f);
            background->setPosition(PlaceToPoint(place, 128, 7, 7, kGridOrigin));
            addChild(background, 2);
        }
        // Records are keyed by the texts "1", "2" and so on without a gap. Counting keeps them in
        // number order, where sorted text would put "10" before "2".
        for (std::size_t i = 1; i <= levelData.size(); ++i) {
            const Value& record = levelData.at(std::to_string(i));
            BlockSp::sInitData data;
            data.TopicID = record["TopicID"].asInt();
            data.MarkNum = record["MarkNum"].asInt();
            data.AnswerType = record["AnswerType"].asString();
            data.Pos = PlaceToPoint(data.MarkNum, 128, 7, 7, kGridOrigin);
            auto cell = BlockSp::createPoint(data, BlockSp::kAnswerCell, 1.0f);
            cell->setPosition(data.Pos);
            addChild(cell, 2);
            board.SetAllBlockVec(cell);
            // Called once per cell, so a topic with four cells is pushed four times. All cells are
            // in before the button loop below asks for the random words.
            board.PushWord(data.TopicID);
            cells.push_back(cell);
        }
        for (int index = 0; index < kCandidateCount; ++index) {
            ChoseWordMenu::sInitData data;
            data.Index = index;
            // Index counts from 0 but places from 1: button 0 stands at place 1, button 15 at
            // place 16.
            data.Pos = PlaceToPoint(index + 1, kPanelStep, kPanelColumns, kPanelRows, kPanelOrigin);
            auto button = ChoseWordMenu::createPoint(data);
            button->setPosition(data.Pos);
            button->SetWord(board.GetRandWordVec()[static_cast<std::size_t>(index)]);
            addChild(button);
            board.PushChoseWordMenu(button);
            buttons.push_back(button);
        }
        for (const auto& cell : cells) {
            cell->playFlipEffect();
        }
        for (const auto& button : buttons) {
            button->playFlipEffect();
        }
    }

    /// Shows the deal of the selected answer, as the scene does when an answer is selected.
    void showDeal() {
        ModeManage& board = *ModeManage::getinstance();
        // Looks the deal up by the answer now selected, so a selection must come first, and the
        // deal needs an entry for each button's index.
        const std::vector<std::string> deal = board.GetWordManageMap(board.GetAnswerId());
        for (const auto& button : buttons) {
            button->SetWord(deal[static_cast<std::size_t>(button->GetInitData().Index)]);
            // White marks a button as free, which the spelling loop in the test looks for. Used
            // buttons are not recoloured as BoardTest does, so call this before anything is spelt.
            button->SetChoseWordColor(kFreeWhite);
            button->SetChoseMenuVisible(true);
        }
    }

    std::vector<Handle<BlockSp>> cells;
    std::vector<Handle<ChoseWordMenu>> buttons;
};

class Board : public Journey {};

TEST_F(Board, ACrosswordDealtSpeltInPartAndWithACandidateStruckOut) {
    step(1);
    DataManagement& store = *DataManagement::getInstance();
    store.SetGameMode(GAME_PVE);
    // Mode and level are set before the board is asked for, in the order of BoardTest::startLevel;
    // the question list is not filled by hand, only checked afterwards.
    store._pveLevelBase = 10000;
    store._pveLevelIndex = 1;
    ModeManage& board = *ModeManage::getinstance();
    ASSERT_EQ(store.questionlist_vec.size(), 2u) << "the road's first level is a crossword of two answers";
    // Both ids in list order: 12 and 34 would give "12_34", and "34_12" would be another key.
    const std::string key = std::to_string(store.questionlist_vec[0]) + "_" + std::to_string(store.questionlist_vec[1]);
    const Value& puzzle = store.GetPVEMapData().at(key);

    auto picture = std::make_shared<BoardPicture>();
    picture->build(puzzle["LevelData"].asMap());
    Director::getInstance()->replaceScene(Scene::containing(picture));
    step(1.5);

    // Slide along the first answer, as the finger does, a frame at each cell.
    const int first = store.questionlist_vec[0];
    std::vector<Handle<BlockSp>> across;
    for (const auto& cell : picture->cells) {
        // A search, not a comparison, so a cell whose AnswerType holds more than this id is taken
        // too.
        if (cell->GetInitData().AnswerType.find(std::to_string(first)) != std::string::npos) {
            across.push_back(cell);
        }
    }
    board.SetIsSliding(true);
    for (const auto& cell : across) {
        board.SetSlidePosition(cell->GetInitData().Pos);
        step(1.0 / 60);
    }
    board.SetSlidePosition(across.back()->GetInitData().Pos);
    board.SetIsSliding(false);
    // No frame runs between the end of the slide and this check. It stops the test here because
    // showDeal reads the deal of this very answer.
    ASSERT_EQ(board.GetAnswerId(), first);
    picture->showDeal();

    // Spell the answer's first three characters, and strike out a candidate that is no part of it.
    std::vector<std::string> answer;
    Jiezi(board.GetAnswerFormXml(first), answer);
    for (std::size_t i = 0; i < 3; ++i) {
        for (const auto& button : picture->buttons) {
            // Asking for white skips buttons already used, so a character that occurs twice takes
            // two buttons; the break keeps it to one tap per character.
            if (button->GetWord().text() == answer[i] && button->picture().color() == kFreeWhite) {
                button->Touchend();
                break;
            }
        }
    }
    for (const auto& button : picture->buttons) {
        const std::string& character = button->GetWord().text();
        // Compared with the whole answer, not just the three characters spelt, so no candidate
        // still needed is struck out.
        if (std::find(answer.begin(), answer.end(), character) == answer.end()) {
            button->SetErrorWord(1.0f, 0.1f);
            break;
        }
    }
    step(0.5);
    EXPECT_THAT(driver().nodes(), Contains(Field(&drive::Driver::NodeInfo::text, answer[2])));
    // Only the making of the picture is checked, not its content. As the check above does not end
    // the test, the picture is attempted even when that one fails.
    EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../board.png"));
}

} // namespace
} // namespace mirvo::test
