/*
 * Checks that keys and the mouse wheel act on the screen just as a finger could: they press
 * buttons by role, move text focus between edit boxes and scroll lists. The fixture runs a scene
 * whose menu items log their names in a shared list, so a test reads from that list which button
 * was pressed and in what order. Each test first shows a key working, then lays a touch-swallowing
 * layer over the scene and expects the same call to return false and change nothing.
 */
#include "FakePlatform.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/KeyInput.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirvo {
namespace {

/// A scene with a back button and a main button, and a cover that a popup would lay over them.
class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
        back = button("back", {100, 1800}, ButtonRole::Back);
        main = button("main", {540, 300}, ButtonRole::Main);
        scene->addChild(Menu::create(back, main));
    }
    static Director& director() { return *Director::getInstance(); }

    Handle<MenuItem> button(std::string name, Vec2 at, ButtonRole role) {
        // The name is captured by value because the callback runs long after this call has
        // returned.
        auto item = MenuItem::create([this, name](MenuItem&) { pressed.push_back(name); });
        item->setContentSize({160, 100});
        item->setPosition(at);
        item->setRole(role);
        return item;
    }
    /// What a modal popup lays over the screen: a layer that takes every touch.
    Handle<Layer> cover() {
        auto layer = Layer::create();
        layer->setContentSize(Director::kDesignSize);
        auto listener = TouchListener::create();
        listener->setSwallowTouches(true);
        // Accepting the touch here and swallowing it keeps it from whatever lies below; z 10 puts
        // the layer over the menu, which was added without a z.
        listener->onBegan = [](const Touch&) { return true; };
        layer->addTouchListener(listener);
        scene->addChild(layer, 10);
        return layer;
    }

    // Declared first so that it is destroyed last, after the scene and the items that were made
    // while it was in place.
    testing::FakePlatform platform;
    Handle<Scene> scene;
    Handle<MenuItem> back;
    Handle<MenuItem> main;
    std::vector<std::string> pressed;
};

TEST_F(KeyInputTest, AKeyPressesOnlyTheButtonOfItsRoleThatATouchCouldReach) {
    EXPECT_TRUE(keys::pressButton(ButtonRole::Back));
    EXPECT_TRUE(keys::pressButton(ButtonRole::Main));
    EXPECT_EQ(pressed, (std::vector<std::string>{"back", "main"}));
    EXPECT_FALSE(director().touches().isTouchActive(keys::kKeyTouch)) << "the tap ended";

    // Hidden, disabled or under a popup, a button is out of a key's reach as it is out of a finger's.
    back->setVisible(false);
    main->setEnabled(false);
    EXPECT_FALSE(keys::pressButton(ButtonRole::Back));
    EXPECT_FALSE(keys::pressButton(ButtonRole::Main));
    back->setVisible(true);
    main->setEnabled(true);
    auto popup = cover();
    EXPECT_FALSE(keys::pressButton(ButtonRole::Back));
    EXPECT_FALSE(keys::pressButton(ButtonRole::Main));
    EXPECT_EQ(pressed.size(), 2u);

    // The popup's own close is on top of it, and the key presses that one alone.
    auto close = button("close", {540, 1000}, ButtonRole::Back);
    // The close button has the same role as the scene's back button. Since it is a child of the
    // popup it lies above the covering layer, while the scene's own button stays beneath it.
    popup->addChild(Menu::create(close));
    EXPECT_TRUE(keys::pressButton(ButtonRole::Back));
    EXPECT_EQ(pressed.back(), "close");
    EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(KeyInputTest, TabGoesThroughTheReachableBoxesInReadingOrderAndBack) {
    const auto box = [this](Vec2 at) {
        auto made = EditBox::create({300, 80}, "box.png");
        made->setPosition(at);
        scene->addChild(made);
        return made;
    };
    // Added out of order: the order is the screen's, rows from the top and each from the left.
    auto lower = box({540, 900});
    // Positions count upwards, so y 1200 is the row above y 900. Reading order is therefore
    // upperLeft (x 300), upperRight (x 800), lower.
    auto upperRight = box({800, 1200});
    auto upperLeft = box({300, 1200});

    // False moves forward and true moves back. With no box being edited yet, a forward move starts
    // at the first.
    EXPECT_TRUE(keys::moveTextFocus(false));
    EXPECT_TRUE(upperLeft->isEditing());
    EXPECT_TRUE(keys::moveTextFocus(false));
    EXPECT_TRUE(upperRight->isEditing());
    EXPECT_FALSE(upperLeft->isEditing());
    EXPECT_TRUE(keys::moveTextFocus(false));
    EXPECT_TRUE(lower->isEditing());
    EXPECT_TRUE(keys::moveTextFocus(false)) << "round to the first";
    EXPECT_TRUE(upperLeft->isEditing());
    EXPECT_TRUE(keys::moveTextFocus(true)) << "and back to the last";
    EXPECT_TRUE(lower->isEditing());

    // Editing ends before the cover goes up, so the last check shows that a failed move gives
    // focus to no box.
    lower->endEditing();
    cover();
    EXPECT_FALSE(keys::moveTextFocus(false)) << "no box under a popup";
    EXPECT_FALSE(upperLeft->isEditing());
}

TEST_F(KeyInputTest, TheWheelAndTheArrowsMoveTheListATouchCouldDragNoFurtherThanItsEnds) {
    auto list = ScrollView::create({400, 400});
    list->setPosition({100, 100});
    // An inner height of 1000 in a view of 400 leaves 600 points to scroll, and an inner width
    // equal to the view leaves nothing to scroll across.
    list->setInnerSize({400, 1000});
    list->setContentOffset({0, list->minContentOffset().y});
    scene->addChild(list);
    // The smallest offset is the top of the list: scrolling by +1 adds one notch to it and by -1
    // takes it off again.
    const float top = list->minContentOffset().y;

    EXPECT_FALSE(keys::scrollAt({900, 300}, {0, 1})) << "the pointer is not over the list";
    EXPECT_TRUE(keys::scrollAt({300, 300}, {0, 1}));
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + keys::kNotch);
    EXPECT_TRUE(keys::scrollFront({0, -1}));
    EXPECT_FLOAT_EQ(list->contentOffset().y, top);
    EXPECT_FALSE(keys::scrollFront({0, -1})) << "already at the top";
    EXPECT_FALSE(keys::scrollFront({1, 0})) << "a column does not go across";
    // Ten notches are more than the list has room for, so the offset must stop at its maximum.
    for (int notch = 0; notch < 10; ++notch) {
        keys::scrollAt({300, 300}, {0, 1});
    }
    EXPECT_FLOAT_EQ(list->contentOffset().y, list->maxContentOffset().y) << "the end, and no further";

    cover();
    EXPECT_FALSE(keys::scrollAt({300, 300}, {0, -1}));
    EXPECT_FALSE(keys::scrollFront({0, -1}));
    EXPECT_FLOAT_EQ(list->contentOffset().y, list->maxContentOffset().y);
}

} // namespace
} // namespace mirvo
