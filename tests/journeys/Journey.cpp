// What journeys share beyond the driver: playing the answer scene's board as a player who knows the answers.

#include "journeys/Journey.h"

#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"

#include <optional>
#include <vector>

namespace mirvo::test {
namespace {

// Can be null; answerTheBoard waits until it is not before cellsOf dereferences it.
GameScene* game() {
    return DataManagement::getInstance()->GetGameScene();
}

/// The answer cells of an answer id, in place order.
std::vector<Handle<BlockSp>> cellsOf(int answerId) {
    std::vector<Handle<BlockSp>> cells;
    for (const Handle<BlockSp>& cell : game()->answerCells()) {
        std::vector<std::string> ids;
        split_1(cell->GetInitData().AnswerType, ",", ids);
        // A cell can belong to several answers: "3,7" puts it in both 3 and 7. Whole ids are
        // compared, so 1 does not match 12.
        if (std::find(ids.begin(), ids.end(), std::to_string(answerId)) != ids.end()) {
            cells.push_back(cell);
        }
    }
    // The slide's two ends and the pairing of cell k with character k both rely on this order.
    ChoseWordMenu::PaiXu(cells);
    return cells;
}

/// The middle of the candidate button that shows the character and is still free.
std::optional<Vec2> candidate(const std::string& character) {
    for (const Handle<ChoseWordMenu>& button : ModeManage::existingInstance()->GetChoseWordMenu()) {
        if (button->GetWord().text() == character && button->picture().color() == Color3B{255, 255, 255} &&
            button->picture().opacity() == 255) {
            return button->position();
        }
    }
    return std::nullopt;
}

} // namespace

void Journey::answerTheBoard() {
    ASSERT_TRUE(runUntil([] { return game() && game()->canTouch(); }, 15)) << "the board's clock never started";
    step(0.2);
    // A copy, so the loop does not hang on the store's own list while drags and taps run the game.
    const std::vector<int> ids = DataManagement::getInstance()->questionlist_vec;
    for (const int id : ids) {
        const std::vector<Handle<BlockSp>> cells = cellsOf(id);
        ASSERT_FALSE(cells.empty()) << "no cells of answer " << id;
        if (ids.size() > 1) {
            m_driver->drag(cells.front()->GetInitData().Pos, cells.back()->GetInitData().Pos);
        }
        std::vector<std::string> characters;
        Jiezi(ModeManage::existingInstance()->GetAnswerFormXml(id), characters);
        for (std::size_t k = 0; k < cells.size() && k < characters.size(); ++k) {
            // Read from the cell at its turn, so a character already there, given or filled
            // through a crossing answer, is not tapped again. With cells A, empty, C and the
            // answer ABC, only B is tapped.
            if (!cells[k]->GetWordLable().text().empty()) {
                continue;
            }
            // Looked up afresh for each character, since earlier taps can use up buttons.
            const std::optional<Vec2> at = candidate(characters[k]);
            ASSERT_TRUE(at) << "no free candidate shows " << characters[k];
            m_driver->tap(*at);
        }
    }
}

} // namespace mirvo::test
