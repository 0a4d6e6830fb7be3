// Touches on the board: a slide selects the word under the finger, a tap on a filled cell of the selected word
// takes its character back; and what the screen shows of the selection: the selected word's question and its
// candidates.

#include "engine/Touch.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/kit/MusicManager.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirvo {
namespace {

/// A point on the edge of a cell's square still hits the cell.
bool hits(const BlockSp& cell, Vec2 point) {
    // Measured from the position in the cell's start data, which is also what the touch methods
    // compare to tell cells apart.
    const Vec2 centre = cell.GetInitData().Pos;
    return std::fabs(point.x - centre.x) <= GameScene::kHitHalf && std::fabs(point.y - centre.y) <= GameScene::kHitHalf;
}

// The label's text alone decides this; clearing it is what makes a cell count as empty.
bool isFilled(const BlockSp& cell) {
    return !cell.GetWordLable().text().empty();
}

// The list is comma-separated: "12" gives one id and "12,34" gives two, as for a cell shared by
// two words.
std::vector<std::string> idsOf(const std::string& answerType) {
    std::vector<std::string> ids;
    split_1(answerType, ",", ids);
    return ids;
}

} // namespace

// Remembers the filled cell under the finger so that onBoardTouchEnded can recognise a tap. It
// returns false only while touches are locked or no board exists; a touch that hits no cell still
// returns true.
bool GameScene::onBoardTouchBegan(const Touch& touch) {
    if (!m_canTouch) {
        return false;
    }
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return false;
    }
    board->SetIsSliding(true);
    const Vec2 point = fromScene(touch.location);
    // Loops over a copy, because SetChosedVec below works on the same board.
    for (const Handle<BlockSp>& cell : CellList(board->GetChosenBlockVec())) {
        // Solved cells and empty cells have nothing to take back, so they are not remembered.
        if (!hits(*cell, point) || cell->GetIsRight() || !isFilled(*cell)) {
            continue;
        }
        m_touchedBlock = cell;
        CellList& picked = board->GetChosedVec();
        // The cell is added unless the list already holds entries for this position alone. An
        // empty list must be excluded first, since all_of is true for it.
        const bool onlyHere = !picked.empty() && std::all_of(picked.begin(), picked.end(), [&](const auto& other) {
            return other->GetInitData().Pos == cell->GetInitData().Pos;
        });
        if (!onlyHere) {
            board->SetChosedVec(cell);
        }
    }
    return true;
}

void GameScene::onBoardTouchMoved(const Touch& touch) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const Vec2 step = touch.location - touch.previousLocation;
    // Adds up the path travelled, not the distance from the start: 6 to the right and 6 back make
    // 12.
    m_slideDistance += std::sqrt(step.x * step.x + step.y * step.y);
    // Until the path is longer than the threshold the board gets (0, 0) in place of a finger
    // position, so a slight tremble during a tap gives it no slide.
    board->SetSlidePosition(m_slideDistance > kSlideThreshold ? fromScene(touch.location) : Vec2{0, 0});
}

void GameScene::onBoardTouchEnded(const Touch& touch) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        // The path is cleared even without a board, so it can't carry over into the next touch.
        m_slideDistance = 0;
        return;
    }
    board->SetIsSliding(false);
    const Vec2 point = fromScene(touch.location);
    for (const Handle<BlockSp>& cell : CellList(board->GetChosenBlockVec())) {
        // A long enough path makes this the end of a slide, which takes nothing back.
        if (!hits(*cell, point) || m_slideDistance >= kSlideThreshold) {
            continue;
        }
        // The cell is held weakly, so it may have been destroyed since the touch began; a null
        // handle then fails the test below.
        const Handle<BlockSp> touched = m_touchedBlock.lock();
        if (cell->GetIsRight() || !isFilled(*cell) || !touched ||
            touched->GetInitData().Pos != cell->GetInitData().Pos) {
            m_touchedBlock.reset();
            continue;
        }
        // The touch began and ended on this filled cell: its character goes back to its candidate, and the cell
        // looks empty again, no longer red from a wrong answer.
        cell->GetWordLable().setText("");
        cell->BlockSetColor(kFreeWhite);
        MusicManager::getInstance()->playEffect(Sound::Cancel);
        // Runs after the cell is cleared, and uses the touched cell's number to find the candidate
        // that had filled it.
        RemoveCheXiao(touched->GetInitData().MarkNum, touched->GetInitData().AnswerType);
        cell->SetIsRight(false);
        // One tap empties one cell at most.
        break;
    }
    // Without this reset the next tap would start with the old path and could count as a slide.
    m_slideDistance = 0;
}

