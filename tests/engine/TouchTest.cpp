/*
 * Sends touches through the director and checks who hears them and in what order. Listeners append
 * their names to heard and menu items append their tags to taps, so each expected vector shows
 * both the receivers and their sequence. A touch is a Began and an Ended with the same id; a
 * listener hears the end only if its onBegan returned true. The menu tests build on the same
 * fixture and use its plain listeners to see which taps a menu lets through.
 */
#include "FakePlatform.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
    }
    static Director& director() { return *Director::getInstance(); }
    static void tap(Vec2 at) {
        director().handleTouch(TouchPhase::Began, 0, at);
        director().handleTouch(TouchPhase::Ended, 0, at);
    }
    /// A full-screen layer whose listener records its name and answers as told.
    Handle<Layer> listening(const std::string& name, bool claim, bool swallow, int localZ = 0) {
        auto layer = Layer::create();
        auto listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onBegan = [this, name, claim](const Touch&) {
            heard.push_back(name);
            return claim;
        };
        listener->onEnded = [this, name](const Touch&) { heard.push_back(name + " end"); };
        layer->addTouchListener(listener);
        scene->addChild(layer, localZ);
        return layer;
    }

    testing::FakePlatform platform;
    Handle<Scene> scene;
    std::vector<std::string> heard;
};

TEST_F(TouchTest, TouchesGoInReverseDrawingOrderUntilAListenerSwallows) {
    listening("bottom", true, false, 0);
    listening("middle", true, true, 1);
    listening("top", false, false, 2);
    // The top layer is asked first and declines, so it hears no end. The middle one claims and
    // swallows, so bottom is never asked.
    tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "middle", "middle end"}));
}

TEST_F(TouchTest, ClaimingWithoutSwallowingLetsTheTouchGoOn) {
    listening("bottom", true, false, 0);
    listening("top", true, false, 1);
    tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "bottom", "top end", "bottom end"}));
}

TEST_F(TouchTest, FixedNegativePrioritiesGoFirstAndGlobalZOutranksTheTree) {
    auto low = listening("raised", false, false, 0);
    // By local order "above" (1) would come before "raised" (0); the global value turns that
    // round. All three listeners decline, so each is asked and none hears an end.
    low->setGlobalZ(200);
    listening("above", false, false, 1);
    auto fixed = TouchListener::create();
    fixed->onBegan = [this](const Touch&) {
        heard.push_back("fixed");
        return false;
    };
    director().touches().addListener(fixed, -5);
    tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed", "raised", "above"}));
}

TEST_F(TouchTest, ListenersAddedAfterRemovingAllInsideADispatchSurvive) {
    auto layer = Layer::create();
    scene->addChild(layer);
    auto first = TouchListener::create();
    // This layer lies above "old" at -1, so the callback runs before "old" is asked. The handle in
    // the test body keeps this listener alive while removeAll runs.
    first->onBegan = [&](const Touch&) {
        director().touches().removeAll();
        auto added = TouchListener::create();
        // Runs on the second tap, long after the enclosing lambda has returned, so it must not use
        // that lambda's locals.
        added->onBegan = [&](const Touch&) {
            heard.push_back("new");
            return false;
        };
        layer->addTouchListener(added);
        return false;
    };
    layer->addTouchListener(first);
    listening("old", true, false, -1);
    tap({1, 1});
    EXPECT_TRUE(heard.empty()) << "removed ones hear nothing more of this touch";
    tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"new"}));
}

TEST_F(TouchTest, ClaimedTouchGetsItsEndEvenAfterTheNodeLeftTheStageUnlessItWasDestroyed) {
    auto layer = listening("layer", true, true);
    director().handleTouch(TouchPhase::Began, 3, {5, 5});
    // The local handle keeps the layer alive. The end arrives although the layer is off the stage
    // and the finger lifts far outside the screen.
    layer->removeFromParent(false);
    director().handleTouch(TouchPhase::Ended, 3, {2000, -50});
    EXPECT_EQ(heard, (std::vector<std::string>{"layer", "layer end"}));
}

