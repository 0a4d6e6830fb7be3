/*
 * Checks that destroySingletons leaves no instance behind, even when Clerk's destructor asks for
 * Ledger during the teardown.
 */
#include "engine/Singleton.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

struct Ledger : Singleton<Ledger> {
    int entries = 0;
};

struct Clerk : Singleton<Clerk> {
    ~Clerk() { ++Ledger::getInstance()->entries; }
};

TEST(Singleton, StartsAfreshAfterDestructionEvenWhenADestructorRevivesAnother) {
    Clerk::getInstance();
    Ledger::getInstance()->entries = 5;

    destroySingletons();

    EXPECT_EQ(Clerk::existingInstance(), nullptr);
    EXPECT_EQ(Ledger::existingInstance(), nullptr);
    // A fresh Ledger starts at 0; neither the 5 nor Clerk's increment survives.
    EXPECT_EQ(Ledger::getInstance()->entries, 0);
    destroySingletons();
}

} // namespace
} // namespace mirvo
