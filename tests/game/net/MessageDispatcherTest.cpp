/*
 * Checks that each lookup of a handler notifies the observers of kReceiveNetData, whether a
 * handler exists or not, and that a later registration for an id replaces the earlier one.
 */
#include "game/net/MessageDispatcher.h"

#include "engine/NotificationCentre.h"

#include <gtest/gtest.h>

#include <string>

namespace mirvo {
namespace {

TEST(MessageDispatcher, TellsTheScreensOfEveryLookupAndGivesTheLatestHandler) {
    int answers = 0;
    Subscription answered =
        NotificationCentre::getInstance()->observe(kReceiveNetData, [&](const Value&) { ++answers; });
    MessageDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.getReceiveHandler(0x0414));
    EXPECT_FALSE(dispatcher.getReceiveHandler(0x0414));
    EXPECT_EQ(answers, 2);

    std::string taken;
    dispatcher.registerReceiveMessageHandler(0x0101, [&](int, const std::string&) { taken = "first"; });
    dispatcher.registerReceiveMessageHandler(0x0101, [&](int length, const std::string& body) {
        taken = body + std::to_string(length);
        // A handler may replace itself while it runs.
        dispatcher.registerReceiveMessageHandler(0x0101, nullptr);
    });
    // The handler joins body and length, "gold" and 4, into "gold4". The lookup makes the third
    // notification; running the handler adds none.
    dispatcher.getReceiveHandler(0x0101)(4, "gold");
    EXPECT_EQ(taken, "gold4");
    EXPECT_EQ(answers, 3);
    // Registering a null handler leaves the id as if it had never been registered.
    EXPECT_FALSE(dispatcher.getReceiveHandler(0x0101));
}

} // namespace
} // namespace mirvo
