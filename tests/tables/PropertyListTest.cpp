/*
 * Checks property lists in both directions: text parsed into a Value, a Value formatted as text,
 * and the same through files. The two levels report failure differently. Parsing gives a result
 * that tests false, while reading a file gives an empty map, and writing a file returns false.
 */
#include "tables/PropertyList.h"

#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TemporaryDirectory;

// Spaces around a string belong to its value, and "3.0" inside an integer element still reads as
// 3. The string "2" in the list converts when asked for as a number.
TEST(PropertyList, ParsesEveryKindOfValue) {
    const auto value = parsePropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>name</key><string> 小明 &amp; co </string>
    <key>count</key><integer>12</integer>
    <key>ratio</key><real>0.25</real>
    <key>big</key><integer>3.0</integer>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>empty</key><string/>
    <key>list</key><array><integer>1</integer><string>2</string><dict/></array>
    <key>nested</key><dict><key>id</key><integer>980010001</integer></dict>
</dict>
</plist>)");
    ASSERT_TRUE(value);
    const Value& v = *value;
    EXPECT_EQ(v["name"].asString(), " 小明 & co ");
    EXPECT_EQ(v["count"], Value(12));
    EXPECT_EQ(v["ratio"], Value(0.25));
    EXPECT_EQ(v["big"].asInt(), 3);
    EXPECT_EQ(v["on"], Value(true));
    EXPECT_EQ(v["off"], Value(false));
    EXPECT_EQ(v["empty"], Value(""));
    ASSERT_EQ(v["list"].asVector().size(), 3u);
    EXPECT_EQ(v["list"].asVector()[1].asInt(), 2);
    EXPECT_TRUE(v["list"].asVector()[2].isMap());
    EXPECT_EQ(v["nested"]["id"].asInt(), 980010001);
}

// The plist element may be left out around a dict, but a document that breaks off or has another
// root is refused.
TEST(PropertyList, RefusesWhatIsNoPropertyList) {
    EXPECT_FALSE(parsePropertyList(""));
    EXPECT_FALSE(parsePropertyList("<plist><dict><key>a</key>"));
    EXPECT_FALSE(parsePropertyList("<html><body/></html>"));
    EXPECT_TRUE(parsePropertyList("<dict><key>a</key><integer>1</integer></dict>"));
}

// The values are ones that a careless round trip would change: markup characters, a carriage
// return that XML parsers normally turn into a newline, a control character that XML 1.0 forbids,
// an integer beyond 32 bits, and a fraction with no exact binary form. The empty map and the empty
// list must also stay distinct.
TEST(PropertyList, WritesWhatItReadsBack) {
    const Value value(ValueMap{
        {"text", Value("a<b>&c\r\n\t\x01 中文")},
        {"int", Value(std::int64_t{-9876543210})},
        {"real", Value(0.1)},
        {"flag", Value(true)},
        {"list", Value(ValueVector{Value(1), Value(ValueMap{}), Value(ValueVector{})})},
        {"dict", Value(ValueMap{{"question_id_0", Value(980010001)}})},
    });
    const auto read = parsePropertyList(formatPropertyList(value));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value);
}

TEST(PropertyList, WritesFilesByReplacingThemWhole) {
    TemporaryDirectory directory;
    const auto path = directory.path() / "sub" / "settings.plist";
    // The folder "sub" does not exist yet, so the writer has to create it.
    ASSERT_TRUE(writePropertyListFile(Value(ValueMap{{"a", Value(1)}}), path));
    ASSERT_TRUE(writePropertyListFile(Value(ValueMap{{"b", Value(2)}}), path));
    // The key "a" is gone: the second write replaces the content and does not merge into it.
    EXPECT_EQ(readPropertyListFile(path), (ValueMap{{"b", Value(2)}}));
    // Nothing of the temporary files is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

    // A failed replacement leaves the target and no temporary file.
    const auto taken = directory.path() / "taken";
    // A directory with something in it cannot be replaced by a file, which forces the failure.
    std::filesystem::create_directories(taken / "inside");
    EXPECT_FALSE(writePropertyListFile(Value(ValueMap{{"c", Value(3)}}), taken));
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
    // The two entries are "sub" and "taken"; a temporary file left beside the target would make
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 2);
}

// The caller gets the same empty map for a missing file, a directory and a list at the root, so it
// cannot tell these from an empty dict.
TEST(PropertyList, UnreadableOrForeignFilesReadAsEmpty) {
    TemporaryDirectory directory;
    EXPECT_TRUE(readPropertyListFile(directory.path() / "missing.plist").empty());
    EXPECT_TRUE(readPropertyListFile(directory.path()).empty());
    const auto array = directory.path() / "array.plist";
    directory.write("array.plist", "<plist><array><integer>1</integer></array></plist>");
    EXPECT_TRUE(readPropertyListFile(array).empty());
}

} // namespace
} // namespace mirvo
