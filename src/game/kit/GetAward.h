#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "game/model/GameEnums.h"

#include <vector>

namespace mirvo {

/// One reward: the picture of its kind with the amount under it or on it; a title shows its badge alone.
class AwardIcon : public Sprite {
public:
    static Handle<AwardIcon> creteAwardIcon(AWARD_TYPE kind, int amount);
    /// The badge frame shown for a title reward; empty for other kinds.
    static std::string titleBadge(AWARD_TYPE kind);

private:
    bool Init(AWARD_TYPE kind, int amount);
};

/// The popup "恭喜您获得" that shows what the player has just received. Callers gather the amounts in the data
/// store's pending counters and award map; the popup takes the map's rewards in kind order and empties it, lays
/// them out (three or more in a list of rows of three), and its OK button zeroes the counters and closes it. A
/// title reward is worn at once, and its achievement counts one second later, whatever screen is up by then.
class GetAward : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr int kIconTag = 100;

    static Handle<GetAward> create();

    /// Closes the popup and clears the pending rewards.
    void ButtonCallBack();

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    int awardCount() const { return _awardCount; }
    TableView* table() const { return _tableView; }

private:
    bool init();
    void createTable();
    void TableIndex(TableViewCell& cell, int row);

    TableView* _tableView = nullptr;
    int _awardCount = 0;
    std::vector<AWARD_TYPE> m_vecAwardType;
    std::vector<int> m_vecAwardNum;
};

/// Shows a daily sign-in reward of the given kind (1 gold, 2 stamina, 3 diamonds, 4 tickets, 5 to 8 mentor cards,
/// 9 VIP time) and amount in a reward popup on `parent`; any other kind shows an empty one.
void AddBuyTishiPrduct(Node& parent, int kind, int amount);

} // namespace mirvo
