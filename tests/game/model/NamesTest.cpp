#include "game/model/ModelFixture.h"

namespace mirvo::test {
namespace {

class Names : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        store();
        setRandom(&draws);
    }

    ScriptedRandom draws;
};

constexpr std::int32_t kTop = 2147483647;

TEST_F(Names, PlaceholdersJoinAStemAndANumber) {
    draws.values = {7, 123456, 9 * 5 + 2, 1000};
    EXPECT_EQ(store().RandName(), "禽兽456");
    EXPECT_EQ(store().RandName(), "学霸0");
}

TEST_F(Names, SuggestionsFavourTheFirstWordsAndRarelyReachTheLast) {
    package("sjqm.plist", "<plist><dict><key>sjqm_0</key><string>a\nb</string><key>sjqm_1</key><string>c</string>"
                          "<key>sjqm_2</key><string>d</string></dict></plist>");
    struct Case {
        std::vector<std::int32_t> draws; // one for each list, then the pattern
        std::string name;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "ac"},
        {{1 << 30, 5, 5, 1 << 30}, "ad"},
        {{kTop - 200, 0, 0, kTop - 200}, "cd"},
        // Only the generator's very top values round up to 1 in single precision.
        {{kTop, 0, 0, kTop}, "dc"},
        {{kTop, 0, 0, 0}, "bc"},
    };
    for (const auto& c : cases) {
        draws.values.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(store().RandomName(), c.name);
    }
}

TEST_F(Names, WithoutWordListsTheSuggestionIsEmpty) {
    EXPECT_EQ(store().RandomName(), "");
}

TEST_F(Names, FindsBannedWordsAnywhere) {
    EXPECT_FALSE(store().verifyTheWords("什么都行"));
    package("minggan.xml", "坏蛋\r\n傻瓜\n\nfoo\n");
    struct Case {
        const char* text;
        bool banned;
    };
    // A trailing carriage return and the empty lines of the file ban nothing of their own; letters match in any
    // case.
    const Case cases[] = {{"大坏蛋来了", true}, {"傻瓜", true}, {"xfooy", true}, {"XFoOY", true},
                          {"好人", false},      {"fo", false},  {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(store().verifyTheWords(c.text), c.banned) << c.text;
    }
}

} // namespace
} // namespace mirvo::test
