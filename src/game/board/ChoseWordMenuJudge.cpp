// Judging a full answer, finding the crossing answers that a fill completed, and the end of a solved grid.

#include "engine/Log.h"
#include "engine/NotificationCentre.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/kit/MusicManager.h"
#include "game/model/DataManagement.h"

#include <algorithm>

namespace mirvo {
namespace {

// The key under which GameJudge starts the win and GameWin stops it; both must use the same one.
constexpr char kWinSchedule[] = "GameWin";
constexpr float kWinDelay = 0.5f;

void post(const char* name) {
    NotificationCentre::getInstance()->post(name);
}

/// The characters of the cells joined in order; nothing when a cell is still empty.
std::optional<std::string> joinedText(const CellList& cells) {
    // No cells at all give an empty text, not nothing; the caller skips that case before joining.
    std::string joined;
    for (const Handle<BlockSp>& cell : cells) {
        const std::string& character = cell->GetWordLable().text();
        if (character.empty()) {
            return std::nullopt;
        }
        joined += character;
    }
    return joined;
}

/// The cells of the grid that belong to an answer: a crossing cell once for each of its ids that is the answer's.
CellList cellsOfAnswer(const CellList& all, const std::string& answerId) {
    CellList cells;
    for (const Handle<BlockSp>& cell : all) {
        std::vector<std::string> ids;
        split_1(cell->GetInitData().AnswerType, ",", ids);
        // A cell takes part in at most two answers here: "11,12" is found for 11 and for 12, but a
        // cell with three ids is found for none.
        if (ids.size() > 2) {
            continue;
        }
        for (const std::string& id : ids) {
            if (id == answerId) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

} // namespace

// Gathers the chain's characters in the board's answer string and compares the result with the
// bank's text for the selected id. One empty cell ends the attempt without a verdict, so a tap
// that leaves gaps in the chain has no further effect.
void ChoseWordMenu::JudgeAnswer() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    // A copy, so the loops below do not depend on what the calls inside them do to the board's own
    // list.
    const CellList chain = board->GetChosenBlockVec();
    std::string& answer = board->GetAnswer();
    for (const Handle<BlockSp>& cell : chain) {
        const std::string& character = cell->GetWordLable().text();
        if (character.empty()) {
            // The reference is to the board's own string, so this drops the characters gathered so
            // far and the next attempt starts afresh.
            answer.clear();
            return;
        }
        board->addAnswer(character);
    }

    const int answerId = board->GetAnswerId();
    const std::string expected = board->GetAnswerFormXml(answerId);
    log::debug("answer:{} right_answer:{}", answer, expected);
    const DataManagement& store = *DataManagement::getInstance();
    if (answer == expected) {
        log::debug("win");
        // An id already recorded keeps its first text, because try_emplace does not overwrite.
        board->GetcheckAnswerToServer().try_emplace(answerId, answer);
        for (const Handle<BlockSp>& cell : chain) {
            cell->BlockSetColor(kSolvedGreen);
            board->RemoveBlockFromAllVec(*cell);
        }
        board->GetAnswer().clear();
        if (store.GetGameMode() == GAME_PVE) {
            post(kNotificationPVEModeAddScore);
        }
        MusicManager::getInstance()->playEffect(Sound::Praise);
        GameJudge();
    } else {
        log::debug("lose");
        ErrorAnswer();
        // The board is looked up again in case the error effects ended the game.
        if (ModeManage* still = ModeManage::existingInstance()) {
            still->GetAnswer().clear();
        }
    }

    // This runs after a right and after a wrong verdict alike, since the same fill may have
    // completed a crossing answer. With a single question there is nothing to cross.
    if (store.GetGameMode() != GAME_PVP && store.questionlist_vec.size() > 1) {
        FDJudgeAllAnswer();
    }
}

void ChoseWordMenu::GameJudge() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const CellList& all = board->GetAllBlockVec();
    // The test is also true for an empty list, so a board without cells counts as solved.
    if (!std::all_of(all.begin(), all.end(), [](const Handle<BlockSp>& cell) { return cell->GetIsRight(); })) {
        return;
    }
    const DataManagement& store = *DataManagement::getInstance();
    switch (store.GetGameMode()) {
    case GAME_FD:
        scheduleOnce(
            kWinSchedule, [this](float seconds) { GameWin(seconds); }, kWinDelay);
        break;
    case GAME_PVP:
        if (!store._isAnswerRight) {
            log::debug("postNotificationPVPModeAddScore");
            post(kNotificationPVPModeAddScore);
        }
        break;
    case GAME_PVE:
        // The win waits for the score bar, which runs up to the time bonus first.
        schedule(
            kWinSchedule, [this](float seconds) { GameWin(seconds); }, kWinDelay);
        boardHost().StopTime();
        boardHost().PVEScheduleGetTimeScore();
        break;
    default:
        break;
    }
}

// For the competition this runs once. On the growth road it is called every half second and does
// nothing until the board allows the next topic.
void ChoseWordMenu::GameWin(float) {
    switch (DataManagement::getInstance()->GetGameMode()) {
    case GAME_FD:
        // Posted before GameEnd, which empties the cells, the records and the question list.
        post(kNotificationFDModeIswin);
        if (ModeManage* board = ModeManage::existingInstance()) {
            board->GameEnd();
        }
        break;
    case GAME_PVE: {
        ModeManage* board = ModeManage::existingInstance();
        if (!board) {
            // Without a board the awaited condition can no longer come true, so the repetition
            // ends here.
            unschedule(kWinSchedule);
        } else if (board->GetCanBeNextTopic()) {
            // Stopping the schedule first keeps a later tick from starting the win a second time.
            unschedule(kWinSchedule);
            boardHost().PVEScheduleWin();
        }
        break;
    }
    default:
        break;
    }
}

void ChoseWordMenu::ErrorAnswer() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    MusicManager::getInstance()->playEffect(Sound::AnswerError);
    for (const Handle<BlockSp>& cell : board->GetChosenBlockVec()) {
        // Cells already solved through a crossing answer keep their look: with one solved cell in
        // a chain of four, three turn red and blink.
        if (!cell->GetIsRight()) {
            cell->BlockSetColor(kErrorRed);
            cell->BlockBlink(0.4f, 2);
        }
    }
}

void ChoseWordMenu::FDJudgeAllAnswer() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const DataManagement& store = *DataManagement::getInstance();
    // A copy, because GameEnd clears the store's list and the loop must not depend on it.
    const std::vector<int> ids = store.questionlist_vec;
    bool solvedMore = false;
    // The first question of the list is judged only as the selected answer.
    for (std::size_t k = 1; k < ids.size(); ++k) {
        // Looked up in each round, as the posts and effects of the round before may have ended the
        // game.
        board = ModeManage::existingInstance();
        if (!board) {
            return;
        }
        const int id = ids[k];
        CellList cells = cellsOfAnswer(board->GetAllBlockVec(), std::to_string(id));
        if (cells.empty()) {
            continue;
        }
        // The joined text follows the order of the cells, so they must be in reading order before
        // the comparison.
        PaiXu(cells);
        const std::optional<std::string> joined = joinedText(cells);
        log::debug("answer_All:{}", joined.value_or(""));
        // An answer with an empty cell is not complete, whatever the bank holds for it.
        if (joined && *joined == board->GetAnswerFormXml(id)) {
            // Read before the loop below marks the cells as right; afterwards it would be false
            // every time. It keeps an answer solved earlier from scoring and sounding again on
            // each later fill.
            const bool wasOpen = std::any_of(cells.begin(), cells.end(),
                                             [](const Handle<BlockSp>& cell) { return !cell->GetIsRight(); });
            board->GetcheckAnswerToServer().try_emplace(id, *joined);
            for (const Handle<BlockSp>& cell : cells) {
                cell->BlockSetColor(kSolvedGreen);
                board->RemoveBlockFromAllVec(*cell);
                cell->SetIsRight(true);
            }
            if (wasOpen) {
                if (store.GetGameMode() == GAME_PVE) {
                    post(kNotificationPVEModeAddScore);
                }
                MusicManager::getInstance()->playEffect(Sound::Praise);
                solvedMore = true;
            }
        } else if (joined && id == board->GetAnswerId() &&
                   static_cast<std::size_t>(Countstrlength(*joined)) == cells.size()) {
            ErrorAnswer();
        }
    }
    // The grid is tested once after all answers are marked, so a fill that completes two of them
    // does not start the end of the game twice from here.
    if (solvedMore) {
        GameJudge();
    }
}

// Ascending place numbers suit both directions: in a grid 8 wide, a word going down from place 3
// has 3, 11 and 19. Equal numbers keep the order they came in.
void ChoseWordMenu::PaiXu(std::vector<Handle<BlockSp>>& cells) {
    log::debug("paixu:{}", cells.size());
    std::stable_sort(cells.begin(), cells.end(), [](const Handle<BlockSp>& a, const Handle<BlockSp>& b) {
        return a->GetInitData().MarkNum < b->GetInitData().MarkNum;
    });
}

} // namespace mirvo
