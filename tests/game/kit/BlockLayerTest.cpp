/*
 * Drives the overlay that covers the scene while a request waits, and the plain blocker that takes
 * touches under a popup. A reply is played by posting the notification for received data, and time
 * passes only as a test runs frames. The overlay has two ways to end: shortly after a message, or
 * after five seconds, when it gives way to a network error box that the fixture's routes record.
 * Tests hold it by weak handles, so an expired handle means that it has really gone.
 */
#include "game/kit/BlockLayer.h"

#include "engine/Menu.h"
#include "engine/NotificationCentre.h"
#include "game/kit/Builders.h"
#include "game/kit/KitFixture.h"
#include "game/net/MessageDispatcher.h"

namespace mirvo::test {
namespace {

class WaitOverlay : public KitTest {
protected:
    /// Puts an overlay on the running scene as a request does.
    WeakHandle<BlockLayer> send() {
        // The local handle ends with this call and the weak one does not count, so the scene is
        // left as the owner and removal from it destroys the overlay.
        auto overlay = BlockLayer::createLoading();
        scene->addChild(overlay, BlockLayer::kOverlayZ);
        return overlay;
    }
    static void reply() { NotificationCentre::getInstance()->post(kReceiveNetData); }
    int overlaysOnScene() const {
        int count = 0;
        for (const auto& child : scene->children()) {
            count += dynamic_cast<BlockLayer*>(child.get()) != nullptr;
        }
        return count;
    }
};

TEST_F(WaitOverlay, StaysUntilATenthOfASecondAfterAnyMessage) {
    const auto overlay = send();
    run(0.05);
    reply();
    // The check falls 0.083 s after the reply, inside the 0.1 s linger; the next run brings it to
    // 0.117 s, just past it.
    run(0.083);
    EXPECT_FALSE(overlay.expired()) << "a quick reply still leaves the overlay for 0.1 s";
    run(0.034);
    EXPECT_TRUE(overlay.expired());
    // Runs well past the five second limit, so a timer that had outlived the overlay would show
    // its error here.
    run(6);
    EXPECT_TRUE(routedOnScene().empty()) << "no error after the overlay went";
}

TEST_F(WaitOverlay, OneMessageRemovesEveryOverlayAndALaterOneRemovesNothingTwice) {
    const auto first = send();
    run(0.5);
    const auto second = send();
    reply();
    reply(); // a second message within the linger neither doubles nor restarts it
    run(0.117);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

TEST_F(WaitOverlay, TurnsIntoTheNetworkErrorAfterFiveSecondsWithoutAMessage) {
    const auto first = send();
    run(1);
    const auto second = send();
    // The clock stands at 4.95 s for the first request and 3.95 s for the second. Each keeps its
    // own limit, so their boxes come at 5 s and 6 s.
    run(3.95);
    EXPECT_TRUE(routedOnScene().empty());
    run(0.1); // 5.05 s after the first request
    ASSERT_EQ(routedOnScene().size(), 1u);
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(second.expired());
    run(1);
    ASSERT_EQ(routedOnScene().size(), 2u) << "each request that waits in vain shows its own box";
    EXPECT_EQ(routedOnScene()[0]->what, "network error: 您的网络异常!");
    EXPECT_EQ(routedOnScene()[0]->localZ(), BlockLayer::kNetworkErrorZ);
    EXPECT_EQ(routedOnScene()[0]->position(), (Vec2{0, 0}));
    EXPECT_EQ(overlaysOnScene(), 0);
}

TEST_F(WaitOverlay, AReplyJustBeforeTheTimeOutDoesNotStopIt) {
    const auto overlay = send();
    run(4.95);
    // The reply comes at 4.95 s and its linger would end at 5.05 s, so the limit at 5 s strikes
    // first. The removal still pending must not add a second box.
    reply();
    run(0.05);
    EXPECT_EQ(routedOnScene().size(), 1u);
    EXPECT_TRUE(overlay.expired());
    run(0.2);
    EXPECT_EQ(routedOnScene().size(), 1u);
}

TEST_F(WaitOverlay, GoesWithItsSceneWithoutAnError) {
    const auto overlay = send();
    run(2);
    director().replaceScene(Scene::create());
    // The fixture's own handle has to go as well, or it would keep the replaced scene and its
    // overlay alive. With no scene left to search, the check reads the routes' log.
    scene.reset();
    run(6);
    EXPECT_TRUE(overlay.expired());
    EXPECT_TRUE(routed.log.empty());
}

TEST_F(WaitOverlay, KeepsTheRingTurningAndTheDotsCycling) {
    const auto overlay = send();
    auto& children = overlay.lock()->children();
    ASSERT_EQ(children.size(), 5u); // ring, word, three dots
    const Node& ring = *children[0];
    const Node& firstDot = *children[2];
    const Node& lastDot = *children[4];
    run(0.5);
    // The ring makes half a turn a second: 90 degrees after 0.5 s and 3.8 × 180 = 684 at the end,
    // so the angle runs on past 360.
    EXPECT_NEAR(ring.rotation(), 90, 1);
    EXPECT_EQ(firstDot.opacity(), 0);
    run(0.3); // 0.8 s: the first dot is lit, the last not yet
    EXPECT_EQ(firstDot.opacity(), 255);
    EXPECT_EQ(lastDot.opacity(), 0);
    run(0.9); // 1.7 s: all three are lit
    EXPECT_EQ(firstDot.opacity(), 255);
    EXPECT_EQ(lastDot.opacity(), 255);
    run(2.1); // 3.8 s, the same moment of the next cycle as 1.7 s
    EXPECT_EQ(lastDot.opacity(), 255);
    EXPECT_NEAR(ring.rotation(), 3.8f * 180, 2);
}

TEST_F(WaitOverlay, TakesEveryTouchWhileTheButtonsAboveItStillWork) {
    int below = 0;
    int above = 0;
    auto menu = addMenu(*scene);
    addHotspot(*menu, {{0, 0}, {1080, 1920}}, [&below](MenuItem&) { ++below; });
    send();
    // The button below covers the whole screen and would fire wherever the tap landed, if the
    // overlay let it through.
    tap({540, 300});
    EXPECT_EQ(below, 0);

    // A popup's own buttons lie above its blocker.
    auto popup = Layer::create();
    addBlocker(*popup);
    auto own = addMenu(*popup);
    addHotspot(*own, {{500, 900}, {80, 80}}, [&above](MenuItem&) { ++above; });
    scene->addChild(popup, 200);
    tap({540, 940});
    // This tap misses the popup's button, which spans 500 to 580 and 900 to 980, and must not fall
    // through to the full-screen button either.
    tap({100, 100});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST(BlockLayer, TheBlockerIsTransparentOverTheVisibleArea) {
    testing::FakePlatform platform;
    auto blocker = BlockLayer::create();
    EXPECT_EQ(blocker->opacity(), 0);
    EXPECT_EQ(blocker->contentSize(), (Size{1080, 1920}));
    EXPECT_EQ(blocker->position(), (Vec2{0, 0}));
    EXPECT_TRUE(blocker->children().empty());
    EXPECT_EQ(BlockLayer::createLoading()->opacity(), 200);
}

} // namespace
} // namespace mirvo::test
