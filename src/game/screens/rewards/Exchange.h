#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "tables/Value.h"

namespace mirvo {

class Label;
class TabbedList;

/// What the exchange offers, as its list request and the delivery form name it.
enum ExchangeType : int { EXCHANGE_QCOIN = 6, EXCHANGE_PHONE_CREDIT = 7, EXCHANGE_GOODS = 8 };

/// The ticket exchange: the server's goods of one kind at a time (Q coins, phone credit, goods), each with its
/// stock and its cost in tickets. An offer that the tickets and the stock allow opens the delivery form.
class Exchange : public Layer, public TableViewDataSource {
public:
    /// The tabs: tab n lists the goods of kind n + 5.
    enum MENU_TYPE : int { MENU_QCOIN = 1, MENU_PHONE_CREDIT = 2, MENU_GOODS = 3 };
    static constexpr int kBackTag = 0;
    /// A row's exchange button has this tag plus its row.
    static constexpr int kRowTag = 100;

    Exchange();
    static Handle<Exchange> create();

    /// Every button: back, a tab or a row.
    void MenuAllCallback(MenuItem& sender);
    void setButtonState(MENU_TYPE tab);
    /// A new list, an accepted exchange or a new ticket count; acted on a moment later.
    void MessageCallBack(const Value& object);
    void MsssageDilewith(Node& carrier);

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    int exchangeType() const { return m_ChangeType; }
    TabbedList& list() const { return *m_list; }

private:
    bool init();
    void initUi();
    void showKind(MENU_TYPE tab);
    void chooseRow(int row);
    void closeExchange();
    void showTip(const char* text, int z);
    void TableIndex(TableViewCell& cell, int idx);

    Label* m_ticketLabel = nullptr;
    int m_ChangeType = EXCHANGE_QCOIN;
    Handle<TabbedList> m_list;
};

} // namespace mirvo
