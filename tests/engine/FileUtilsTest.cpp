/*
 * Tests file lookup and reading on real temporary folders supplied by FakePlatform. The first test
 * gives one name two contents to see which folder answers, and the second reads one file from
 * several threads.
 */
#include "FakePlatform.h"

#include "engine/FileUtils.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace mirvo {
namespace {

TEST(FileUtils, WritableFolderComesBeforeTheAssetsAndAbsoluteNamesStandForThemselves) {
    testing::FakePlatform platform;
    FileUtils& files = *FileUtils::getInstance();
    platform.addFile("lists/servers.txt", "packaged");
    EXPECT_EQ(files.readText("lists/servers.txt"), "packaged");
    // The write goes to the writable folder and leaves the packaged file as it was, which the
    // absolute path below confirms.
    ASSERT_TRUE(files.writeText("lists/servers.txt", "downloaded"));
    EXPECT_EQ(files.readText("lists/servers.txt"), "downloaded");
    EXPECT_EQ(files.fullPath("lists/servers.txt"), platform.writable / "lists/servers.txt");
    EXPECT_EQ(files.readText((platform.assets / "lists/servers.txt").string()), "packaged");
    EXPECT_FALSE(files.readText("nothing.txt"));
    EXPECT_TRUE(files.fullPath("").empty());
    // A finished write leaves no temporary file beside the result.
    EXPECT_FALSE(std::filesystem::exists(platform.writable / "lists/servers.txt.tmp"));
}

TEST(FileUtils, WholeFilesCanBeReadFromSeveralThreadsAtOnce) {
    testing::FakePlatform platform;
    platform.addFile("big.bin", std::string(100000, 'x'));
    constexpr int kReaders = 4;
    std::vector<std::thread> readers;
    readers.reserve(kReaders);
    std::atomic<int> good{0};
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&] {
            for (int k = 0; k < 20; ++k) {
                const auto bytes = FileUtils::getInstance()->readBytes("big.bin");
                // Adds 1 for a complete read and 0 for a failed or short one, so 4 readers with 20
                // reads each must reach 80.
                good += bytes && bytes->size() == 100000;
            }
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(good, 80);
}

} // namespace
} // namespace mirvo
