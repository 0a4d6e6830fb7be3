/*
 * Checks the traffic between the game and the host system in both directions. Outgoing calls go
 * through a bridge that is swapped for a recorder, and messages to the server land in a recording
 * outbox, so a test can compare exactly what left the game. Incoming calls are made directly on
 * the functions of the host namespace, and their effect is read from the data store, the outbox or
 * a notification. Both recorders are connected for one test at a time and disconnected after it.
 */
#include "game/kit/HostBridge.h"
#include "engine/Director.h"
#include "engine/FakePlatform.h"
#include "engine/NotificationCentre.h"
#include "engine/Singleton.h"
#include "game/kit/Sharing.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One recorded call with its four arguments. The defaulted comparison lets ElementsAre match whole
// calls, so an unexpected argument fails the test as well.
struct HostCall {
    int code;
    int second;
    std::string text;
    std::string extra;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public HostBridge {
public:
    void call(int code, int second, const std::string& text, const std::string& extra) override {
        calls.push_back({code, second, text, extra});
    }
    std::vector<HostCall> calls;
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A share saves this picture to a file, so it has to exist on the fake platform
        // beforehand.
        platform.addPicture(kSharePicture, 60, 40);
        Seam<Outbox>::connect(&outbox);
        Seam<HostBridge>::connect(&host);
    }
    void TearDown() override {
        // The seams hold pointers to members of this fixture, so they are cleared before those
        // members are destroyed.
        Seam<HostBridge>::connect(nullptr);
        Seam<Outbox>::connect(nullptr);
    }

    std::vector<MessageId> sentIds() const {
        std::vector<MessageId> ids;
        for (const auto& message : outbox.sent) {
            ids.push_back(message.id);
        }
        return ids;
    }

    testing::FakePlatform platform;
    test::RecordingOutbox outbox;
    RecordingHost host;
    // Members are built in the order they are declared, so the store is fetched when the fake
    // platform already exists.
    DataManagement& store = *DataManagement::getInstance();
};

// Kinds without a gap ignore the value, and kinds outside the table, such as 14 and -1, give an
// empty text. The last case shows that the value is inserted literally: percent signs in it are
// not taken as a format.
TEST(ShareText, FillsTheGapOfTheKindsThatHaveOneAndNothingElse) {
    EXPECT_EQ(shareText(SHARED_BEAT_FRIENDS, "12"), "我已经超越了12位好友，敢来与我一战么？");
    EXPECT_EQ(shareText(SHARED_TITLE, "学富五车"), "拥有学富五车称号，身份与地位的象征!");
    EXPECT_EQ(shareText(SHARED_PASS_LEVELS, "12"), "连续通关中，根本停不下来~");
    EXPECT_EQ(shareText(static_cast<Shared_>(14), "12"), "");
    EXPECT_EQ(shareText(static_cast<Shared_>(-1), "12"), "");
    EXPECT_EQ(shareText(SHARED_WISDOM, "100%s%d"), "我的智慧值已经达到了100%s%d点，我离智慧女神越来越近了!");
}

TEST_F(HostBridgeTest, ASharePutsThePlayerAwaySavesThePictureAndCallsTheHost) {
    C_share::getInstace()->C_shareCallToJave(SHARED_PK_WIN, 0, "");

    ASSERT_EQ(outbox.sent.size(), 1u);
    EXPECT_EQ(outbox.sent[0].id, MessageId::HeartbeatAction);
    // The flag reads 0 when the player leaves for the share and 1 when they come back, as the test
    // of the share result shows.
    EXPECT_EQ(outbox.sent[0].as<msg::HeartbeatAction>().is_suspend(), 0u);
    const std::string path = (platform.writable / kShareFile).string();
    // The share code 40 is sent in both number arguments, and the path of the saved picture
    // travels as the extra text.
    EXPECT_THAT(host.calls, ElementsAre(HostCall{40, 40, "跟别人PK每次都能轻松获胜，一起来玩吧~", path}));
    EXPECT_EQ(platform.images.written.count(path), 1u) << "the picture is rewritten on every share";
}

