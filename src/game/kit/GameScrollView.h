#pragma once

#include "engine/ScrollView.h"

#include <array>

namespace mirvo {

class GameScrollView;

/// Posted, with no object, when a tap on the achievement pages opens an achievement's details.
inline constexpr char kNotificationAchieveNewbie[] = "AchieveNewbie1";

/// The screen that fills the pages of a `GameScrollView` and hears where it settles.
class GameScrollViewDelegate {
public:
    virtual ~GameScrollViewDelegate() = default;
    /// Builds page `index` (from 0) into `page`; called once a page, in order, while the view is built.
    virtual void scrollViewInitPage(GameScrollView& view, Node& page, int index) = 0;
    /// A click on a page; the view never calls it.
    virtual void scrollViewClick(Vec2 offset, Vec2 point, Node* page, int index) = 0;
    /// The view has settled on page `index` after a change of page.
    virtual void scrollViewScrollEnd(Node* page, int index) = 0;
    /// Icon `index` (from 0) over all the pages, in the order they were built, for the pulse of a press; null
    /// where there is none.
    virtual Node* scrollViewIcon(int index) = 0;
};

/// A scroll view that moves by whole pages: after a drag it snaps to the previous, the same or the next page,
/// and a touch that did not move the content is a tap on one of the icons that the screen laid out the same on
/// every page. It serves two screens, which say so in the data store before they make it: the growth road's
/// level pages, where a tap starts a level, and the achievement pages, where a tap opens an achievement's
/// detail box. The icons' hit rectangles are in the data store, in the screen's coordinates, by their place on
/// a page (1 to 20); the page shown adds its number.
///
/// The view's parent is its delegate's screen: the popups a tap opens go there.
class GameScrollView : public ScrollView {
public:
    /// Icons of a page of levels, and of a page of achievements.
    static constexpr int kLevelsPerPage = 20;
    static constexpr int kAchievementsPerPage = 12;
    /// The highest achievement number.
    static constexpr int kAchievements = 41;
    /// Pages that taps are mapped on; icons of later pages are not reached.
    static constexpr int kTappablePages = 5;
    /// Paging speed, in points a second.
    static constexpr float kScrollSpeed = 2000;

    GameScrollView();
    ~GameScrollView() override;
    /// A view with no pages yet; the screen sets its direction, builds its pages, places it and sizes it.
    static Handle<GameScrollView> create();

    /// Horizontal or vertical; both directions at once are not supported, which the log says.
    void setDirection(Direction direction);
    /// Builds `pageCount` pages of `pageSize` through the delegate, which the view does not own.
    bool createContainer(GameScrollViewDelegate* delegate, int pageCount, Size pageSize);

    /// Shows the page at once, and tells no one.
    void setCurPage(int page);
    int getCurPage() const { return m_curPage; }
    int getPageCount() const { return m_pageCount; }
    /// The page with that index, or null.
    Node* getPage(int index) const;

    /// Glides to the page; on a change of page it records the page in the data store and tells the delegate
    /// once it has arrived.
    void scrollToPage(int page);
    void scrollToNextPage();
    void scrollToPrePage();
    /// The wheel and the arrow keys go a page on or back, as a drag would.
    bool scrollTowardsEnd(float points) override;
    /// Snaps after a drag from `begin` to `end` (content offsets): a move of more than a tenth of the view's width
    /// (a fifth of its height, vertically) goes one page on, anything less back to the page it started on.
    void adjustScrollView(Vec2 begin, Vec2 end);
    /// The delegate hears that the view settled.
    virtual void onScrollEnd(float seconds);

    /// A tap and a press on the level pages.
    void choosePveLevel(Vec2 point);
    void choosePveLevel2(Vec2 point);
    /// A tap and a press on the achievement pages.
    void chooseAchieveSystem(Vec2 point);
    void chooseAchieveSystem2(Vec2 point);

    /// Removes every touch listener of the running scene, so that nothing answers a touch until the next scene
    /// registers its own; called just before the scene is replaced.
    static void removePveListener();

protected:
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    /// The offset at which the page shows.
    Vec2 pageOffset(int page) const;
    /// Reads rectangles 1 to `count` from the data store and gives the place (from 1) of the first that holds the
    /// point, or 0.
    int iconAt(Vec2 point, int count);
    /// The number over all pages of the icon at `place` (from 1; 0 for none) on the page shown: its place and
    /// `perPage` a page before; 0 for none, or for a page beyond those mapped.
    int numberOf(int place, int perPage);
    void pulse(int number);

    int m_pageCount = 0;
    Vec2 m_BeginOffset;
    Size m_pageSize;
    float m_scrollSpeed = kScrollSpeed;
    bool m_directionSet = false;
    int m_curPage = 0;
    GameScrollViewDelegate* m_delegate = nullptr;
    std::array<Rect, kLevelsPerPage + 1> m_iconRects{};
    /// The current touch is still a tap: the content has not moved since it began.
    bool m_isScroll = true;
};

} // namespace mirvo
