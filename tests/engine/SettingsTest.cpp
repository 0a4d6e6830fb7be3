/*
 * Checks how Settings reads, changes and saves its file, using a temporary folder for each case.
 * The usual path is open, set, flush, and then a second Settings object that opens the same file
 * and so can only know what reached the disk. The remaining tests look at the files themselves:
 * whether the old one stays whole, whether a damaged one is kept, and what a failed flush leaves
 * behind.
 */
#include "engine/Settings.h"

#include "tables/FullDisk.h"
#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace mirvo {
namespace {

// Reads in binary mode so that the bytes compare exactly, without newline translation. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The order of the entries is unspecified, so callers compare the count or expect a single file.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(Settings, KeepsEachKindAcrossRunsAndGivesTheFallbackForAbsentKeys) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "settings.plist";
    {
        Settings settings;
        settings.open(file);
        EXPECT_TRUE(settings.getBool("music", true));
        EXPECT_EQ(settings.getString("account"), "");
        settings.setBool("is_visit", true);
        settings.setBool("music", false);
        settings.setInt("QianDaoNum", 5);
        settings.setString("account", "小明 ab");
        ASSERT_TRUE(settings.flush());
    }
    // The first object is gone by now, so these values can only come from the file.
    Settings settings;
    settings.open(file);
    EXPECT_TRUE(settings.getBool("is_visit"));
    EXPECT_FALSE(settings.getBool("music", true)) << "a stored false is not the fallback";
    EXPECT_EQ(settings.getInt("QianDaoNum"), 5);
    EXPECT_EQ(settings.getString("account"), "小明 ab");
    EXPECT_EQ(settings.getInt("never written", 7), 7);
    // Neither opening the file nor asking for an absent key with a fallback counts as a change.
    EXPECT_FALSE(settings.hasUnsavedChanges());
}

TEST(Settings, SavesByRenamingANewFileSoThatTheOldOneIsNeverHalfWritten) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "settings.plist";
    Settings settings;
    settings.open(file);
    settings.setString("account", "first");
    ASSERT_TRUE(settings.flush());
    // A second name for the old file shows whether it was rewritten in place.
    const auto before = folder.path() / "before";
    // Both names refer to the same file data. Writing in place would show through both, while a
    // rename moves only the name settings.plist to new data and leaves this one with the old.
    std::filesystem::create_hard_link(file, before);
    const std::string old = contents(before);

    settings.setString("account", "second");
    ASSERT_TRUE(settings.flush());

    EXPECT_EQ(contents(before), old);
    EXPECT_NE(contents(file), old);
    // The two entries are settings.plist and the extra link named before.
    EXPECT_EQ(filesIn(folder.path()).size(), 2u) << "no temporary file is left behind";
}

TEST(Settings, WritesOnlyWhenSomethingChanged) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "settings.plist";
    Settings settings;
    settings.open(file);
    settings.setBool("music", true);
    ASSERT_TRUE(settings.flush());
    std::filesystem::remove(file);

    // Setting the value already held is no change, so flush succeeds without writing and the
    // deleted file stays away. Its absence is the proof that nothing was written.
    settings.setBool("music", true);
    EXPECT_FALSE(settings.hasUnsavedChanges());
    EXPECT_TRUE(settings.flush());
    EXPECT_FALSE(std::filesystem::exists(file));

    // Removing a stored key does count as a change, so the file comes back.
    settings.remove("music");
    EXPECT_TRUE(settings.flush());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(Settings, SetsADamagedFileAsideInsteadOfOverwritingIt) {
    // Three kinds of damage: XML that breaks off in the middle, bytes that are not XML, and
    // well-formed XML whose top element is an array instead of a dict.
    for (const std::string damage : {"<plist><dict><key>account</key><string>x", "\x89PNG not settings at all",
                                     "<?xml version=\"1.0\"?><plist><array/></plist>"}) {
        SCOPED_TRACE(damage);
        const test::TemporaryDirectory folder;
        const auto file = folder.write("settings.plist", damage);
        Settings settings;
        settings.open(file);

        // Must hold before the optional is dereferenced below, hence ASSERT and not EXPECT.
        ASSERT_TRUE(settings.setAsideFile().has_value());
        EXPECT_EQ(contents(*settings.setAsideFile()), damage);
        EXPECT_EQ(settings.getString("account"), "");

        settings.setString("account", "new");
        ASSERT_TRUE(settings.flush());
        // Saving new values must leave the set-aside copy alone, and the file just written must
        // open without being set aside in its turn.
        EXPECT_EQ(contents(*settings.setAsideFile()), damage);
        Settings reread;
        reread.open(file);
        EXPECT_EQ(reread.getString("account"), "new");
        EXPECT_FALSE(reread.setAsideFile().has_value());
    }
}

TEST(Settings, KeepsTheValuesInMemoryWhenTheyCannotBeWritten) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "profile" / "settings.plist";
    Settings settings;
    settings.open(file);
    // A plain file now has the name of the parent folder, so the folder cannot be created and
    // flush has to fail.
    folder.write("profile", "a file where the folder should be");
    settings.setInt("SignIn_Num_I", 3);

    EXPECT_FALSE(settings.flush());
    EXPECT_TRUE(settings.hasUnsavedChanges());
    EXPECT_EQ(settings.getInt("SignIn_Num_I"), 3);
}

TEST(Settings, AFullDiskLeavesTheOldFileWholeAndTheNextFlushWithRoomWritesTheChange) {
    const test::TemporaryDirectory folder;
    const auto file = folder.path() / "settings.plist";
    Settings settings;
    settings.open(file);
    settings.setString("account", "first");
    ASSERT_TRUE(settings.flush());
    const std::string old = contents(file);

    settings.setString("account", std::string(4096, 'x'));
    {
        const test::FullDisk full;
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_EQ(contents(file), old);
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::filesystem::path>{file}) << "a half-written file left behind";
    EXPECT_TRUE(settings.hasUnsavedChanges());

    // No setter is called between the two flushes: the failed one has to leave the change pending,
    // or this one would find nothing to write.
    ASSERT_TRUE(settings.flush());
    Settings reopened;
    reopened.open(file);
    EXPECT_EQ(reopened.getString("account"), std::string(4096, 'x'));
}

} // namespace
} // namespace mirvo
