/*
 * Assembles a full-screen list page: a framed backdrop layer, a menu with the back button and the
 * tabs, and a vertical table fed by the caller's data source. The open tab is the disabled menu
 * item, which gives it both its own picture and its deafness to taps. A tap first moves the open
 * state in showTab() and then reaches the screen through `onTab`. Creating the list does not load
 * rows; addTabbedList() does that once the list hangs on the screen.
 */
#include "game/kit/TabbedList.h"

#include "engine/Layer.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"

namespace mirvo {
namespace {

constexpr Vec2 kBackAt{0.937f, 0.9358f};
constexpr float kTabFontSize = 55;
constexpr char kTabDot[] = "PublicUI/tishi.png";
constexpr char kCommonTab[] = "PublicUI/tab.png";
constexpr char kCommonOpenTab[] = "PublicUI/tab_open.png";

std::string orCommon(const std::string& picture, const char* common) {
    return picture.empty() ? std::string(common) : picture;
}

// Turns fractions into a point: on a visible area of 1000 by 2000 starting at (0, 0), {0.05, 0.06}
// gives (50, 120).
Vec2 onScreen(Vec2 fractions) {
    return {fractions.x * VisibleRect::right().x, fractions.y * VisibleRect::top().y};
}

} // namespace

Handle<TabbedList> TabbedList::create(const TabbedListOptions& options, TableViewDataSource& source,
                                      TableViewDelegate* delegate) {
    auto list = std::make_shared<TabbedList>();
    list->build(options, source, delegate);
    return list;
}

Handle<TabbedList> addTabbedList(Node& screen, const TabbedListOptions& options, TableViewDataSource& source,
                                 TableViewDelegate* delegate) {
    auto list = TabbedList::create(options, source, delegate);
    screen.addChild(list);
    list->table().reloadData();
    return list;
}

void TabbedList::build(const TabbedListOptions& options, TableViewDataSource& source, TableViewDelegate* delegate) {
    setContentSize(VisibleRect::getVisibleRect().size);
    // The page in a layer of its own under the list, whatever z orders the page uses inside.
    auto page = Layer::create();
    addChild(page);
    if (!options.backdrop.empty()) {
        addSprite(*page, options.backdrop, VisibleRect::center(), {.scale = kBackdropScale});
    }
    m_frame = addPageFrame(*page, options.title);

    m_menu = addMenu(*this, {.z = options.menuZ});
    // `onBack` is looked up at the press, not now, so the screen can set it after the list is
    // created; while it is empty a press does nothing.
    m_back = addButton(*m_menu, kBackButton, "", onScreen(kBackAt),
                       [this](MenuItem&) {
                           if (onBack) {
                               onBack();
                           }
                       },
                       {.slot = {.tag = options.backTag}});

    for (const TabOptions& tab : options.tabs) {
        // Taken before the push_back below, so it is the position this tab is about to get in
        // `m_tabs`.
        const int index = static_cast<int>(m_tabs.size());
        const std::string picture = orCommon(tab.picture, kCommonTab);
        auto open = Sprite::create(orCommon(tab.openPicture, kCommonOpenTab));
        // The same picture serves as the normal and the pressed image. The third one shows while
        // the item is disabled, which is how showTab() marks the open tab.
        auto item =
            MenuItemSprite::create(Sprite::create(picture), Sprite::create(picture), open, [this, index](MenuItem&) {
                // Called before `onTab`, so openTab() already gives the new index inside the
                // screen's handler.
                showTab(index);
                if (onTab) {
                    onTab(index);
                }
            });
        item->setPosition(onScreen(tab.at));
        m_menu->addItem(item, 0, tab.tag);
        const Size size = item->contentSize();
        auto label = addLabel(*item, tab.caption, kTabFontSize, {size.width / 2, size.height / 2},
                              {.colour = kClosedCaption, .slot = {.z = 1}});
        auto dot = addSprite(*item, kTabDot, {0.9f * size.width, 0.7f * size.height}, {.slot = {.z = 2}});
        dot->setVisible(false);
        m_tabs.push_back({item, label, dot});
    }
    // Opens the first tab without calling `onTab`. With no tabs the call returns early and
    // openTab() stays -1.
    showTab(0);

    m_table = TableView::create(&source, options.tableSize);
    m_table->setDirection(ScrollView::Direction::Vertical);
    if (delegate) {
        m_table->setTableDelegate(delegate);
    }
    // With the anchor in the corner, `tableAt` places the table's lower-left corner rather than
    // its middle.
    m_table->setAnchorPoint({0, 0});
    m_table->setPosition(onScreen(options.tableAt));
    addChild(m_table, 1);
}

void TabbedList::showTab(int index) {
    if (index < 0 || index >= tabCount()) {
        return;
    }
    m_open = index;
    for (int i = 0; i < tabCount(); ++i) {
        const Tab& tab = m_tabs[static_cast<std::size_t>(i)];
        // The item just tapped may still be in its pressed state; this resets it before it is
        // enabled or disabled.
        tab.item->unselected();
        tab.item->setEnabled(i != index);
        tab.label->setColor(i == index ? kOpenCaption : kClosedCaption);
    }
}

Handle<TableViewCell> TabbedList::freshCell(TableView& table) {
    if (auto cell = table.dequeueCell()) {
        // A reused cell still carries the nodes of the row it showed before, which would lie under
        // the new ones. Only children are removed; whatever was set on the cell itself stays.
        cell->removeAllChildren();
        return cell;
    }
    return TableViewCell::create();
}

} // namespace mirvo
