/*
 * Plays taps and drags on the paged view that shows levels and achievements. A small screen stands
 * in as its delegate: it fills each page with icons, registers their touch rectangles in the
 * shared data store and notes where scrolling settles. The fixture writes progress, stamina and
 * mode to that same store, builds the view, and reads the outcome from the page number, the
 * content offset and a log of the routes asked for. Store and touch state carry over between steps
 * of a test, so mode and progress have to be set before the view is built and tapped.
 */
#include "game/kit/GameScrollView.h"

#include "game/kit/KitFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Size kPage{985, 1630};
constexpr Vec2 kViewAt{50, 72};
constexpr float kIconSize = 100;

/// The level or achievement pages' screen: `perPage` icons a page, four to a row, their hit rectangles
/// registered from the first page as the real screens do.
class PagesScreen : public Layer, public GameScrollViewDelegate {
public:
    explicit PagesScreen(int perPage) : m_perPage(perPage) {}

    // Places count from 1 and run along the rows, four to a row. Place 5 is slot 4, column 0 of
    // row 1, so its centre is 100, 1130 on the page and 150, 1202 on the screen.
    static Vec2 slotCentre(int place) {
        const int slot = place - 1;
        const int column = slot % 4;
        const int row = slot / 4;
        return {100.0f + 200.0f * static_cast<float>(column), 1400.0f - 270.0f * static_cast<float>(row)};
    }
    /// Where the icon of a place shows on the screen.
    static Vec2 onScreen(int place) { return slotCentre(place) + kViewAt; }

    void scrollViewInitPage(GameScrollView&, Node& page, int index) override {
        for (int place = 1; place <= m_perPage; ++place) {
            auto icon = Node::create();
            icon->setContentSize({kIconSize, kIconSize});
            icon->setAnchorPoint({0.5f, 0.5f});
            icon->setPosition(slotCentre(place));
            page.addChild(icon);
            // Icons are appended page after page, so the one for a place is found at page × icons
            // per page + place - 1. The pulse test relies on this order.
            icons.push_back(icon);
            // A settled page shows its icons at the same points of the screen as the first, so one
            // set of rectangles serves them all. They are in screen coordinates: for place 1 the
            // lower left corner is 100, 1422. Registering later pages too would only repeat the
            // same values.
            if (index == 0) {
                const Vec2 corner = onScreen(place) - Vec2{kIconSize / 2, kIconSize / 2};
                DataManagement::getInstance()->setUIRect({corner, {kIconSize, kIconSize}}, place);
            }
        }
    }
    void scrollViewClick(Vec2, Vec2, Node*, int) override {}
    void scrollViewScrollEnd(Node* page, int index) override {
        settled.push_back(index);
        // Keeps -1 when no page is handed over, so a test can tell that from page 0.
        settledPageTag = page ? page->tag() : -1;
    }
    Node* scrollViewIcon(int index) override {
        // An index outside the icons built so far yields null instead of reading past the list.
        return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
    }

    std::vector<Handle<Node>> icons;
    std::vector<int> settled;
    int settledPageTag = -1;

private:
    int m_perPage;
};

// Each request is written to the log. Those that open a frame also return a layer carrying the
// same text, so a test can check both that it was asked for and that it was put on the screen.
class LevelRoutes : public RecordingRoutes {
public:
    Handle<Node> noStaminaFrame(const std::string& text) override { return opened("no stamina: " + text); }
    void openAnswerScene() override { log.push_back("answer scene"); }
    Handle<Node> achievementDetail(int id) override { return opened("achievement " + std::to_string(id)); }

private:
    Handle<Node> opened(std::string what) {
        // The text is copied into the log before it is moved into the layer; the other way round
        // the log would get a moved-from string.
        log.push_back(what);
        return std::make_shared<RoutedLayer>(std::move(what));
    }
};

class GameScrollViewTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Seam<Routes>::connect(&routes);
    }

    /// The level pages of `school`, whose level count the table gives, with five pages, as the screen builds them.
    void showLevels(int school, int levels, int passed, int pages = 5) {
        DataManagement& data = store();
        ValueMap table;
        // All ten schools get the same number of levels, so the school of the n-th passed level
        // follows from a plain division.
        for (int s = 1; s <= 10; ++s) {
            ValueMap entries;
            for (int n = 1; n <= levels; ++n) {
                entries[std::to_string(n)] = Value(n);
            }
            table[std::to_string(s)] = Value(entries);
        }
        data.TimuList = table;
        data._pveLevelBase = school * 10000;
        data.setTotalTimuSize(school);
        for (int n = 0; n < passed; ++n) {
            // Passed levels fill one school after another, and an id is school × 10000 + level.
            // With 40 levels a school, n = 64 is school 2, level 25, so 20025, and gets 64 % 4 + 1
            // = 1 star.
            const int id = (1 + n / levels) * 10000 + 1 + n % levels;
            data._userData._OwnInformation.m_mapPveLevel[id] = {n % 4 + 1, 1000};
        }
        // Enough stamina for a level to start; the test about running out overrides it after this
        // call.
        data._userData._OwnInformation._brain = 5;
        data.setIsPveLevel(true);
        data.setIsAchieveSystem(false);
        build(kLevelsPerPage, pages);
    }
    void showAchievements() {
        store().setIsPveLevel(false);
        store().setIsAchieveSystem(true);
        build(kAchievementsPerPage, 4);
    }
    void build(int perPage, int pages) {
        screen = std::make_shared<PagesScreen>(perPage);
        view = GameScrollView::create();
        view->setDirection(ScrollView::Direction::Horizontal);
        // The view gets the screen as a plain pointer, so the screen has to outlive it. The
        // fixture's handle, and later the scene, keep it alive.
        view->createContainer(screen.get(), pages, kPage);
        view->setPosition(kViewAt);
        view->setCurPage(0);
        view->setViewSize(kPage);
        screen->addChild(view, 20);
        scene->addChild(screen);
        run(0.1);
    }
    /// Shows page `page` as a finished scroll leaves it.
    void onPage(int page) {
        // The page is kept in two places, the view and the store, and both are set so that a tap
        // finds them in agreement.
        view->setCurPage(page);
        store().setPageNum(page);
    }
    // Content moves left as pages advance: page 2 lies at 2 × -985 = -1970.
    static Vec2 offsetOf(int page) { return {-static_cast<float>(page) * kPage.width, 0}; }
    /// A finger that moves `dx` across the view in ten steps.
    void drag(Vec2 from, float dx) {
        // Each touch event is followed by a frame, as on a device, so the view sees a gradual
        // movement and not one jump. The finger is down for eleven frames.
        director().handleTouch(TouchPhase::Began, 0, from);
        director().step(1.0f / 60);
        for (int step = 1; step <= 10; ++step) {
            director().handleTouch(TouchPhase::Moved, 0, from + Vec2{dx * static_cast<float>(step) / 10, 0});
            director().step(1.0f / 60);
        }
        director().handleTouch(TouchPhase::Ended, 0, from + Vec2{dx, 0});
        director().step(1.0f / 60);
    }
    // Lists the layers that are direct children of the screen. A route that was asked for but
    // whose layer was never added shows up in the log and not here.
    std::vector<std::string> opened() const {
        std::vector<std::string> names;
        for (const auto& child : screen->children()) {
            if (auto* layer = dynamic_cast<RoutedLayer*>(child.get())) {
                names.push_back(layer->what);
            }
        }
        return names;
    }

    static constexpr int kLevelsPerPage = GameScrollView::kLevelsPerPage;
    static constexpr int kAchievementsPerPage = GameScrollView::kAchievementsPerPage;

    LevelRoutes routes;
    Handle<PagesScreen> screen;
    Handle<GameScrollView> view;
};

