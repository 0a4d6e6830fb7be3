#include "host/desktop/DesktopBridge.h"
#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/FakePlatform.h"
#include "engine/NotificationCentre.h"
#include "game/kit/HostBridge.h"
#include "game/kit/Sharing.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirvo::desktop {
namespace {

using ::testing::ElementsAre;

class DesktopBridgeTest : public ::testing::Test {
protected:
    // The outbox belongs to the fixture, so TearDown has to disconnect it before the member is
    // destroyed, or the seam would keep a dangling pointer.
    void SetUp() override { Seam<Outbox>::connect(&outbox); }
    void TearDown() override { Seam<Outbox>::connect(nullptr); }

    int shakesHeard(DesktopBridge& bridge) {
        int heard = 0;
        // The subscription captures a local by reference and ends with this function, so every
        // call counts its own shake alone.
        auto subscription =
            NotificationCentre::getInstance()->observe(kNotificationYaoLiWu, [&](const Value&) { ++heard; });
        bridge.shake();
        return heard;
    }

    testing::FakePlatform platform;
    test::TemporaryDirectory profile;
    test::RecordingOutbox outbox;
};

TEST_F(DesktopBridgeTest, ShakesReachTheGameOnlyWhileItAsksForThem) {
    DesktopBridge bridge(platform.clipboard, profile.path());
    EXPECT_EQ(shakesHeard(bridge), 0);
    CallToJava::genInstance()->CalltoJava(HOST_START_SHAKE, 0, "", "");
    EXPECT_EQ(shakesHeard(bridge), 1);
    CallToJava::genInstance()->CalltoJava(HOST_STOP_SHAKE, 0, "", "");
    EXPECT_EQ(shakesHeard(bridge), 0);
}

TEST_F(DesktopBridgeTest, AShareGoesToTheClipboardAndEndsWellOnTheNextFrame) {
    DesktopBridge bridge(platform.clipboard, profile.path());
    CallToJava::genInstance()->CalltoJava(HOST_COPY, 0, "K7Q2", "");
    EXPECT_EQ(platform.clipboard.content, "K7Q2");

    CallToJava::genInstance()->CalltoJava(HOST_SHARE, HOST_SHARE, "毕业啦！", "/tmp/share_neediconan.png");
    EXPECT_EQ(platform.clipboard.content, "毕业啦！");
    EXPECT_TRUE(outbox.sent.empty()) << "the end of a share is never reported within the call";
    // The game hears of the finished share only while frames run; after these two, the heartbeat
    // and the share count are both in the outbox.
    Director::getInstance()->step(1 / 60.0f);
    Director::getInstance()->step(1 / 60.0f);
    std::vector<MessageId> ids;
    for (const auto& sent : outbox.sent) {
        ids.push_back(sent.id);
    }
    EXPECT_THAT(ids, ElementsAre(MessageId::HeartbeatAction, MessageId::AddShareNumReq));
}

TEST_F(DesktopBridgeTest, TheDeviceIdIsKeptInTheProfileAndTheNetworkIsOn) {
    DataManagement& store = *DataManagement::getInstance();
    store._isNetworkOn = false;
    std::string first;
    {
        DesktopBridge bridge(platform.clipboard, profile.path());
        bridge.reportDevice();
        first = store._imei;
    }
    EXPECT_EQ(first.size(), 16u);
    EXPECT_TRUE(store._isNetworkOn);
    DesktopBridge again(platform.clipboard, profile.path());
    again.reportDevice();
    EXPECT_EQ(store._imei, first) << "the same profile is the same device";

    // A different folder must yield a different id, which also proves that reporting really
    // rewrites the field.
    test::TemporaryDirectory other;
    DesktopBridge elsewhere(platform.clipboard, other.path());
    elsewhere.reportDevice();
    EXPECT_NE(store._imei, first);
}

TEST(DriverShake, TheDriversShakeIsThePhonesWhileTheGameAsksForIt) {
    drive::Driver driver;
    int heard = 0;
    auto subscription =
        NotificationCentre::getInstance()->observe(kNotificationYaoLiWu, [&](const Value&) { ++heard; });
    // This first shake comes before the game asks for any and must go unheard, so the total below
    // is 1 and not 2.
    driver.shake();
    CallToJava::genInstance()->CalltoJava(HOST_START_SHAKE, 0, "", "");
    driver.shake();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(DataManagement::getInstance()->_imei.size(), 16u);
}

} // namespace
} // namespace mirvo::desktop
