#include "engine/sdl/BlockFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace mirvo {
namespace {

/// A file of five and a half blocks of bytes that differ from block to block and within each.
class BlockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("mirvo-blocks-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        bytes.resize(BlockFile::kBlockBytes * 11 / 2);
        std::mt19937 random(7);
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove(path); }

    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

TEST_F(BlockFileTest, EveryReadGivesTheFilesOwnBytesWhileBlocksComeAndGo) {
    // Two blocks kept, so that nearly every read below pushes out a block that a later one needs again.
    const auto file = BlockFile::open(path, 2);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), bytes.size());
    constexpr std::size_t kBlock = BlockFile::kBlockBytes;
    struct Case {
        std::uint64_t offset;
        std::size_t count;
    };
    const Case cases[] = {
        {0, 16},                        // the start
        {kBlock - 3, 7},                // across two blocks
        {kBlock * 2 + 100, kBlock * 2}, // across three
        {kBlock - 3, 7},                // again, from blocks read before and since pushed out
        {bytes.size() - 10, 50},        // past the end: only what the file has
        {bytes.size(), 4},              // at the end: nothing
        {bytes.size() + 9, 4},          // beyond it: nothing
        {1, bytes.size()},              // large enough to go to the file at once
        {kBlock * 5 + 1, 1},            // in the short last block
    };
    for (const Case& read : cases) {
        std::vector<std::uint8_t> out(read.count, 0xEE);
        const std::size_t got = file->read(read.offset, out.data(), out.size());
        const std::size_t expected =
            read.offset >= bytes.size() ? 0 : std::min<std::size_t>(read.count, bytes.size() - read.offset);
        ASSERT_EQ(got, expected) << "at " << read.offset << ", " << read.count << " bytes";
        for (std::size_t i = 0; i < got; ++i) {
            ASSERT_EQ(out[i], bytes[read.offset + i]) << "byte " << i << " of the read at " << read.offset;
        }
    }
    // Many small reads at scattered places, as a font's outlines are read.
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t offset = random() % bytes.size();
        std::uint8_t out[24];
        const std::size_t got = file->read(offset, out, sizeof out);
        ASSERT_EQ(got, std::min<std::size_t>(sizeof out, bytes.size() - offset));
        ASSERT_TRUE(std::equal(out, out + got, bytes.begin() + static_cast<std::ptrdiff_t>(offset))) << "at " << offset;
    }
}

TEST_F(BlockFileTest, ReadsWithinTheKeptBlocksAskNothingOfTheFile) {
    const auto file = BlockFile::open(path, 8);
    ASSERT_TRUE(file);
    std::uint8_t out[64];
    for (std::uint64_t offset = 0; offset + sizeof out <= bytes.size(); offset += 500) {
        file->read(offset, out, sizeof out);
    }
    const std::size_t read = file->blocksRead();
    EXPECT_EQ(read, 6u) << "each of the six blocks once";
    for (std::uint64_t offset = 0; offset + sizeof out <= bytes.size(); offset += 700) {
        ASSERT_EQ(file->read(offset, out, sizeof out), sizeof out);
        ASSERT_TRUE(std::equal(out, out + sizeof out, bytes.begin() + static_cast<std::ptrdiff_t>(offset)));
    }
    EXPECT_EQ(file->blocksRead(), read);
    EXPECT_FALSE(BlockFile::open(path.string() + "-missing", 8));
}

} // namespace
} // namespace mirvo