// A kind without a text does not stop the share: the heartbeat is sent and the host is called as
// usual.
TEST_F(HostBridgeTest, AShareOfAnUnknownKindSharesThePictureAlone) {
    C_share::getInstace()->C_shareCallToJave(static_cast<Shared_>(14), 0, "7");
    EXPECT_THAT(sentIds(), ElementsAre(MessageId::HeartbeatAction));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].text, "");
}

// Only the exact result "1" is counted. The heartbeat comes first in every case, so the player is
// marked as back even after a failed share.
TEST_F(HostBridgeTest, OnlyAShareThatEndedWellIsCounted) {
    const struct {
        std::string result;
        bool counted;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"abc", false}, {"2", false}};
    for (const auto& one : cases) {
        outbox.sent.clear();
        // The fixture also has a member called host, but a name before a double colon is looked up
        // only among namespaces and types, so this reaches the namespace.
        host::SharedSuccseeIsOk(one.result);
        ASSERT_FALSE(outbox.sent.empty()) << one.result;
        EXPECT_EQ(outbox.sent[0].id, MessageId::HeartbeatAction) << "the player is back, whatever the result";
        EXPECT_EQ(outbox.sent[0].as<msg::HeartbeatAction>().is_suspend(), 1u);
        EXPECT_EQ(outbox.sent.size(), one.counted ? 2u : 1u) << one.result;
        if (one.counted) {
            EXPECT_EQ(outbox.sent[1].id, MessageId::AddShareNumReq);
        }
    }
}

TEST_F(HostBridgeTest, TheSocialAppAndTheClipboardAreHostCalls) {
    C_share::getInstace()->C_WeixinDeglu();
    CallToJava::genInstance()->CalltoJava(HOST_COPY, 0, "ABC123", "");
    EXPECT_THAT(host.calls, ElementsAre(HostCall{50, 50, "", ""}, HostCall{3, 0, "ABC123", ""}));
    EXPECT_THAT(outbox.sent, IsEmpty());

    Seam<HostBridge>::connect(nullptr);
    CallToJava::genInstance()->CalltoJava(HOST_COPY, 0, "ABC123", ""); // no host: nothing happens
    EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(HostBridgeTest, TheNetworkIsOnForAnyNumberButZero) {
    const std::pair<std::string, bool> cases[] = {{"1", true}, {"2", true}, {"0", false}, {"abc", false}, {"", false}};
    for (const auto& [state, on] : cases) {
        // Starting from the opposite value proves that the call itself set the flag. Text that is
        // not a number, or is empty, counts as zero.
        store._isNetworkOn = !on;
        host::getNetState(state);
        EXPECT_EQ(store._isNetworkOn, on) << state;
    }
}

TEST_F(HostBridgeTest, ALocationWithoutACityGivesTheDefaultCity) {
    host::ReturnPoint("115.9", "28.7", std::nullopt);
    // A reference into the store, so it also shows what the second call writes.
    const OwnInformation& own = store._userData._OwnInformation;
    EXPECT_EQ(own._pointCallData, "115.9");
    EXPECT_EQ(own._pointData, "28.7");
    EXPECT_EQ(own._city, "百慕大");

    host::ReturnPoint("a", "b", std::string("南昌"));
    EXPECT_EQ(own._city, "南昌");
}

// A device id that is absent is different from a new one: the second call must not wipe what the
// first stored.
TEST_F(HostBridgeTest, AMissingDeviceIdKeepsTheOneStored) {
    host::getImei(std::string("8f3a"));
    host::getImei(std::nullopt);
    EXPECT_EQ(store._imei, "8f3a");
}

TEST_F(HostBridgeTest, AShakeIsPostedWithoutAnObject) {
    int shakes = 0;
    // The handler counts through a reference to shakes, which is declared first and so outlives
    // the subscription.
    auto subscription = NotificationCentre::getInstance()->observe(kNotificationYaoLiWu, [&](const Value& object) {
        EXPECT_TRUE(object.isNull());
        ++shakes;
    });
    host::getGiftResult();
    EXPECT_EQ(shakes, 1);
}

} // namespace
} // namespace mirvo
