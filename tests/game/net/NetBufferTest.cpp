/*
 * Checks how NetBuffer grows its storage, copies and clears its content and moves its reader
 * index.
 */
#include "game/net/NetBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace mirvo {
namespace {

TEST(NetBuffer, GrowsByDoubling) {
    NetBuffer small;
    // Storage doubles until the content fits: 600 bytes take 1024, 8192 bytes fit 8192 exactly,
    // and one byte more takes 16384.
    small.writeData(std::string(600, 'a'));
    EXPECT_EQ(small.storageSize(), 1024u);

    NetBuffer read;
    read.writeData(std::string(8192, 'b'));
    EXPECT_EQ(read.storageSize(), 8192u);
    read.writeData("c");
    EXPECT_EQ(read.storageSize(), 16384u);
    EXPECT_EQ(read.length(), 8193u);
    EXPECT_EQ(read.data().back(), 'c');
}

TEST(NetBuffer, ACopyHoldsExactlyTheContentAndClearingZeroesTheStorage) {
    NetBuffer buffer;
    buffer.writeData("frame");
    const auto copy = buffer.copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->data(), "frame");
    EXPECT_EQ(copy->getWriterIndex(), 5u);
    EXPECT_EQ(copy->storageSize(), 5u);

    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.storageSize(), NetBuffer::kInitialStorage);
    // An empty buffer has no copy, so callers have to expect null.
    EXPECT_EQ(buffer.copy(), nullptr);
    buffer.writeData("x");
    EXPECT_EQ(std::string(buffer.data()), "x");
}

TEST(NetBuffer, ReadingTheWholeContentMovesTheReader) {
    // The explicit length keeps the leading zero byte, at which a plain literal would end; zero
    // bytes are ordinary content here.
    NetBuffer buffer(std::string("\0body", 5));
    EXPECT_EQ(buffer.readWholeData(), std::string("\0body", 5));
    EXPECT_EQ(buffer.getReaderIndex(), 5u);
    buffer.moveReaderIndexToFront();
    EXPECT_EQ(buffer.getReaderIndex(), 0u);
}

} // namespace
} // namespace mirvo