class MenuTest : public TouchTest {
protected:
    // The position is the item's centre: the default 100 by 50 at {200, 200} covers x from 150 to
    // 250 and y from 175 to 225.
    Handle<MenuItem> item(int tag, Vec2 at, Size size = {100, 50}) {
        auto made = MenuItem::create([this](MenuItem& tapped) { taps.push_back(tapped.tag()); });
        made->setContentSize(size);
        made->setPosition(at);
        made->setTag(tag);
        return made;
    }
    std::vector<int> taps;
};

TEST_F(MenuTest, ItemFiresWhenTheFingerLiftsOnItAndRectanglesIncludeTheirEdges) {
    auto menu = Menu::create(item(1, {200, 200}), item(2, {2000, 2000}));
    scene->addChild(menu);
    tap({250, 225});   // the right and top edges of item 1
    tap({150, 175});   // its lower-left corner
    tap({2000, 2000}); // outside the menu's own area
    EXPECT_EQ(taps, (std::vector<int>{1, 1, 2}));

    director().handleTouch(TouchPhase::Began, 0, {200, 200});
    director().handleTouch(TouchPhase::Moved, 0, {600, 600});
    director().handleTouch(TouchPhase::Ended, 0, {600, 600});
    EXPECT_EQ(taps.size(), 3u) << "lifted elsewhere";
}

TEST_F(MenuTest, HiddenAndDisabledItemsTakeNothingButTransparentOnesDo) {
    auto hidden = item(1, {200, 200});
    hidden->setVisible(false);
    auto disabled = item(2, {200, 200});
    disabled->setEnabled(false);
    auto clear = item(3, {500, 500});
    clear->setOpacity(0);
    auto menu = Menu::create(hidden, disabled, clear);
    scene->addChild(menu);
    listening("below", true, true, -1);
    // The hidden and the disabled item share this spot and both let the tap pass to the layer
    // below. The transparent item takes the second tap, so "below" is heard for one tap only.
    tap({200, 200});
    tap({500, 500});
    EXPECT_EQ(taps, (std::vector<int>{3}));
    EXPECT_EQ(heard, (std::vector<std::string>{"below", "below end"}));
}

TEST_F(MenuTest, CallbackMayRemoveTheWholeScreen) {
    auto screen = Layer::create();
    // A raw pointer, because a handle captured here would close a ring from screen to menu to
    // button to callback and back, and the screen would never be freed.
    Node* raw = screen.get();
    auto button = MenuItem::create([this, raw](MenuItem& tapped) {
        raw->removeFromParent();
        // Reads the item after its screen was removed, so the item has to outlive its own
        // callback.
        taps.push_back(tapped.tag());
    });
    button->setContentSize({100, 100});
    button->setPosition({100, 100});
    button->setTag(9);
    screen->addChild(Menu::create(button));
    scene->addChild(screen);
    std::weak_ptr<Node> watch = screen;
    // With the test's own handles dropped, only the scene still holds the screen. The expiry is
    // checked after a step, so the release may wait until then.
    screen.reset();
    button.reset();
    tap({100, 100});
    EXPECT_EQ(taps, (std::vector<int>{9}));
    director().step(0);
    EXPECT_TRUE(watch.expired());
}

TEST_F(MenuTest, ToggleSwitchesItsItemBeforeCallingBack) {
    int seen = -1;
    auto toggle = MenuItemToggle::create({item(0, {}), item(0, {})}, [&](MenuItem& tapped) {
        // The cast relies on the toggle passing itself to the callback, not the item shown in it.
        // With two items the index goes from 0 to 1 and back to 0.
        seen = static_cast<MenuItemToggle&>(tapped).selectedIndex();
    });
    toggle->setPosition({300, 300});
    scene->addChild(Menu::create(toggle));
    tap({300, 300});
    EXPECT_EQ(seen, 1);
    tap({300, 300});
    EXPECT_EQ(seen, 0);
}

} // namespace
} // namespace mirvo
