/*
 * Drives actions by hand-fed frame times and compares the nodes with values worked out from those
 * times. The fixture shows a scene on a fake platform, and a test hangs its nodes in that scene,
 * starts actions on them and calls step on the director, which is what moves the actions on. No
 * real time passes, so an elapsed time is simply the sum of the steps. The easing test at the end
 * needs no scene and calls the curves directly.
 */
#include "FakePlatform.h"

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        director().runScene(scene);
        // A frame of zero length lets the director act on runScene without using up any action
        // time before the test begins.
        director().step(0);
    }
    static Director& director() { return *Director::getInstance(); }
    Handle<Node> addNode() {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }

    // Declared before the scene because members are destroyed in reverse order: the fixture's
    // scene handle is let go while the platform still exists.
    testing::FakePlatform platform;
    Handle<Scene> scene;
};

TEST_F(ActionTest, MoveFadeAndTintReachTheirTargetsExactly) {
    auto node = addNode();
    node->runAction(spawn(moveTo(1.0f, {100, 50}), fadeOut(1.0f), tintTo(1.0f, {10, 20, 30})));
    director().step(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 50);
    // Half of 255 is 127.5, so the tolerance of 1 accepts the value rounded either way.
    EXPECT_NEAR(node->opacity(), 127, 1);
    director().step(0.5f);
    EXPECT_EQ(node->position(), (Vec2{100, 50}));
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(node->color(), (Color3B{10, 20, 30}));
    // The two half-second steps add up to exactly 1 s, so all three actions end in this frame and
    // none may linger.
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ZeroLengthActionsFinishOnTheNextTick) {
    auto node = addNode();
    int calls = 0;
    node->runAction(sequence(callFunc([&] { ++calls; }), moveTo(0, {5, 5})));
    // Starting an action runs none of it, not even an instant step at its head; that waits for the
    // next frame.
    EXPECT_EQ(calls, 0);
    director().step(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->position(), (Vec2{5, 5}));
}

TEST_F(ActionTest, NodeRemovingItselfInASequenceStillRunsTheInstantStepsThatFollow) {
    auto node = addNode();
    std::weak_ptr<Node> watch = node;
    // A raw pointer, since a handle captured by the callback would let the node's own action keep
    // it alive, and the weak pointer could not expire.
    Node* raw = node.get();
    std::vector<std::string> steps;
    node->runAction(sequence(delayTime(0.1f), callFunc([&steps, raw] {
                                 steps.push_back("remove");
                                 raw->removeFromParent();
                             }),
                             callFunc([&] { steps.push_back("after"); }), delayTime(1.0f),
                             callFunc([&] { steps.push_back("never"); })));
    node.reset();
    // The step of 0.2 s outlasts the 0.1 s delay, so the removal and the call right after it fall
    // in the same frame. The 1 s delay then stops the sequence, which is why "never" is not
    // recorded.
    director().step(0.2f);
    EXPECT_EQ(steps, (std::vector<std::string>{"remove", "after"}));
    EXPECT_TRUE(watch.expired()) << "destroyed by the end of the frame";
}

