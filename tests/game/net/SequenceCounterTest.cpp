/*
 * Checks the word that next() builds: a 26-bit count above a 4-bit nibble made from the caller's
 * draw, with the top two bits clear.
 */
#include "game/net/SequenceCounter.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(SequenceCounter, StartsAtTheTopThenCountsFromOneWithANonZeroRandomNibble) {
    SequenceCounter counter;
    EXPECT_EQ(counter.next(0), 0x3FFFFFFu << 4 | 1);
    // The expected nibbles fit draw % 15 + 1: 14 gives 15, while 15 and 0xFFFFFFFF, both multiples
    // of 15, give 1.
    EXPECT_EQ(counter.next(14), 1u << 4 | 15);
    EXPECT_EQ(counter.next(15), 2u << 4 | 1);
    EXPECT_EQ(counter.next(0xFFFFFFFF), 3u << 4 | 1);

    counter.reset();
    EXPECT_EQ(counter.next(7) >> 4, 0x3FFFFFFu);
    EXPECT_EQ(counter.next(7) >> 4, 1u);
    for (std::uint32_t draw = 0; draw < 100; ++draw) {
        const std::uint32_t word = counter.next(draw);
        EXPECT_NE(word & 0xF, 0u);
        EXPECT_EQ(word >> 30, 0u);
    }
}

} // namespace
} // namespace mirvo
