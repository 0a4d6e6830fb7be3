/*
 * Exercises the scroll view, table view, edit box and page switcher as a user would, through
 * touches, text and keys given to the director. Time passes only when a test steps the director,
 * so drags are spread over frames and settle runs the animations out before positions are
 * compared. The fake platform supplies what a device would, such as the clipboard, and records
 * text input state and draw calls for the tests to read. Scene y grows upwards, so the top of
 * scrolled content belongs to the smallest offset.
 */
#include "FakePlatform.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "engine/PageSwitcher.h"
#include "engine/TableView.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
    }
    static Director& director() { return *Director::getInstance(); }
    static void touch(TouchPhase phase, Vec2 at) { director().handleTouch(phase, 0, at); }
    static void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    /// A finger's drag, one frame a step.
    static void drag(Vec2 from, Vec2 to, int steps = 10) {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
            director().step(1.0f / 60);
        }
        touch(TouchPhase::Ended, to);
    }
    // 300 frames at 60 a second are 5 s, enough for the glides and spring-backs in these tests to
    // come to rest.
    static void settle() {
        for (int i = 0; i < 300; ++i) {
            director().step(1.0f / 60);
        }
    }

    testing::FakePlatform platform;
    Handle<Scene> scene;
};

TEST_F(WidgetTest, ScrollViewHasADeadZoneMayBePulledPastItsEndAndSpringsBack) {
    auto view = ScrollView::create({400, 400});
    view->setPosition({100, 100});
    view->setInnerSize({400, 1000});
    view->setContentOffset({0, view->minContentOffset().y});
    scene->addChild(view);
    const float top = view->minContentOffset().y;
    // View height less content height: 400 - 1000 = -600.
    EXPECT_FLOAT_EQ(top, -600);

    touch(TouchPhase::Began, {300, 300});
    touch(TouchPhase::Moved, {300, 305});
    EXPECT_FALSE(view->isDragging());
    EXPECT_FLOAT_EQ(view->contentOffset().y, top);
    touch(TouchPhase::Moved, {300, 200}); // past the dead zone: the drag starts here
    touch(TouchPhase::Moved, {300, 100});
    // The move that leaves the dead zone only sets the starting point. Of the finger's way down,
    // just the part from 200 to 100 moves the content, to -700.
    EXPECT_FLOAT_EQ(view->contentOffset().y, top - 100) << "pulled past the top";
    touch(TouchPhase::Ended, {300, 100});
    settle();
    EXPECT_FLOAT_EQ(view->contentOffset().y, top);
}

TEST_F(WidgetTest, ScrollViewGlidesOnAfterAQuickFlick) {
    auto view = ScrollView::create({400, 400});
    view->setInnerSize({400, 4000});
    view->setContentOffset({0, view->minContentOffset().y});
    scene->addChild(view);
    const float start = view->contentOffset().y;
    // The content starts at its top, offset 400 - 4000 = -3600, so an upward flick has plenty of
    // room to glide before the maximum offset.
    drag({200, 100}, {200, 300}, 5);
    const float released = view->contentOffset().y;
    settle();
    EXPECT_GT(view->contentOffset().y, released + 100) << "it glides";
    EXPECT_LE(view->contentOffset().y, view->maxContentOffset().y);
    EXPECT_GT(released, start);
}

/// Rows of growing height; each cell holds a button the width of the row.
class Rows final : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfCells(TableView&) override { return count; }
    // Even rows are 100 high and odd rows 150, so neighbours always differ and a wrong index shows
    // up in the layout.
    Size cellSize(TableView&, int index) override { return {300, 100.0f + static_cast<float>(index % 2) * 50}; }
    Handle<TableViewCell> cellAt(TableView& table, int index) override {
        auto cell = table.dequeueCell();
        if (cell) {
            ++reused;
            // A reused cell still carries the button of its former row, which would report that
            // row's index.
            cell->removeAllChildren();
        } else {
            cell = TableViewCell::create();
        }
        if (withButtons) {
            auto button = MenuItem::create([this, index](MenuItem&) { pressed.push_back(index); });
            button->setContentSize({300, 40});
            // Centred at {150, 20} with a height of 40, the button fills the lowest 40 points of
            // the cell.
            button->setPosition({150, 20});
            auto menu = Menu::create(button);
            cell->addChild(menu);
        }
        return cell;
    }
    void cellTouched(TableView&, TableViewCell& cell) override { touched.push_back(cell.index()); }

    int count = 20;
    int reused = 0;
    bool withButtons = false;
    std::vector<int> touched;
    std::vector<int> pressed;
};