// The curve passes 1 on its way up, goes beyond it and comes back to 1 at the end, so the eased
// time meets the end of the sequence twice. The call must fire at the first meeting only.
TEST_F(ActionTest, OvershootingEasingFiresTheLastCallOnceAndEarly) {
    auto node = addNode();
    int calls = 0;
    float firedAt = -1;
    float now = 0;
    node->runAction(easeBackOut(sequence(rotateBy(1.0f, 10), callFunc([&] {
                                             ++calls;
                                             firedAt = now;
                                         }))));
    // Runs for 2 s, twice the length of the action, so that a second call at the regular end would
    // be counted too.
    for (int i = 0; i < 120; ++i) {
        now += 1.0f / 60;
        director().step(1.0f / 60);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_GT(firedAt, 0.3f);
    EXPECT_LT(firedAt, 0.45f) << "the eased time reaches the end at about 37 % of the way";
}

TEST_F(ActionTest, ActionsEndingInOneFrameCallBackInTheOrderTheirNodesFirstGotAnAction) {
    auto first = addNode();
    auto second = addNode();
    std::vector<int> order;
    // These long delays fix the order of the nodes, second before first. The short sequences are
    // then started the other way round, so the result of 2, 1 shows that neither their start nor
    // the order in the scene decides.
    second->runAction(delayTime(5.0f));
    first->runAction(delayTime(5.0f));
    first->runAction(sequence(delayTime(0.5f), callFunc([&] { order.push_back(1); })));
    second->runAction(sequence(delayTime(0.5f), callFunc([&] { order.push_back(2); })));
    director().step(0.6f);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(ActionTest, RepeatAndRepeatForeverCarryTimeAcrossLoops) {
    auto node = addNode();
    int loops = 0;
    node->runAction(repeat(sequence(delayTime(0.25f), callFunc([&] { ++loops; })), 3));
    auto spinner = addNode();
    spinner->runAction(repeatForever(rotateBy(2.0f, 360)));
    // One step covers all three loops, 3 x 0.25 = 0.75 s, so the time left over from one loop has
    // to flow into the next within the frame.
    director().step(1.0f);
    EXPECT_EQ(loops, 3);
    director().step(2.5f);
    EXPECT_EQ(loops, 3);
    // The angle is not wrapped at 360: 3.5 s at 180 degrees a second gives 630.
    EXPECT_NEAR(spinner->rotation(), 630, 0.01f) << "3.5 s of a 2 s turn";
}

TEST_F(ActionTest, ActionsWaitForTheStageAndPausingStopsThem) {
    auto node = Node::create();
    node->runAction(moveBy(1.0f, {10, 0}));
    director().step(0.5f);
    EXPECT_EQ(node->position().x, 0);
    scene->addChild(node);
    director().pause();
    director().step(0.5f);
    EXPECT_EQ(node->position().x, 0);
    director().resume();
    director().step(0.5f);
    // Only this last half second counts, 10 x 0.5 = 5; those spent off the stage and paused are
    // not made up.
    EXPECT_FLOAT_EQ(node->position().x, 5);
}

TEST_F(ActionTest, EmptySpriteTakesTheSizeOfEachFrameAndKeepsTheLast) {
    auto& frames = *SpriteFrameCache::getInstance();
    // The frames carry no texture, as only their sizes and names are checked. They are cached
    // before the animation looks them up as "spark" plus a number from 1.
    frames.add("spark1.png", std::make_shared<SpriteFrame>(SpriteFrame{nullptr, {{0, 0}, {10, 12}}, "spark1.png"}));
    frames.add("spark2.png", std::make_shared<SpriteFrame>(SpriteFrame{nullptr, {{10, 0}, {20, 24}}, "spark2.png"}));
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(animate(Animation::fromFrameNames("spark", 2, 0.1f)));
    director().step(0.05f);
    EXPECT_EQ(sprite->contentSize(), (Size{10, 12}));
    // Now at 0.15 s, within the second frame's 0.1 to 0.2 s.
    director().step(0.1f);
    EXPECT_EQ(sprite->contentSize(), (Size{20, 24}));
    director().step(1.0f);
    EXPECT_EQ(sprite->shownPicture(), "spark2.png");
}

TEST(Easing, CurvesStartAndEndInPlaceAndTheSpringyOnesOvershoot) {
    const std::vector<std::pair<const char*, std::function<float(float)>>> curves = {
        {"sine in", curve::sineIn},
        {"sine out", curve::sineOut},
        {"sine in-out", curve::sineInOut},
        {"back in", curve::backIn},
        {"back out", curve::backOut},
        {"back in-out", curve::backInOut},
        {"bounce in", curve::bounceIn},
        {"bounce out", curve::bounceOut},
        {"bounce in-out", curve::bounceInOut},
        {"exponential out", curve::exponentialOut},
        {"elastic out", [](float t) { return curve::elasticOut(t, 0.3f); }},
        {"elastic in-out", [](float t) { return curve::elasticInOut(t, 0.3f); }},
        {"rate in-out", [](float t) { return curve::easeInOut(t, 2); }},
    };
    for (const auto& [name, f] : curves) {
        EXPECT_NEAR(f(0), 0, 0.002f) << name;
        EXPECT_NEAR(f(1), 1, 0.002f) << name;
    }
    float highest = 0;
    // Samples the curve in steps of 0.01, so the check does not depend on where the peak lies.
    for (float t = 0; t <= 1; t += 0.01f) {
        highest = std::max(highest, curve::backOut(t));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(curve::backIn(0.2f), 0);
    EXPECT_GT(curve::elasticOut(0.1f, 0.3f), 1);
}

} // namespace
} // namespace mirvo
