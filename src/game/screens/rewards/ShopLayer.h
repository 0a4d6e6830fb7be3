#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "tables/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mirvo {

class TabbedList;

/// The shop's tabs, in the order the shop shows them; each names its part of the catalogue.
enum SHOP_MENU_TYPE : int { SHOP_MENU_STAMINA = 1, SHOP_MENU_DIAMOND = 2, SHOP_MENU_GOLD = 3, SHOP_MENU_MENTOR = 4 };

/// The shop: stamina, diamonds, gold and mentor cards from the packaged catalogue, each offer priced in diamonds
/// or gold. A buy is checked against the balance first; the server takes the price and gives the offer, and its
/// pushes change the balances. Only mentor cards are counted here too, since the answer scene reads them.
class ShopLayer : public Layer, public TableViewDataSource {
public:
    static constexpr int kBackTag = 0;
    /// A buy button's tag is this plus its row.
    static constexpr int kBuyTag = 100;
    static constexpr char kCatalogueFile[] = "data/shopData.plist";
    /// Cards that one mentor offer sells.
    static constexpr int kMentorPack = 5;

    ShopLayer();
    /// A shop that goes, by its back button or with its scene, lets the currency bar open the next one.
    ~ShopLayer() override;
    static Handle<ShopLayer> create();

    void onEnter() override;

    /// Every button of the shop: back, a tab or a buy.
    void MenuAllCallback(MenuItem& sender);
    /// Shows the tab as the open one.
    void setButtonState(SHOP_MENU_TYPE tab);
    /// The server accepted the purchase.
    void MessageCallBack(const Value& object);

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    SHOP_MENU_TYPE currentTab() const { return m_ChangeType; }
    TabbedList& list() const { return *m_list; }
    /// The mentor card of a row of the mentor tab; 0 for a row that has none.
    static int mentorCard(int row);

private:
    bool init();
    void initUi();
    void switchTab(SHOP_MENU_TYPE tab);
    void buy(int row, const std::string& payType);
    void closeShop();
    /// Fills the row of the open tab into the cell.
    void TableIndex(TableViewCell& cell, int idx);
    const Value& tabOf(SHOP_MENU_TYPE tab) const;

    Value m_shopData;
    std::uint32_t m_ChangeCellNum = 0;
    SHOP_MENU_TYPE m_ChangeType = SHOP_MENU_STAMINA;
    int m_buyIndex = 0;
    /// The purchase that waits for the server: whether there is one, and the mentor card it buys, or 0.
    bool m_isBuying = false;
    int m_boughtCard = 0;
    Handle<TabbedList> m_list;
    std::vector<int> m_vecPropId;
    std::vector<std::string> m_vecPrice;
};

} // namespace mirvo
