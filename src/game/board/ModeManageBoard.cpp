// What the board knows of the grid on screen, and the selection of an answer by a finger's slide.

#include "engine/NotificationCentre.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ModeManage.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace mirvo {
namespace {

/// Cells are the same when they stand at the same place; no list compares the cells themselves.
bool samePlace(const BlockSp& a, const BlockSp& b) {
    return a.GetInitData().Pos == b.GetInitData().Pos;
}

std::vector<std::string> answerIdsOf(const BlockSp& cell) {
    std::vector<std::string> ids;
    split_1(cell.GetInitData().AnswerType, ",", ids);
    return ids;
}

/// The answer id that two neighbours of the slide path share, the earlier cell's ids tried first; none when they
/// share none or either cell names more than two.
std::optional<std::string> sharedAnswer(const BlockSp& earlier, const BlockSp& later) {
    const std::vector<std::string> first = answerIdsOf(earlier);
    const std::vector<std::string> second = answerIdsOf(later);
    const std::string& whole1 = earlier.GetInitData().AnswerType;
    const std::string& whole2 = later.GetInitData().AnswerType;
    if (first.size() == 1 && second.size() == 1) {
        return whole1 == whole2 ? std::optional(whole1) : std::nullopt;
    }
    if (first.size() == 2 && second.size() == 1) {
        return first[0] == whole2 || first[1] == whole2 ? std::optional(whole2) : std::nullopt;
    }
    if (first.size() == 1 && second.size() == 2) {
        return whole1 == second[0] || whole1 == second[1] ? std::optional(whole1) : std::nullopt;
    }
    if (first.size() == 2 && second.size() == 2) {
        if (first[0] == second[0] || first[0] == second[1]) {
            return first[0];
        }
        if (first[1] == second[1] || first[1] == second[0]) {
            return first[1];
        }
    }
    return std::nullopt;
}

} // namespace

// ---- Board state ----

void ModeManage::SetBlockVec(const Handle<BlockSp>& cell) {
    const bool onPath =
        std::any_of(m_BlockVec.begin(), m_BlockVec.end(), [&](const auto& other) { return samePlace(*other, *cell); });
    if (!onPath) {
        m_BlockVec.push_back(cell);
    }
}

void ModeManage::SetAllBlockVec(const Handle<BlockSp>& cell) {
    m_AllBlockVec.push_back(cell);
}

void ModeManage::RemoveBlockFromAllVec(const BlockSp& cell) {
    const auto found = std::find_if(m_AllBlockVec.begin(), m_AllBlockVec.end(),
                                    [&](const auto& other) { return samePlace(*other, cell); });
    if (found != m_AllBlockVec.end()) {
        (*found)->SetIsRight(true);
    }
}

void ModeManage::pushBackChosenBlock(const Handle<BlockSp>& cell) {
    const auto found = std::find_if(m_ChosenBlockVec.begin(), m_ChosenBlockVec.end(),
                                    [&](const auto& other) { return samePlace(*other, *cell); });
    if (found != m_ChosenBlockVec.end()) {
        m_ChosenBlockVec.erase(found);
    }
    m_ChosenBlockVec.push_back(cell);
}

CellList& ModeManage::GetChosenBlockVec() {
    std::sort(m_ChosenBlockVec.begin(), m_ChosenBlockVec.end(),
              [](const auto& a, const auto& b) { return a->GetInitData().MarkNum < b->GetInitData().MarkNum; });
    return m_ChosenBlockVec;
}

void ModeManage::PvpModeEnd() {
    m_BlockVec.clear();
    m_AllBlockVec.clear();
    m_ChosenBlockVec.clear();
    m_Answer.clear();
    m_IsSliding = false;
    // The cells picked for taking back belong to the grid that is going.
    m_ChosedVec.clear();
}

// ---- Slide selection ----

void ModeManage::SetSlidePosition(Vec2 position) {
    m_SlidePosition = position;
    Judge();
}

void ModeManage::Judge() {
    bool joined = false;
    // Each pair that shares an answer starts the chain over, so the last such pair of the path decides.
    for (std::size_t i = 0; i + 1 < m_BlockVec.size(); ++i) {
        const std::optional<std::string> selected = sharedAnswer(*m_BlockVec[i], *m_BlockVec[i + 1]);
        if (!selected) {
            continue;
        }
        joined = selectCells(*selected) || joined;
    }
    if (joined) {
        m_BlockVec.clear();
        NotificationCentre::getInstance()->post(kNotificationShowTimu);
    }
}

bool ModeManage::selectCells(const std::string& selected) {
    bool joined = false;
    m_ChosenBlockVec.clear();
    for (const Handle<BlockSp>& cell : m_AllBlockVec) {
        cell->ReMoveChoseEffect();
        const std::vector<std::string> ids = answerIdsOf(*cell);
        int joins = 0;
        if (ids.size() == 1) {
            joins = selected == cell->GetInitData().AnswerType ? 1 : 0;
        } else if (ids.size() == 2) {
            joins = (selected == ids[0] ? 1 : 0) + (selected == ids[1] ? 1 : 0);
        }
        for (int join = 0; join < joins; ++join) {
            joined = true;
            pushBackChosenBlock(cell);
            cell->playChosedEffect();
            m_AnswerId = std::atoi(selected.c_str());
        }
    }
    return joined;
}

void ModeManage::chooseWord(int answerId) {
    if (selectCells(std::to_string(answerId))) {
        NotificationCentre::getInstance()->post(kNotificationShowTimu);
    }
}

} // namespace mirvo
