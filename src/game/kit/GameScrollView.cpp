/*
 * Scrolls pages with the finger until one settles, and turns a tap on an icon into a level or an
 * achievement. setDirection() comes first, then createContainer(), where the delegate fills the
 * pages. A touch that leaves the offset alone is a tap: touch-down pulses the icon, touch-up acts
 * on it, and the number comes from the store's rectangles and page number. A touch that moved the
 * pages goes through adjustScrollView() to scrollToPage(), which updates the page in view and
 * store and later tells the delegate. Two flags in the store select the mode, levels before
 * achievements.
 */
#include "game/kit/GameScrollView.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCentre.h"
#include "engine/TouchDispatcher.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirvo {
namespace {

// The key of the pending settle call; scheduling and unscheduling must use the same one.
constexpr char kScrollEnd[] = "onScrollEnd";
/// Tells the achievements tutorial that a detail box opened.
constexpr char kNoStaminaText[] = "体力不足！是否前往商城购买？";
constexpr int kNoStaminaZ = 1000;
constexpr int kAchievementDetailZ = 30;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.1f;

} // namespace

GameScrollView::GameScrollView() : ScrollView({0, 0}) {
    DataManagement& data = store();
    // Read once, here: the store's mode flags must be set before the view is created, as a later
    // change does not reach the listener.
    listener()->setSwallowTouches(data.getIsPveLevel() || data.getIsAchieveSystem());
}

GameScrollView::~GameScrollView() = default;

Handle<GameScrollView> GameScrollView::create() {
    return std::make_shared<GameScrollView>();
}

void GameScrollView::setDirection(Direction direction) {
    // Only logged. The layout and paging code tests for Horizontal alone, so any other direction
    // is treated as vertical.
    if (direction == Direction::Both) {
        log::error("GameScrollView: paging in both directions at once is not supported");
    }
    ScrollView::setDirection(direction);
    m_directionSet = true;
}

bool GameScrollView::createContainer(GameScrollViewDelegate* delegate, int pageCount, Size pageSize) {
    if (!m_directionSet) {
        log::error("GameScrollView: must call setDirection first!!!");
    }
    m_pageCount = pageCount;
    m_pageSize = pageSize;
    // Kept as a plain pointer, so the delegate must outlive its use by the view. Null is allowed
    // and leaves the pages empty.
    m_delegate = delegate;
    const bool horizontal = direction() == Direction::Horizontal;
    const Size visible = Director::getInstance()->visibleSize();
    auto container = Layer::create();
    for (int index = 0; index < pageCount; ++index) {
        auto page = Node::create();
        if (m_delegate) {
            m_delegate->scrollViewInitPage(*this, *page, index);
        }
        // Pages 640 wide stand at x 0, 640 and 1280. Vertical ones start at the middle of the
        // screen and go down: with screen and page 960 high, at y 480, -480 and -1440.
        page->setPosition(
            horizontal ? Vec2{static_cast<float>(index) * pageSize.width, 0}
                       : Vec2{visible.width / 2, visible.height / 2 - static_cast<float>(index) * pageSize.height});
        // Measured after the delegate has filled the page. Width and height are taken separately:
        // children of 200 by 50 and 80 by 120 give 200 by 120, wherever they lie.
        Size largest;
        for (const auto& child : page->children()) {
            largest.width = std::max(largest.width, child->contentSize().width);
            largest.height = std::max(largest.height, child->contentSize().height);
        }
        page->setContentSize(largest);
        // The tag is the page's index, by which getPage() finds it again.
        container->addChild(page, 0, index);
    }
    // Counts at least one page, so that a view without pages still gets a container of one page's
    // size.
    const auto pages = static_cast<float>(std::max(pageCount, 1));
    container->setContentSize(horizontal ? Size{pages * pageSize.width, pageSize.height}
                                         : Size{pageSize.width, pages * pageSize.height});
    setContainer(container);
    return true;
}

// The offset moves the container against the page's own place: page 2 at width 640 needs x -1280,
// while in a column, where pages go down, page 2 at height 960 needs y +1920.
Vec2 GameScrollView::pageOffset(int page) const {
    const auto index = static_cast<float>(page);
    return direction() == Direction::Horizontal ? Vec2{-index * m_pageSize.width, 0}
                                                : Vec2{0, index * m_pageSize.height};
}

// Jumps without a glide, and neither the store's page number nor the delegate is told, unlike in
// scrollToPage(). Taps go on being numbered by the page the store holds.
void GameScrollView::setCurPage(int page) {
    setContentOffset(pageOffset(page));
    m_curPage = page;
}

Node* GameScrollView::getPage(int index) const {
    return container()->childByTag(index).get();
}