TEST_F(GameScrollViewTest, ADragMovesAtMostOnePageAndOnlyPastATenthOfTheView) {
    showLevels(1, 100, 0);
    struct Case {
        int from;
        float dragPart; ///< of the view's width; negative pulls the content to the left
        int to;
    };
    // The limit is a tenth of 985, so 98.5. A pull of 0.15, about 148, turns the page, while
    // exactly 0.1 does not. A pull of three widths still turns one page, and the first and last
    // page hold where there is nothing beyond them.
    const Case cases[] = {
        {2, -0.15f, 3}, {2, 0.15f, 1}, {2, -0.05f, 2}, {2, 0.1f, 2}, {2, -3.0f, 3}, {4, -0.5f, 4}, {0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        onPage(c.from);
        // Takes the content offset at the start of the drag and the one at its end; their
        // difference gives direction and distance.
        view->adjustScrollView(offsetOf(c.from), offsetOf(c.from) + Vec2{c.dragPart * kPage.width, 0});
        run(1);
        EXPECT_EQ(view->getCurPage(), c.to) << "page " << c.from << ", drag " << c.dragPart;
        EXPECT_EQ(view->contentOffset(), offsetOf(c.to)) << "page " << c.from << ", drag " << c.dragPart;
    }
}

TEST_F(GameScrollViewTest, AFingerTurnsThePageAndTheScreenHearsOnceItArrives) {
    showLevels(1, 100, 0);
    drag({700, 900}, -0.3f * kPage.width);
    // The store has the new page number as soon as the finger lifts, while the content is still
    // moving. The screen is told once the movement ends, so the two may differ for a moment.
    EXPECT_EQ(store().getPageNum(), 1);
    EXPECT_THAT(screen->settled, IsEmpty()) << "told before the page arrived";
    run(1);
    EXPECT_THAT(screen->settled, ElementsAre(1));
    EXPECT_EQ(screen->settledPageTag, 1);
    EXPECT_EQ(view->contentOffset(), offsetOf(1));
    EXPECT_THAT(routes.log, IsEmpty()) << "a drag is no tap";
}

TEST_F(GameScrollViewTest, ScrollingToTheCurrentPageOnlyPutsItBackInPlace) {
    showLevels(1, 100, 0);
    onPage(2);
    store().setPageNum(7); // to see that nothing writes it
    // Displaces the content by 60 without changing the page, as a short drag would. The call has
    // to bring it back, but neither writes the page number nor tells the screen, since no page was
    // turned.
    view->setContentOffset(offsetOf(2) + Vec2{-60, 0});
    view->scrollToPage(2);
    run(1);
    EXPECT_EQ(view->contentOffset(), offsetOf(2));
    EXPECT_EQ(store().getPageNum(), 7);
    EXPECT_THAT(screen->settled, IsEmpty());
}

TEST_F(GameScrollViewTest, ATapOnAnOpenLevelStartsItWithTheStarsHeldBefore) {
    showLevels(2, 40, 40 + 30); // school 1 done, 30 levels of school 2 passed
    onPage(1);
    // With 20 levels a page, place 5 of page 1 is level 25. It counts as open because 30 levels of
    // this school have been passed.
    tap(PagesScreen::onScreen(5));
    EXPECT_THAT(routes.log, ElementsAre("answer scene"));
    EXPECT_EQ(store()._pveLevelIndex, 25);
    EXPECT_EQ(store().getNowLevel(), 25);
    EXPECT_EQ(store().GetGameMode(), GAME_PVE);
    // Level 25 of school 2 is n = 40 + 24 = 64 in the loop of showLevels, which gave it 1 star.
    EXPECT_EQ(store().getLevelStarNum(), (40 + 24) % 4 + 1);
    EXPECT_EQ(director().touches().listenerCount(), 0u) << "the level's scene registers its own";
}

TEST_F(GameScrollViewTest, TheNextLevelToPlayStartsWithNoStars) {
    showLevels(1, 40, 12);
    // Twelve levels are passed, so 13 is the first one without a result. It may be started, and
    // its stars are 0 because nothing is stored for it.
    tap(PagesScreen::onScreen(13));
    EXPECT_THAT(routes.log, ElementsAre("answer scene"));
    EXPECT_EQ(store().getLevelStarNum(), 0);
}

TEST_F(GameScrollViewTest, LockedLevelsEmptySlotsAndUnmappedPagesStartNothing) {
    struct Case {
        const char* what;
        int school;
        int levels;
        int passed;
        int page;
        int place;
    };
    // With 5 passed, level 6 is open and 7 is not. In school 10, 362 passed leaves two there, so
    // level 3 is open and 4 is not. Place 2 of page 1 is level 22 where the school ends at 21. On
    // page 5 the tap would mean level 101, long passed, so the page alone has to stop it.
    const Case cases[] = {
        {"a level not reached yet", 1, 40, 5, 0, 7},
        {"a locked level of the last school", 10, 40, 9 * 40 + 2, 0, 4},
        {"an empty slot after the last level", 1, 21, 21, 1, 2},
        {"a page beyond the fifth", 1, 200, 200, 5, 1},
    };
    for (const Case& c : cases) {
        // Progress from the case before would otherwise stay in the store and open levels that
        // this case wants locked.
        store()._userData._OwnInformation.m_mapPveLevel.clear();
        // Six pages are built so that page index 5 of the last case exists.
        showLevels(c.school, c.levels, c.passed, 6);
        onPage(c.page);
        tap(PagesScreen::onScreen(c.place));
        EXPECT_THAT(routes.log, IsEmpty()) << c.what;
        EXPECT_THAT(opened(), IsEmpty()) << c.what;
        // Takes the finished case's screen off the scene, so that the next tap meets one view
        // only.
        screen->removeFromParent();
        routes.log.clear();
    }
}

TEST_F(GameScrollViewTest, WithoutStaminaTheShopIsOfferedOnTheScreenAndTheLevelWaits) {
    showLevels(1, 40, 3);
    store()._userData._OwnInformation._brain = 0;
    tap(PagesScreen::onScreen(4));
    // The frame is added to the screen itself and the log holds nothing else, so the level did not
    // start behind it. The touch listeners stay too, as the player is still on this screen.
    EXPECT_THAT(opened(), ElementsAre("no stamina: 体力不足！是否前往商城购买？"));
    EXPECT_THAT(routes.log, ElementsAre("no stamina: 体力不足！是否前往商城购买？"));
    EXPECT_GT(director().touches().listenerCount(), 0u);

    // One unit of stamina is enough for the same tap to start the level.
    store()._userData._OwnInformation._brain = 1;
    tap(PagesScreen::onScreen(4));
    EXPECT_EQ(routes.log.back(), "answer scene");
}

TEST_F(GameScrollViewTest, APressPulsesTheIconOfItsLevelEvenWhenLocked) {
    showLevels(1, 40, 0);
    onPage(1);
    director().handleTouch(TouchPhase::Began, 0, PagesScreen::onScreen(3));
    run(0.1);
    // Place 3 of page 1 is level 23, whose icon is number 22 counted from 0. The pulse peaks near
    // 1.3 after 0.1 s and is back at 1 by 0.25 s, while the finger is still down.
    EXPECT_NEAR(screen->icons[22]->scale(), 1.3f, 0.05f);
    run(0.15);
    EXPECT_NEAR(screen->icons[22]->scale(), 1.0f, 0.01f);
    director().handleTouch(TouchPhase::Ended, 0, PagesScreen::onScreen(3));
    run(0.1);
    EXPECT_THAT(routes.log, IsEmpty()) << "level 23 is locked";
}

TEST_F(GameScrollViewTest, AFingerThatWandersAndComesBackIsNeitherTapNorDrag) {
    showLevels(1, 40, 40);
    const Vec2 at = PagesScreen::onScreen(1);
    director().handleTouch(TouchPhase::Began, 0, at);
    run(0.02);
    director().handleTouch(TouchPhase::Moved, 0, at + Vec2{-40, 0});
    run(0.02);
    director().handleTouch(TouchPhase::Moved, 0, at + Vec2{-80, 0});
    run(0.02);
    director().handleTouch(TouchPhase::Moved, 0, at + Vec2{-40, 0});
    run(0.02);
    // The finger lifts 40 from where it began, still on the icon, which reaches 50 from its
    // centre. Having moved rules out a tap, and 40 is short of the 98.5 that would turn the page.
    director().handleTouch(TouchPhase::Ended, 0, at + Vec2{-40, 0});
    run(1);
    EXPECT_THAT(routes.log, IsEmpty());
    EXPECT_EQ(view->getCurPage(), 0);
}

TEST_F(GameScrollViewTest, AchievementTapsOpenTheirDetailUpToTheLastAchievement) {
    showAchievements();
    std::vector<std::string> heard;
    // The subscription lives as long as this handle. The list its callback writes to is declared
    // before it, so it is destroyed after it.
    Subscription tutorial = NotificationCentre::getInstance()->observe(
        "AchieveNewbie1", [&](const Value&) { heard.push_back("AchieveNewbie1"); });
    onPage(3);
    // With 12 achievements a page, place 12 of page 3 gives 36 + 12 = 48, past the last one, while
    // place 5 gives 41. The single notification expected at the end shows that the refused tap
    // sent none.
    tap(PagesScreen::onScreen(12)); // would be 48
    EXPECT_THAT(opened(), IsEmpty());
    tap(PagesScreen::onScreen(5));
    EXPECT_THAT(opened(), ElementsAre("achievement 41"));
    EXPECT_EQ(store().getNowLevel(), 41);
    EXPECT_THAT(heard, ElementsAre("AchieveNewbie1"));
}

TEST_F(GameScrollViewTest, PagesAreBuiltEvenWhenNoDirectionWasSet) {
    store().setIsPveLevel(true);
    // Passed to the view as a plain pointer and declared before it, so it is destroyed after the
    // view.
    PagesScreen pages(3);
    auto lonely = GameScrollView::create();
    lonely->createContainer(&pages, 2, kPage);
    ASSERT_NE(lonely->getPage(1), nullptr);
    EXPECT_EQ(lonely->getPage(2), nullptr);
    // The page's size comes out as that of an icon, not as the page size handed to
    // createContainer.
    EXPECT_EQ(lonely->getPage(1)->contentSize(), (Size{kIconSize, kIconSize}));
    // Two pages of three icons each, so the screen was asked to fill both although no direction
    // had been set.
    EXPECT_EQ(pages.icons.size(), 6u);
}

} // namespace
} // namespace mirvo::test
