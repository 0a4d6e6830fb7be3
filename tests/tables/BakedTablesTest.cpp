// Reads the baked game tables through the same readers as game and server, and holds them to the rules that the
// game relies on.

#include "BuildPaths.h"
#include "tables/PropertyList.h"
#include "tables/Resources.h"
#include "tables/TemporaryDirectory.h"
#include "tables/TextHelpers.h"
#include "tables/XmlTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace mirvo {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each character counts once
// by its lead byte: "小草" is six bytes and gives 2.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A newline at the end of the text adds an empty last entry, because GetCount counts fields and
// not terminators. Empty text gives no entries.
std::vector<std::string> lines(const std::string& text) {
    const int count = GetCount(text.c_str(), '\n');
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        words.push_back(GetStrByIndex(text.c_str(), i, '\n'));
    }
    return words;
}

// A file that cannot be read becomes an empty list, and isBanned would then refuse nothing. The
// minimum size in the first test is what catches that.
std::vector<std::string> bannedWords() {
    return lines(readFileBytes(resolveResource("minggan.xml")).value_or(""));
}

// Reads and splits the list anew on each call, so a loop over many names pays for it every time.
bool isBanned(const std::string& text) {
    const auto banned = bannedWords();
    return std::any_of(banned.begin(), banned.end(),
                       [&](const std::string& word) { return holdsWordAnyCase(text, word); });
}

TEST(BakedTables, BannedWordsAreAFewDozenAndRefuseNoOrdinaryNameOrPhrase) {
    const auto words = bannedWords();
    EXPECT_GE(words.size(), 24u);
    for (const auto& word : words) {
        // A trailing newline in the file would show up here as an empty word, and Windows line
        // ends as a '\r' that stays stuck to the word.
        EXPECT_FALSE(word.empty() || word.find('\r') != std::string::npos) << testing::PrintToString(word);
    }
    for (const char* fine : {"尼玛", "扎西尼玛", "今日你好", "我要去死海", "小草你好", "狗日子"}) {
        EXPECT_FALSE(isBanned(fine)) << fine;
    }
}

TEST(BakedTables, RandomNamesAreShortAndClean) {
    const ValueMap lists = readPropertyListFile(resolveResource("sjqm.plist"));
    std::vector<std::vector<std::string>> words;
    for (const char* key : {"sjqm_0", "sjqm_1", "sjqm_2"}) {
        // The count of 30 is exact: one trailing newline in the list would already make it 31.
        words.push_back(lines(Value(lists)[key].asString()));
        EXPECT_EQ(words.back().size(), 30u) << key;
    }
    // The pairs a name is made of: lists 0 and 1, 0 and 2, 1 and 2, and 2 and 1.
    const std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}, {2, 1}};
    // Each pair of lists gives 30 × 30 names, so the four pairs try all 3600 combinations.
    for (const auto& [first, second] : pairs) {
        for (const auto& a : words[first]) {
            for (const auto& b : words[second]) {
                const std::string name = a + b;
                // Five Chinese characters of three bytes each fill the 15 bytes exactly. Both
                // limits are needed: five four-byte characters pass the first but take 20 bytes.
                EXPECT_TRUE(!a.empty() && !b.empty() && characters(name) <= 5 && name.size() <= 15) << name;
                EXPECT_FALSE(isBanned(name)) << name;
            }
        }
    }
}

TEST(BakedTables, RobotsAreThirtyPlausiblePlayers) {
    XmlTable robots;
    ReadRobotFile("data/RobotConfig.xml", robots);
    ASSERT_EQ(robots.size(), 30u);
    std::set<std::string> nicknames;
    for (const auto& [key, row] : robots) {
        SCOPED_TRACE(key);
        const int accid = I_StdStringToInt(key);
        // Text that is no number reads as 0, so the lower bound refuses it too.
        EXPECT_TRUE(accid > 0 && accid < 20000 && accid != 1999);
        const std::string& nickname = row.at("nickname");
        EXPECT_TRUE(characters(nickname) <= 5 && nickname.size() <= 15 && !isBanned(nickname));
        // insert reports false for a nickname already in the set, which makes a duplicate fail.
        EXPECT_TRUE(nicknames.insert(nickname).second);
        EXPECT_TRUE(IncludeChinese(row.at("location").c_str()));
        const int icon = I_StdStringToInt(row.at("icon_id"));
        EXPECT_TRUE(icon >= 1 && icon <= 11);
        const int title = I_StdStringToInt(row.at("title"));
        EXPECT_TRUE(title >= 0 && title <= 38);
        EXPECT_LE(I_StdStringToInt(row.at("gender")), 1);
        EXPECT_GE(I_StdStringToInt(row.at("level")), 1);
        EXPECT_TRUE(row.count("wisdom"));
    }
}

TEST(BakedTables, TheCompetitionNoticeIsNeverDrawnAtRandom) {
    const ValueMap notices = readPropertyListFile(resolveResource("configure/MoveNotice.plist"));
    // The entries run to 16 while "num" says 15, so a draw from 1 to "num" cannot reach the last
    // one, the competition notice.
    EXPECT_EQ(Value(notices)["num"], Value(15));
    for (int number = 1; number <= 16; ++number) {
        EXPECT_FALSE(Value(notices)[std::to_string(number)]["notice"].asString().empty()) << number;
    }
    EXPECT_NE(Value(notices)["16"]["notice"].asString().find("全民竞技"), std::string::npos);
}

// Works on a copy of the tables, so the broken row never touches the source tree.
TEST(BakedTables, TheBakerNamesTheFileAndLineOfABrokenRow) {
    const std::filesystem::path root = test::sourceDir();
    test::TemporaryDirectory directory;
    std::filesystem::create_directories(directory.path() / "in");
    std::filesystem::copy(root / "assets" / "tables", directory.path() / "in" / "tables",
                          std::filesystem::copy_options::recursive);
    const auto robots = directory.path() / "in" / "tables" / "robots.tsv";
    std::string text = readFileBytes(robots).value();
    // The newline and the tab pin the match to a whole first column. Together with the five digits
    // they make the 7 characters replaced below.
    const auto row = text.find("\n10005\t");
    ASSERT_NE(row, std::string::npos);
    text.replace(row, 7, "\n1999\t");
    directory.write("in/tables/robots.tsv", text);
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(row), '\n')) + 2;

    // The quotes keep paths with spaces in one piece, and error output is merged in because the
    // pipe carries standard output alone.
    const std::string command = "python3 '" + (root / "tools" / "bake_tables.py").string() + "' '" +
                                (directory.path() / "in").string() + "' '" + (directory.path() / "out").string() +
                                "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    // Reads to the end before pclose, so the script can write its whole message. Lines longer than
    // the buffer arrive in parts and are joined again.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    EXPECT_NE(::pclose(pipe), 0);
    EXPECT_NE(output.find("robots.tsv:" + std::to_string(line) + ": accid 1999"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "out" / "data" / "RobotConfig.xml"));
}

} // namespace
} // namespace mirvo