// Does not check the range; the callers here keep the page between 0 and the last one.
void GameScrollView::scrollToPage(int page) {
    // A pending settle and the glide of the finger's last move end here.
    unschedule(kScrollEnd);
    stopScrolling();
    const Vec2 target = pageOffset(page);
    // Time follows from the distance left, so the speed stays the same: 640 points at a speed of
    // 1600 take 0.4 s. The speed must not be zero.
    const float seconds = (target - contentOffset()).length() / m_scrollSpeed;
    setContentOffsetInDuration(target, seconds);
    // A drag too short to turn the page glides back, but is no page change, so nothing is stored
    // or announced.
    if (page == m_curPage) {
        return;
    }
    // Both numbers change as the glide starts, so a tap during it already counts for the new page.
    m_curPage = page;
    store().setPageNum(page);
    // Delayed by the glide's own time, so the delegate hears of the page once it is in place.
    scheduleOnce(
        kScrollEnd, [this](float elapsed) { onScrollEnd(elapsed); }, seconds);
}

void GameScrollView::scrollToNextPage() {
    if (m_curPage < m_pageCount - 1) {
        scrollToPage(m_curPage + 1);
    }
}

void GameScrollView::scrollToPrePage() {
    if (m_curPage > 0) {
        scrollToPage(m_curPage - 1);
    }
}

// Only the sign of the distance counts, for one page at most. False tells the caller that nothing
// turned: at 0 points, or at the first or last page.
bool GameScrollView::scrollTowardsEnd(float points) {
    const int page = m_curPage;
    if (points > 0) {
        scrollToNextPage();
    } else if (points < 0) {
        scrollToPrePage();
    }
    return m_curPage != page;
}

// Starts from the page at the touch's beginning and turns one page at most. In a row 640 wide,
// from -1280 to -1350 is a move of -70, past the tenth of 64, so page 2 becomes 3. A column needs
// a fifth of the view's height, and its signs are reversed because its offset grows with the page.
void GameScrollView::adjustScrollView(Vec2 begin, Vec2 end) {
    const Size view = viewSize();
    int page = 0;
    if (direction() == Direction::Horizontal) {
        const auto width = static_cast<int>(m_pageSize.width);
        // The fraction is cut off: a touch that began at -1000 with pages 640 wide counts from
        // page 1. A zero width would divide by zero, hence the test.
        page = width == 0 ? 0 : std::abs(static_cast<int>(begin.x / static_cast<float>(width)));
        const auto moved = static_cast<int>(end.x - begin.x);
        if (static_cast<float>(moved) < -(view.width / 10)) {
            ++page;
        } else if (static_cast<float>(moved) > view.width / 10) {
            --page;
        }
    } else {
        const auto height = static_cast<int>(m_pageSize.height);
        page = height == 0 ? 0 : std::abs(static_cast<int>(begin.y / static_cast<float>(height)));
        const auto moved = static_cast<int>(end.y - begin.y);
        if (static_cast<float>(moved) < -(view.height / 5)) {
            --page;
        } else if (static_cast<float>(moved) > view.height / 5) {
            ++page;
        }
    }
    // The lower bound is applied last, so that a view without pages ends at 0 and not at -1.
    page = std::max(std::min(page, m_pageCount - 1), 0);
    scrollToPage(page);
}

void GameScrollView::onScrollEnd(float) {
    if (m_delegate) {
        m_delegate->scrollViewScrollEnd(getPage(m_curPage), m_curPage);
    }
}

// Places count from 1, so 0 can mean that no icon was hit, and m_iconRects needs room for count +
// 1 entries. The rectangles are fetched anew for each tap; where two overlap, the lower place
// wins.
int GameScrollView::iconAt(Vec2 point, int count) {
    const DataManagement& data = store();
    for (int index = 1; index <= count; ++index) {
        m_iconRects[static_cast<std::size_t>(index)] = data.getUIRect(index);
    }
    for (int index = 1; index <= count; ++index) {
        if (m_iconRects[static_cast<std::size_t>(index)].contains(point)) {
            return index;
        }
    }
    return 0;
}

// Place 3 with 12 to a page on page 2 gives 3 + 12 * 2 = 27. A page outside the tappable ones
// gives 0, which the callers reject like a miss.
int GameScrollView::numberOf(int place, int perPage) {
    if (place == 0) {
        return 0;
    }
    const int page = store().getPageNum();
    return page >= 0 && page < kTappablePages ? place + perPage * page : 0;
}

// Numbers count from 1, the delegate's icons from 0. A null icon is skipped.
void GameScrollView::pulse(int number) {
    Node* icon = m_delegate ? m_delegate->scrollViewIcon(number - 1) : nullptr;
    if (icon) {
        // The second step goes to scale 1 itself, not to the scale the icon had before.
        icon->runAction(sequence(scaleTo(kPulseSeconds, kPulseScale), scaleTo(kPulseSeconds, 1)));
    }
}

