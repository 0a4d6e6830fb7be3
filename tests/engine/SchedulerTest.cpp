/*
 * Drives the director's scheduler with hand-picked frame lengths and counts how often callbacks
 * run. A schedule is found by a target address plus a key, so the tests pass the address of a
 * plain int. Some tests call update on the scheduler directly; those about nodes and pausing go
 * through Director::step, where the stage and the pause state count.
 */
#include "FakePlatform.h"

#include "engine/Director.h"
#include "engine/Layer.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

constexpr float kFrame = 1.0f / 60;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().runScene(Scene::create());
        director().step(kFrame);
    }
    static Director& director() { return *Director::getInstance(); }
    static Scheduler& scheduler() { return director().scheduler(); }

    testing::FakePlatform platform;
};

TEST_F(SchedulerTest, RepeatingScheduleFiresAfterEachIntervalWithoutDriftAndSeveralTimesInALongFrame) {
    int calls = 0;
    int target = 0;
    scheduler().schedule(
        &target, "tick", [&](float) { ++calls; }, 0.25f);
    scheduler().update(0.125f);
    EXPECT_EQ(calls, 0);
    scheduler().update(0.125f);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 56; ++i) {
        scheduler().update(1.0f / 64); // 0.875 s in steps that never land on the interval
    }
    EXPECT_EQ(calls, 4);
    // 1.125 s have passed, so this update reaches 1.725 s and crosses both 1.25 and 1.5: two calls
    // in one frame.
    scheduler().update(0.6f);
    EXPECT_EQ(calls, 6);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyNeitherDoublesNorRestartsIt) {
    int calls = 0;
    int target = 0;
    scheduler().schedule(
        &target, "tick", [&](float) { ++calls; }, 1.0f);
    scheduler().update(0.6f);
    scheduler().schedule(
        &target, "tick", [&](float) { calls += 100; }, 1.0f);
    // 0.6 + 0.5 passes the first deadline. A restarted timer would stand at 0.5 and give 0 calls,
    // a replaced callback 100.
    scheduler().update(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleAndRescheduleItself) {
    int calls = 0;
    int target = 0;
    std::function<void(float)> callback = [&](float) {
        ++calls;
        scheduler().unschedule(&target, "tick");
        scheduler().schedule(&target, "tick", callback, 0.5f, 1);
    };
    scheduler().schedule(&target, "tick", callback, 0.2f, 1);
    scheduler().update(0.2f);
    EXPECT_EQ(calls, 1);
    // The 0.5 s interval set inside the callback counts from that call, so 0.3 is too short and
    // 0.3 + 0.2 fires.
    scheduler().update(0.3f);
    EXPECT_EQ(calls, 1);
    scheduler().update(0.2f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, IntervalZeroRunsOncePerFrameAndTimesLimitTheCalls) {
    int everyFrame = 0, limited = 0;
    int target = 0;
    scheduler().schedule(
        &target, "frame", [&](float) { ++everyFrame; }, 0);
    scheduler().schedule(
        &target, "limited", [&](float) { ++limited; }, 0.1f, 3);
    // Ten intervals of 0.1 s fit into this frame, but the limit of 3 ends the schedule early.
    scheduler().update(1.0f);
    scheduler().update(0.0f);
    EXPECT_EQ(everyFrame, 2);
    EXPECT_EQ(limited, 3);
    EXPECT_FALSE(scheduler().isScheduled(&target, "limited"));
}

TEST_F(SchedulerTest, NodeSchedulesWaitForTheStageAndEndWithIt) {
    auto layer = Layer::create();
    int calls = 0;
    layer->schedule(
        "tick", [&](float) { ++calls; }, 0.1f);
    director().step(0.5f);
    EXPECT_EQ(calls, 0) << "not on the stage yet";

    director().runningScene()->addChild(layer);
    // Had the 0.5 s off the stage counted, this step would bring more than one call.
    director().step(0.1f);
    EXPECT_EQ(calls, 1);

    layer->removeFromParent();
    director().step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->isScheduled("tick"));
}

TEST_F(SchedulerTest, PausedDirectorStopsSchedulesAndDoesNotCountTheTime) {
    int calls = 0;
    int target = 0;
    scheduler().schedule(
        &target, "tick", [&](float) { ++calls; }, 1.0f);
    director().step(0.5f);
    director().pause();
    director().step(5.0f);
    EXPECT_EQ(calls, 0);
    director().resume();
    // Counted time is now 0.5 + 0.4 = 0.9 s, without the 5 s spent paused; the next 0.1 s
    // completes the interval.
    director().step(0.4f);
    EXPECT_EQ(calls, 0);
    director().step(0.1f);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace mirvo
