// The lists that the server replaces whole (mail, rank list, exchange mall) and the pending-reward pipeline of
// the reward popup.

#include "game/model/DataManagement.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo {

namespace {

/// The reward kind of each pending-amount slot.
constexpr std::array<AWARD_TYPE, kAwardSlotCount> kSlotKinds = {
    AWARD_TILI,     AWARD_GOLD,    AWARD_DIAMOND, AWARD_DUIHUAN, AWARD_DAOSHI03, AWARD_DAOSHI02, AWARD_DAOSHI04,
    AWARD_DAOSHI01, AWARD_TITLE39, AWARD_TITLE40, AWARD_TITLE41, AWARD_VIP,      AWARD_TILI_MAX};

/// The order in which the slots enter the award map.
constexpr std::array<std::size_t, kAwardSlotCount> kInsertOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11};

} // namespace

void DataManagement::DeleteMessageFromMailVector(MAIL_TPYE type, int index) {
    spdlog::debug("removing mail {} of list {}", index, static_cast<int>(type));
    std::vector<MailData>* list = type == MAIL_SYSTEM   ? &_systemMailVec
                                  : type == MAIL_FRIEND ? &_friendMailVec
                                                        : nullptr;
    if (list && index >= 0 && static_cast<std::size_t>(index) < list->size()) {
        list->erase(list->begin() + index);
    }
}

void DataManagement::ClearRankingListVector() {
    _userData._RankingList = RankingList{};
}

void DataManagement::ClearMallVctor() {
    _userData._mall = Mall{};
}

void DataManagement::CleanTtemData() {
    _userData._awardNum.fill(0);
}

void DataManagement::setPendingAward(AWARD_TYPE kind, int amount) {
    const auto slot = std::find(kSlotKinds.begin(), kSlotKinds.end(), kind);
    if (slot != kSlotKinds.end()) {
        _userData._awardNum[static_cast<std::size_t>(slot - kSlotKinds.begin())] = amount;
    }
}

void DataManagement::insertDataToMap() {
    for (const std::size_t slot : kInsertOrder) {
        if (const int amount = _userData._awardNum[slot]; amount != 0) {
            m_mapAward.emplace(kSlotKinds[slot], amount);
        }
    }
}

} // namespace mirvo
