/*
 * Checks that the set of observers can change while a post is being delivered, and that observers
 * end either with their subscription object or by owner and name.
 */
#include "FakePlatform.h"

#include "engine/NotificationCentre.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(NotificationCentre, ObserversMayComeAndGoAndPostAgainDuringAPost) {
    testing::FakePlatform platform;
    NotificationCentre& centre = *NotificationCentre::getInstance();
    std::vector<std::string> heard;
    Subscription second;
    Subscription late;
    auto first = centre.observe("ping", [&](const Value& object) {
        heard.push_back("first " + object.asString());
        second.end();
        // Assigning again in the nested post ends the subscription made in the outer one before
        // its turn comes, and the new one joins too late for the post under way. So "late" is
        // never heard.
        late = centre.observe("ping", [&](const Value&) { heard.push_back("late"); });
        // Without this check, each nested post would start another.
        if (object.asString() == "outer") {
            centre.post("ping", Value("inner"));
        }
    });
    second = centre.observe("ping", [&](const Value&) { heard.push_back("second"); });
    centre.post("ping", Value("outer"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first outer", "first inner"}));
}

TEST(NotificationCentre, SubscriptionEndsWithItsOwnerAndOwnersCanBeRemovedByName) {
    testing::FakePlatform platform;
    NotificationCentre& centre = *NotificationCentre::getInstance();
    int calls = 0;
    {
        auto subscription = centre.observe("gold", [&](const Value&) { ++calls; });
        centre.post("gold");
    }
    centre.post("gold");
    // Only the address serves, as the owner's identity.
    const int owner = 0;
    centre.addObserver(&owner, "gold", [&](const Value&) { calls += 10; });
    centre.addObserver(&owner, "gems", [&](const Value&) { calls += 100; });
    centre.removeObserver(&owner, "gold");
    centre.post("gold");
    centre.post("gems");
    centre.removeAllObservers(&owner);
    centre.post("gems");
    // 1 from the scoped subscription and 100 from the first "gems"; the posts after each removal
    // add nothing.
    EXPECT_EQ(calls, 101);
}

} // namespace
} // namespace mirvo