TEST_F(WidgetTest, TableViewFillsFromTheTopWithPerRowSizesAndReusesCells) {
    Rows rows;
    auto table = TableView::create(&rows, {300, 500});
    table->setTableDelegate(&rows);
    table->setPosition({0, 100});
    scene->addChild(table);
    table->reloadData();
    // The view covers scene y 100 to 600. Rows 0 to 3 take 100 + 150 + 100 + 150 = 500 and fill
    // it; row 5 begins 600 below the top of the content, beyond the view's lower edge.
    EXPECT_EQ(table->innerSize().height, 10 * 100 + 10 * 150);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->toScene({0, 100}), (Vec2{0, 600})) << "the first row's top at the view's top";
    EXPECT_EQ(table->cellAtIndex(1)->contentSize().height, 150);
    EXPECT_EQ(table->cellAtIndex(5), nullptr) << "out of sight";

    tap({150, 550});
    EXPECT_EQ(rows.touched, (std::vector<int>{0}));
    // Moves the content up by more than row 0's height, so that row leaves the view and its cell
    // can serve another row.
    drag({150, 200}, {150, 500});
    EXPECT_EQ(rows.touched.size(), 1u) << "a drag is no tap";
    settle();
    EXPECT_GT(rows.reused, 0);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(WidgetTest, HalfHiddenButtonOnATableRowCannotTakeATapOutsideTheView) {
    Rows rows;
    rows.withButtons = true;
    auto table = TableView::create(&rows, {300, 500});
    table->setTableDelegate(&rows);
    table->setPosition({0, 100});
    scene->addChild(table);
    table->reloadData();
    // Row 0 moves from y 500-600 to 580-680 and its button lies at 580-620, while the view ends at
    // 600. A tap at 620 is on the button but outside the view; one at 590 is inside both.
    table->setContentOffset({0, table->contentOffset().y + 80}); // row 0's button now sticks out above the view
    tap({150, 620});
    EXPECT_TRUE(rows.pressed.empty());
    tap({150, 590});
    EXPECT_EQ(rows.pressed, (std::vector<int>{0}));
    EXPECT_TRUE(rows.touched.empty()) << "the button answered the tap, not the row";

    drag({150, 580}, {150, 300}); // a drag that starts on a button scrolls and presses nothing
    EXPECT_EQ(rows.pressed.size(), 1u);
}

TEST_F(WidgetTest, HorizontalTableRunsFromTheLeft) {
    Rows rows;
    rows.count = 3;
    auto table = TableView::create(&rows, {1000, 200});
    table->setDirection(ScrollView::Direction::Horizontal);
    scene->addChild(table);
    table->reloadData();
    // Three cells of 300 make 900, less than the view's 1000, so all of them are in sight without
    // scrolling.
    ASSERT_NE(table->cellAtIndex(2), nullptr);
    EXPECT_EQ(table->cellAtIndex(1)->toScene({0, 0}).x, 300);
    EXPECT_EQ(table->cellAtIndex(2)->contentSize().width, 300);
}

// The button's callback writes into this same list, so the order of the entries shows which of the
// two came first.
class EditLog final : public EditBoxDelegate {
public:
    void editingDidEnd(EditBox& box) override { events.push_back("ended with " + box.text()); }
    std::vector<std::string> events;
};

TEST_F(WidgetTest, EditingEndsBeforeTheTappedButtonFires) {
    EditLog log;
    auto box = EditBox::create({400, 80}, "box.png");
    box->setPosition({540, 1000});
    box->setDelegate(&log);
    scene->addChild(box);
    auto button = MenuItem::create([&](MenuItem&) { log.events.push_back("button"); });
    button->setContentSize({200, 100});
    button->setPosition({540, 500});
    scene->addChild(Menu::create(button));

    tap({540, 1000});
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(platform.textInput.active);
    director().handleTextInput("abc");
    // A single tap outside the box does both: it ends the editing with the typed text, then fires
    // the button.
    tap({540, 500});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ended with abc", "button"}));
    EXPECT_FALSE(platform.textInput.active);
}