void GameScene::ShowTimu() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const CellList& chain = board->GetChosenBlockVec();
    if (chain.empty()) {
        return;
    }
    // The first cell of the chain stands for the whole selection.
    const std::vector<std::string> ids = idsOf(chain.front()->GetInitData().AnswerType);
    bool changes = false;
    // With one id the panel is rebuilt only when the word differs from the one shown, so repeated
    // calls for the same word don't replay the sound or mix the candidates again.
    if (ids.size() == 1) {
        changes = std::atoi(ids[0].c_str()) != m_shownAnswerId;
    } else if (ids.size() == 2) {
        changes = !(std::atoi(ids[0].c_str()) == m_shownAnswerId && std::atoi(ids[1].c_str()) == m_shownAnswerId);
    }
    if (changes) {
        m_timuLabel->setText("");
        DataManagement& store = *DataManagement::getInstance();
        MusicManager::getInstance()->playEffect(Sound::SlipQuestion);
        switch (store.GetGameMode()) {
        case GAME_PVP: {
            // The topic number counts from 1 and the question list from 0, so topic 1 reads entry
            // 0.
            const int question = ModeManage::questionIdAt(static_cast<std::size_t>(m_topicNum - 1));
            AddTimoLable(board->GetQuestionFormXml(question));
            if (ids.size() == 1) {
                addAnswerLabel(board->GetAnswerFormXml(question));
            }
            break;
        }
        case GAME_PVE:
            AddTimoLable(board->GetQuestionFormXml(board->GetAnswerId()));
            // The flag lets the guide's first question scene play once for this GameScene, however
            // often the word changes.
            if (store.getIsPVENewbieGuide() && !m_isPveGuideShown) {
                if (Handle<NewbieGuide> guide = m_newbieGuide.lock()) {
                    guide->RemoveMengbang();
                    guide->RemoveShouzhi();
                    guide->MengBan(true, {0, 0}, {0, 0});
                    guide->AddjuqingByID(ST_PVE_FIRST_QUESTION);
                }
                m_isPveGuideShown = true;
            }
            break;
        case GAME_FD:
            AddTimoLable(board->GetQuestionFormXml(board->GetAnswerId()));
            break;
        default:
            break;
        }
        // Picks and typed characters belong to the previous word, so both lists are emptied before
        // the candidates are laid out for the new one.
        board->GetChosedVec().clear();
        board->GetAnswer().clear();
        RandWordPosition();
    }
    // Updated even when nothing was redrawn, so the next call compares with the board's current
    // word.
    m_shownAnswerId = board->GetAnswerId();
}

// Gives a character taken off the board back to its candidate: finds which candidate filled the
// cell, makes that button white again and deletes the entry.
void GameScene::RemoveCheXiao(int markNum, const std::string& answerType) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const CellList& chain = board->GetChosenBlockVec();
    const bool inChain = std::any_of(chain.begin(), chain.end(), [&](const Handle<BlockSp>& cell) {
        return cell->GetInitData().MarkNum == markNum;
    });
    // A cell outside the selected word is ignored, since the buttons shown belong to the
    // selection.
    if (!inChain) {
        return;
    }
    // Maps an answer id to its placed candidates, each as candidate index to cell number.
    // Candidate 5 placed in cell 40 for answer 7 is [7][5] = 40.
    AnswerRecord& placed = board->GetchooseWordManage();
    const int selected = board->GetAnswerId();
    // Frees the first candidate of the answer's record that filled this cell; false when the record has none.
    const auto freeFrom = [&](int answer) {
        const auto record = placed.find(answer);
        if (record == placed.end()) {
            return false;
        }
        for (auto entry = record->second.begin(); entry != record->second.end(); ++entry) {
            // The cell number is the value, not the key, so the entries have to be searched one by
            // one.
            if (entry->second != markNum) {
                continue;
            }
            for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
                if (button->GetInitData().Index == entry->first) {
                    button->SetChoseWordColor(kFreeWhite);
                }
            }
            // The button loop needs entry->first, so the erase comes after it; returning at once
            // keeps the loop from advancing the erased iterator.
            record->second.erase(entry);
            return true;
        }
        return false;
    };
    const std::vector<std::string> ids = idsOf(answerType);
    if (ids.size() == 1) {
        freeFrom(selected);
    } else if (ids.size() == 2) {
        const int first = std::atoi(ids[0].c_str());
        const int second = std::atoi(ids[1].c_str());
        const bool selectedHere = selected == first || selected == second;
        // The character may have been placed while either word was selected.
        if (selectedHere && !freeFrom(first)) {
            freeFrom(second);
        }
    }
}

} // namespace mirvo
