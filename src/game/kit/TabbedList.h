#pragma once

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"

#include <functional>
#include <string>
#include <vector>

namespace mirvo {

/// One tab of a tabbed list. Positions are fractions of the visible width and height.
struct TabOptions {
    std::string caption;
    /// The tab while it is not the open one, also while pressed; empty for the common tab.
    std::string picture;
    /// The tab while it is the open one; empty for the common tab.
    std::string openPicture;
    Vec2 at;
    int tag = Node::kNoTag;
};

struct TabbedListOptions {
    /// The page's title, on its plate.
    std::string title;
    /// A picture behind the page, at the centre and at 12/11 of its size; empty for none.
    std::string backdrop;
    /// No tabs for a list of one kind.
    std::vector<TabOptions> tabs;
    /// The list's size, and its lower-left corner as fractions of the visible width and height.
    Size tableSize{1070, 1480};
    Vec2 tableAt{0.05f, 0.06f};
    int backTag = Node::kNoTag;
    /// The z order of the menu of the back button and the tabs.
    int menuZ = 16;
};

/// The page that the friends, mail, rankings, tasks, shop and exchange share: the framed page with its title, a
/// back button in the top right corner, optional tabs and one vertical list of rows. The screen is the list's data
/// source (and delegate, when it wants taps on rows); it adds its own buttons to `menu()` or a menu of its own.
/// The open tab is drawn bright and cannot be tapped; the others are silver with blue-grey captions.
class TabbedList : public Node {
public:
    /// Every row of these lists.
    static constexpr Size kRowSize{948, 235};
    /// Where a list ends, as a fraction of the screen's height, when a button sits on the frame's lower ornament
    /// under it: just above that button, which then covers no row.
    static constexpr float kAboveBottomButton = 0.09f;
    static constexpr Color3B kOpenCaption{255, 255, 255};
    static constexpr Color3B kClosedCaption{62, 119, 160};

    static Handle<TabbedList> create(const TabbedListOptions& options, TableViewDataSource& source,
                                     TableViewDelegate* delegate = nullptr);

    /// The back button was pressed; the screen closes itself or goes back.
    std::function<void()> onBack;
    /// A tab was tapped and is now the open one.
    std::function<void(int index)> onTab;

    /// Shows tab `index` as the open one; an index without a tab changes nothing.
    void showTab(int index);
    int openTab() const { return m_open; }
    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    MenuItemSprite& tabItem(int index) const { return *m_tabs.at(static_cast<std::size_t>(index)).item; }
    Label& tabLabel(int index) const { return *m_tabs.at(static_cast<std::size_t>(index)).label; }
    /// The red dot on a tab, hidden until the screen shows it.
    Sprite& tabDot(int index) const { return *m_tabs.at(static_cast<std::size_t>(index)).dot; }

    TableView& table() const { return *m_table; }
    Menu& menu() const { return *m_menu; }
    NineSliceSprite& frame() const { return *m_frame; }
    MenuItemSprite& backButton() const { return *m_back; }

    /// A cell for a row: a free one of the table, emptied, or a new one.
    static Handle<TableViewCell> freshCell(TableView& table);

private:
    struct Tab {
        Handle<MenuItemSprite> item;
        Handle<Label> label;
        Handle<Sprite> dot;
    };
    void build(const TabbedListOptions& options, TableViewDataSource& source, TableViewDelegate* delegate);

    std::vector<Tab> m_tabs;
    int m_open = -1;
    Handle<TableView> m_table;
    Handle<Menu> m_menu;
    Handle<NineSliceSprite> m_frame;
    Handle<MenuItemSprite> m_back;
};

/// Builds the tabbed list on the screen, at its origin, and loads the rows.
Handle<TabbedList> addTabbedList(Node& screen, const TabbedListOptions& options, TableViewDataSource& source,
                                 TableViewDelegate* delegate = nullptr);

} // namespace mirvo