TEST_F(WidgetTest, EditBoxCountsCharactersMasksPasswordsFiltersNumbersAndShowsTheComposition) {
    auto box = EditBox::create({400, 80}, "box.png");
    scene->addChild(box);
    box->setMaxLength(5);
    box->beginEditing();
    director().handleTextComposition("zhong");
    EXPECT_EQ(box->composition(), "zhong");
    director().handleTextInput("中文字");
    EXPECT_TRUE(box->composition().empty());
    // The limit counts characters, not bytes: three are present (nine bytes in UTF-8), so only
    // "ab" of "abcd" still fits in five.
    director().handleTextInput("abcd");
    EXPECT_EQ(box->text(), "中文字ab");
    director().handleEditKey(EditKey::Backspace);
    EXPECT_EQ(box->text(), "中文字a");

    box->setInputFlag(EditBox::InputFlag::Password);
    // One dot for each of the four characters, whatever their length in bytes.
    EXPECT_EQ(box->shownText(), "\u25CF\u25CF\u25CF\u25CF");

    box->setText("");
    box->setInputFlag(EditBox::InputFlag::Sensitive);
    box->setInputMode(EditBox::InputMode::Numeric);
    platform.clipboard.content = "12a3";
    // Numeric mode filters pasted text as well: the "a" is dropped and the digits around it stay.
    director().handleEditKey(EditKey::Paste);
    EXPECT_EQ(box->text(), "123");
}

TEST_F(WidgetTest, EditBoxKeepsItsTextOffTheFrameHoweverLongItGrows) {
    platform.renderer.output = {1080, 1920}; // one pixel per point
    platform.addPicture("box.png", 30, 30);
    auto box = EditBox::create({400, 80}, "box.png");
    box->setFontSize(40);
    box->setPosition({540, 1000});
    scene->addChild(box);
    box->beginEditing();
    const Rect frame = director().designToOutput(box->sceneBoundingBox());
    // Taken from the box itself, so the expected edges below follow when the padding changes. With
    // one pixel per point, points and output pixels can be mixed here.
    const float padding = EditBox::padding(box->contentSize());
    EXPECT_GE(padding, 16);
    const float left = frame.origin.x + padding;
    const float right = frame.origin.x + frame.size.width - padding;

    for (const std::string& text : {std::string("名"), std::string("很长的名字") + std::string(40, 'w')}) {
        SCOPED_TRACE(text);
        box->setText(text);
        director().step(0);
        // Start values beyond every real position, so the first vertex replaces both.
        float firstGlyph = 1e9f;
        float lastDrawn = -1e9f;
        int clipped = 0;
        for (const auto& call : platform.renderer.frame) {
            if (!call.clip || call.clip->size.width >= 1080) {
                continue; // the frame itself, which nothing clips
            }
            ++clipped;
            EXPECT_GE(call.clip->origin.x, left - 0.01f);
            EXPECT_LE(call.clip->origin.x + call.clip->size.width, right + 0.01f);
            EXPECT_TRUE(frame.contains(call.clip->origin));
            // These are vertex positions before clipping, so glyphs of a long text may lie left of
            // the clip rectangle although nothing is shown there.
            for (const Vertex& vertex : call.vertices) {
                firstGlyph = std::min(firstGlyph, vertex.position.x);
                lastDrawn = std::max(lastDrawn, vertex.position.x);
            }
        }
        EXPECT_GE(clipped, 2) << "the text and the cursor are drawn inside the padding";
        EXPECT_LE(lastDrawn, right + 0.01f) << "the cursor after the last character stays in sight";
        if (text == "名") {
            EXPECT_FLOAT_EQ(firstGlyph, left) << "a short text starts at the padding";
        } else {
            EXPECT_LT(firstGlyph, left) << "a long text scrolls under the padding";
        }
    }
}

TEST_F(WidgetTest, PageSwitcherShowsOnePageAndKeepsTheOthers) {
    auto first = Layer::create();
    auto second = Layer::create();
    // The first page is the current one from the start, and only the current page runs.
    auto pages = PageSwitcher::create({first, second});
    scene->addChild(pages);
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    pages->switchTo(1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(pages->currentIndex(), 1);
    // With two pages, 7 is out of range; the call changes nothing.
    pages->switchTo(7);
    EXPECT_EQ(pages->currentIndex(), 1);
}

} // namespace
} // namespace mirvo
