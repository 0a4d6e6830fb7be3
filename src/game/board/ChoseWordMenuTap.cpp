// A tap on a candidate: a free button fills the first empty cell of the chosen chain, a used one takes its
// character back.

#include "game/board/BlockSp.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/kit/MusicManager.h"
#include "game/model/DataManagement.h"

#include <algorithm>

namespace mirvo {
namespace {

bool isEmpty(const BlockSp& cell) {
    return cell.GetWordLable().text().empty();
}

} // namespace

void ChoseWordMenu::Touchend() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board || board->GetChosenBlockVec().empty()) {
        return;
    }
    const DataManagement& store = *DataManagement::getInstance();
    if (store.GetGameMode() == GAME_PVP && store.getIsNewbieGuide()) {
        // The tutorial moves its finger on with every tap, also one that then changes nothing.
        boardHost().NewGuide();
        board = ModeManage::existingInstance();
        if (!board) {
            return;
        }
    }
    const CellList chain = board->GetChosenBlockVec();
    const auto firstEmpty =
        std::find_if(chain.begin(), chain.end(), [](const Handle<BlockSp>& cell) { return isEmpty(*cell); });

    // The tint is set on the picture alone, so that the touch-disabled mark stays as it is.
    if (m_MenuSprite->color() == kUsedGreen) {
        if (CheXiao()) {
            MusicManager::getInstance()->playEffect(Sound::Cancel);
            m_MenuSprite->setColor(kFreeWhite);
        }
        return;
    }
    if (firstEmpty == chain.end()) {
        return;
    }
    const std::vector<std::string> deal = board->GetWordManageMap(board->GetAnswerId());
    const auto index = static_cast<std::size_t>(m_InitData.Index);
    if (m_InitData.Index < 0 || index >= deal.size() || deal[index].empty()) {
        return;
    }

    MusicManager::getInstance()->playEffect(Sound::Selected);
    m_MenuSprite->setColor(kUsedGreen);
    (*firstEmpty)->SetWord(deal[index]);
    m_MenuIsRight = true;
    AddCheXiao(static_cast<int>(firstEmpty - chain.begin()));
    JudgeAnswer();
}

void ChoseWordMenu::AddCheXiao(int position) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const CellList& chain = board->GetChosenBlockVec();
    if (position < 0 || static_cast<std::size_t>(position) >= chain.size()) {
        return;
    }
    const int index = m_InitData.Index;
    const int markNum = chain[static_cast<std::size_t>(position)]->GetInitData().MarkNum;
    const int answerId = board->GetAnswerId();

    AnswerRecord& record = board->GetchooseWordManage();
    const auto entry = record.find(answerId);
    if (entry == record.end()) {
        record.emplace(answerId, std::map<int, int>{{index, markNum}});
    } else if (entry->second.size() <= chain.size()) {
        entry->second.try_emplace(index, markNum);
    }
    board->SetchooseWordManage(index, markNum, answerId);
}

bool ChoseWordMenu::CheXiao() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return false;
    }
    AnswerRecord& record = board->GetchooseWordManage();
    const auto entry = record.find(board->GetAnswerId());
    if (entry == record.end()) {
        return false;
    }
    const auto pair = entry->second.find(m_InitData.Index);
    if (pair == entry->second.end()) {
        return false;
    }
    const int markNum = pair->second;
    // A cell solved meanwhile keeps its character, and the button stays used.
    for (const Handle<BlockSp>& cell : board->GetChosenBlockVec()) {
        if (!cell->GetIsRight() && cell->GetInitData().MarkNum == markNum) {
            cell->GetWordLable().setText("");
            cell->SetIsRight(false);
            entry->second.erase(pair);
            return true;
        }
    }
    return false;
}

} // namespace mirvo
