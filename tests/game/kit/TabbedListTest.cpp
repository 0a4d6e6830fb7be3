/*
 * Builds a list screen with a title, tabs, a back button and a table on the fixture's scene and
 * works it by taps at scene positions. The screen of numbered rows is both source and delegate of
 * the table: it is asked for cells and told which row was touched. Taps on tabs and on the back
 * button arrive through callbacks that the fixture records. Each test calls open() first, since
 * that creates the screen and connects the callbacks.
 */
#include "game/kit/TabbedList.h"

#include "game/kit/KitFixture.h"

#include <string>

namespace mirvo::test {
namespace {

/// A screen of numbered rows in two tabs, as the lists of the game are built.
class NumberedRows : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfCells(TableView&) override { return rows; }
    Size cellSize(TableView&, int) override { return TabbedList::kRowSize; }
    Handle<TableViewCell> cellAt(TableView& table, int index) override {
        auto cell = TabbedList::freshCell(table);
        auto label = Label::create("row " + std::to_string(index), 40);
        label->setPosition(474, 117);
        cell->addChild(label);
        return cell;
    }
    void cellTouched(TableView&, TableViewCell& cell) override { touched.push_back(cell.index()); }

    int rows = 20;
    std::vector<int> touched;
};

class TabbedLists : public KitTest {
protected:
    TabbedList& open(std::vector<TabOptions> tabs) {
        rows = std::make_shared<NumberedRows>();
        scene->addChild(rows);
        // The rows object serves as parent, data source and delegate at once. The fixture keeps
        // handles to it and to the list, so both stay valid until the test ends.
        list = addTabbedList(*rows,
                             {.title = "邮     件",
                              .backdrop = "Background/AchieveBg.png",
                              .tabs = std::move(tabs),
                              .tableSize = {1070, 1362},
                              .backTag = 1},
                             *rows, rows.get());
        list->onBack = [this] { ++backs; };
        list->onTab = [this](int index) { tabsOpened.push_back(index); };
        run(0.05);
        return *list;
    }
    static std::vector<TabOptions> twoTabs() {
        // The last number is the tag. The second tab has tag 2 but index 1, so a mix-up of the two
        // would show in the checks.
        return {{"系统邮件", "Mail/an.png", "Mail/liang.png", {0.285f, 0.85f}, 0},
                {"好友邮件", "Mail/an1.png", "Mail/liang1.png", {0.715f, 0.85f}, 2}};
    }

    Handle<NumberedRows> rows;
    Handle<TabbedList> list;
    int backs = 0;
    std::vector<int> tabsOpened;
};

TEST_F(TabbedLists, TheOpenTabIsBrightAndCannotBeTapped) {
    // The closed pictures get a known size, which gives the tabs an area that the taps can hit.
    platform.addPicture("Mail/an.png", 300, 100);
    platform.addPicture("Mail/an1.png", 300, 100);
    TabbedList& tabs = open(twoTabs());
    EXPECT_EQ(tabs.openTab(), 0);
    EXPECT_FALSE(tabs.tabItem(0).isEnabled());
    EXPECT_EQ(tabs.tabLabel(0).color(), TabbedList::kOpenCaption);
    EXPECT_EQ(tabs.tabLabel(1).color(), TabbedList::kClosedCaption);
    EXPECT_FALSE(tabs.tabDot(1).isVisible());
    EXPECT_EQ(tabs.tabItem(1).tag(), 2);

    // The open tab is disabled, so tapping it must not report a change.
    tap({0.285f * 1080, 0.85f * 1920});
    EXPECT_TRUE(tabsOpened.empty());
    tap({0.715f * 1080, 0.85f * 1920});
    EXPECT_EQ(tabsOpened, (std::vector<int>{1}));
    EXPECT_EQ(tabs.openTab(), 1);
    EXPECT_TRUE(tabs.tabItem(0).isEnabled());
    EXPECT_EQ(tabs.tabLabel(0).color(), TabbedList::kClosedCaption);
    // With two tabs, index 5 does not exist, and the request leaves the open tab as it was.
    tabs.showTab(5);
    EXPECT_EQ(tabs.openTab(), 1);
}

TEST_F(TabbedLists, TheBackButtonStandsInTheTopRightCorner) {
    TabbedList& tabs = open({});
    EXPECT_EQ(tabs.tabCount(), 0);
    EXPECT_EQ(tabs.backButton().tag(), 1);
    tap({0.937f * 1080, 0.9358f * 1920});
    EXPECT_EQ(backs, 1);
}

TEST_F(TabbedLists, RowsFillTheListFromTheTopAndATapReachesTheScreen) {
    TabbedList& tabs = open(twoTabs());
    EXPECT_EQ(tabs.table().position(), (Vec2{54, 0.06f * 1920}));
    EXPECT_EQ(tabs.table().cellCount(), 20);
    const TableViewCell* first = tabs.table().cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    const float top = 0.06f * 1920 + 1362;
    // A row is 235 high, so this point is the upper edge of row 0 and must meet the top of the
    // table at 1477.2.
    EXPECT_NEAR(first->toScene({0, 235}).y, top, 0.5f);
    // Row 0 covers the first 235 below the top and row 1 the next, up to 470, so 300 lands in row
    // 1.
    tap({540, top - 300});
    EXPECT_EQ(rows->touched, (std::vector<int>{1}));

    rows->rows = 2;
    // The new number of rows is taken over by reloading the table.
    tabs.table().reloadData();
    EXPECT_EQ(tabs.table().cellCount(), 2);
}

} // namespace
} // namespace mirvo::test