void GameScrollView::choosePveLevel(Vec2 point) {
    const int place = iconAt(point, kLevelsPerPage);
    if (place == 0) {
        return;
    }
    DataManagement& data = store();
    const int level = numberOf(place, kLevelsPerPage);
    data.setNowLevel(level);
    data._pveLevelIndex = level;
    // An empty slot beyond the school's last level, and a level not reached yet, start nothing, in every school.
    if (level < 1 || level > data.GetTimuSize()) {
        return;
    }
    // Compares the number of recorded levels with those before the tapped one: with PvePassLevel
    // 20, level 5 needs 24 entries.
    const auto passed = data.getUserInfo()._OwnInformation.m_mapPveLevel.size();
    if (passed < static_cast<std::size_t>(data.PvePassLevel + level - 1)) {
        return;
    }
    // Checked after the level is known to be open, so a locked level never brings up the shop
    // question.
    if (data.getUserInfo()._OwnInformation._brain < 1) {
        // On the screen, not on the view, which would move and clip it with the pages.
        Handle<Node> popup = routes().noStaminaFrame(kNoStaminaText);
        if (popup && parent()) {
            popup->setPosition(0, 0);
            parent()->addChild(popup, kNoStaminaZ);
        }
        return;
    }
    // Touch handling ends only once the level is sure to start; any earlier, a refused tap would
    // leave the screen without its listeners.
    removePveListener();
    data.SetGameMode(GAME_PVE);
    const auto& levels = data.getUserInfo()._OwnInformation.m_mapPveLevel;
    // The level's earlier stars are handed to the store before the answer scene opens; a level
    // without a record counts as 0.
    const auto found = levels.find(data._pveLevelBase + data._pveLevelIndex);
    if (found != levels.end() && !found->second.empty()) {
        data.setLevelStar(found->second.front());
        log::debug("old star num:{}", found->second.front());
    } else {
        data.setLevelStar(0);
    }
    routes().openAnswerScene();
}

// Only pulses, and does not ask whether the level is open or stamina is left; those tests wait for
// the finger to lift.
void GameScrollView::choosePveLevel2(Vec2 point) {
    const int level = numberOf(iconAt(point, kLevelsPerPage), kLevelsPerPage);
    if (level < 1 || level > store().GetTimuSize()) {
        return;
    }
    pulse(level);
}

void GameScrollView::chooseAchieveSystem(Vec2 point) {
    const int number = numberOf(iconAt(point, kAchievementsPerPage), kAchievementsPerPage);
    if (number < 1 || number > kAchievements) {
        return;
    }
    store().setNowLevel(number);
    // Posted before the detail is built, so observers hear of the tap even when no box comes.
    NotificationCentre::getInstance()->post(kNotificationAchieveNewbie);
    Handle<Node> detail = routes().achievementDetail(number);
    if (detail && parent()) {
        parent()->addChild(detail, kAchievementDetailZ);
    }
}

void GameScrollView::chooseAchieveSystem2(Vec2 point) {
    const int number = numberOf(iconAt(point, kAchievementsPerPage), kAchievementsPerPage);
    if (number < 1 || number > kAchievements) {
        return;
    }
    pulse(number);
}

// Clears the whole dispatcher, not just this view's listener.
void GameScrollView::removePveListener() {
    Director::getInstance()->touches().removeAll();
}

bool GameScrollView::touchBegan(const Touch& touch) {
    ScrollView::touchBegan(touch);
    m_BeginOffset = contentOffset();
    // Despite its name, true means that the touch still counts as a tap.
    m_isScroll = true;
    const DataManagement& data = store();
    if (data.getIsPveLevel()) {
        choosePveLevel2(touch.location);
    } else if (data.getIsAchieveSystem()) {
        chooseAchieveSystem2(touch.location);
    }
    // Every touch is the view's: the hit rectangles alone say what a tap means.
    return true;
}

void GameScrollView::touchMoved(const Touch& touch) {
    ScrollView::touchMoved(touch);
    // Ends whatever still runs on the container, so that it does not move the pages against the
    // finger.
    container()->stopAllActions();
    if (contentOffset() != m_BeginOffset) {
        // Final for this touch: dragging back to the starting point does not make it a tap again.
        m_isScroll = false;
    }
}

void GameScrollView::touchEnded(const Touch& touch) {
    ScrollView::touchEnded(touch);
    const DataManagement& data = store();
    if (data.getIsPveLevel()) {
        if (m_isScroll) {
            choosePveLevel(touch.location);
        }
    } else if (data.getIsAchieveSystem() && m_isScroll) {
        chooseAchieveSystem(touch.location);
    }
    // A level that started has taken the scene away; the view is on its way out then.
    if (isRunning() && contentOffset() != m_BeginOffset) {
        adjustScrollView(m_BeginOffset, contentOffset());
    }
}

void GameScrollView::touchCancelled(const Touch& touch) {
    ScrollView::touchCancelled(touch);
    // A cancelled touch chooses nothing, but the pages still have to settle, even when they did
    // not move.
    adjustScrollView(m_BeginOffset, contentOffset());
}

} // namespace mirvo
