/*
 * Pins down the text helpers: splitting and lookup by separator, cutting out brackets, telling
 * encodings apart, converting to GBK, and turning numbers into text and back. Many expectations
 * record edge behaviour that callers may lean on, such as "0" for an unknown key. Splitting takes
 * two calls, GetCount for the number of fields and GetStrByIndex for each one.
 */
#include "tables/TextHelpers.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

std::vector<std::string> fields(const std::string& text, char separator) {
    const int count = GetCount(text.c_str(), separator);
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        result.push_back(GetStrByIndex(text.c_str(), i, separator));
    }
    return result;
}

using Fields = std::vector<std::string>;

// The count is the number of separators plus one, except that empty text has no fields. Separators
// at either end or side by side give empty fields.
TEST(TextHelpers, SplitsOnOneByte) {
    EXPECT_EQ(GetCount("", ','), 0);
    EXPECT_EQ(GetCount("abc", ','), 1);
    EXPECT_EQ(GetCount(",", ','), 2);
    EXPECT_EQ(fields("a%b%c", '%'), (Fields{"a", "b", "c"}));
    EXPECT_EQ(fields("a%%b", '%'), (Fields{"a", "", "b"}));
    EXPECT_EQ(fields("%a", '%'), (Fields{"", "a"}));
    EXPECT_EQ(fields("张三\n李四\n", '\n'), (Fields{"张三", "李四", ""}));
    EXPECT_EQ(GetStrByIndex("", 0, ','), "");
}

// Switches the separator, then the text, then goes back. A cache that compared the text alone
// would still answer "b;c" to the second call.
TEST(TextHelpers, SplitCacheFollowsTextAndSeparator) {
    EXPECT_EQ(GetStrByIndex("a,b;c", 1, ','), "b;c");
    EXPECT_EQ(GetStrByIndex("a,b;c", 1, ';'), "c");
    EXPECT_EQ(GetStrByIndex("x,y", 1, ','), "y");
    EXPECT_EQ(GetStrByIndex("a,b;c", 0, ','), "a");
    // Out of range, on either side, is the empty text.
    for (const int index : {-1, 2, 19999, 20000, 1 << 30}) {
        EXPECT_EQ(GetStrByIndex("a,b", index, ','), "") << index;
    }
}

// A field holds at most 19999 bytes. The x's fill field 0, the rest up to the comma becomes field
// 1, and "w" would be a third.
TEST(TextHelpers, LongFieldsRunOnIntoTheNext) {
    const std::string text = std::string(19999, 'x') + "yz,w";
    EXPECT_EQ(GetStrByIndex(text.c_str(), 0, ','), std::string(19999, 'x'));
    EXPECT_EQ(GetStrByIndex(text.c_str(), 1, ','), "yz");
    // Two fields by their separators, so "w" is not kept.
    EXPECT_EQ(GetStrByIndex(text.c_str(), 2, ','), "");
}

// An unknown key gives "0", but a key without a value gives empty text. The value begins one byte
// past the length of the key, so an empty key drops just the "a" and yields ":1".
TEST(TextHelpers, FindsValuesByKey) {
    EXPECT_EQ(GetStrByValue("a:1%b:2", "b", '%'), "2");
    EXPECT_EQ(GetStrByValue("a:1%b:2", "c", '%'), "0");
    EXPECT_EQ(GetStrByValue("b", "b", '%'), "");
    EXPECT_EQ(GetStrByValue("a:1%b:2", "", '%'), ":1");
}

TEST(TextHelpers, CutsTheBracketedPart) {
    EXPECT_EQ(strcut("x(abc)y", "(", ")"), "abc");
    EXPECT_EQ(strcut("公告(国庆活动)开始(二)", "(", ")"), "国庆活动");
    EXPECT_EQ(strcut("()", "(", ")"), "");
    EXPECT_EQ(strcut("no brackets", "(", ")"), "");
    EXPECT_EQ(strcut("open (only", "(", ")"), "");
    // The first closing bracket comes before the first opening one, so the result is empty
    // although "(c)" follows.
    EXPECT_EQ(strcut("a)b(c)", "(", ")"), "");
}

// Plain ASCII counts as neither. IncludeChinese is broader than its name: it accepts "é", a
// character cut short and the GBK bytes of "中", but no lone continuation byte.
TEST(TextHelpers, TellsUtf8AndChinese) {
    struct Case {
        std::string text;
        bool utf8;
        bool chinese;
    };
    const Case cases[] = {
        {"abc", false, false},
        {"", false, false},
        {"中", true, true},
        {"\xc3\xa9", true, true},
        {"\x80", false, false},
        {"\xe4\xb8", false, true},
        {"\xd6\xd0", false, true},
        {"a\x80z", false, false},
        {"\xe4\xb8\xad\x41", true, true},
        {"\xfe\x80\x80\x80\x80\x80\x80", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(isUTF8(c.text.data(), static_cast<int>(c.text.size())), c.utf8);
        EXPECT_EQ(IncludeChinese(c.text.c_str()), c.chinese);
    }
    EXPECT_FALSE(ChineseWord("abc123"));
    // A space or an underscore is enough for true, not just Chinese characters.
    EXPECT_TRUE(ChineseWord("ab c"));
    EXPECT_TRUE(ChineseWord("a_b"));
    EXPECT_TRUE(ChineseWord("名字"));
}

TEST(TextHelpers, ConvertsToGbk) {
    EXPECT_EQ(u2a(""), "");
    // Bytes that cannot be converted come back unchanged.
    EXPECT_EQ(u2a("\xff\xfe"), "\xff\xfe");
    // The literal is split because "\xd0a" would be read as one escape.
    EXPECT_EQ(u2a("中a"), "\xd6\xd0"
                          "a");
    char out[4];
    EXPECT_EQ(code_convert("UTF-8", "GBK", "中文", 6, out, sizeof out), 0);
    // Three characters need six bytes in GBK and the buffer has four, so the call fails, yet the
    // first two characters are in it afterwards. There is no terminator, hence the explicit length
    // below.
    EXPECT_EQ(code_convert("UTF-8", "GBK", "中文字", 9, out, sizeof out), -1);
    EXPECT_EQ(std::string(out, 4), "\xd6\xd0\xce\xc4");
    EXPECT_EQ(code_convert("UTF-8", "NO-SUCH-CHARSET", "a", 1, out, sizeof out), -1);
}

TEST(TextHelpers, FormatsAndParsesNumbers) {
    EXPECT_EQ(itostr(-5), "-5");
    EXPECT_EQ(I_IntToStdString(980010001), "980010001");
    EXPECT_EQ(I_FloatToStdString(1.5f), "1.500000");
    EXPECT_EQ(I_StdStringToInt("  -42abc"), -42);
    EXPECT_EQ(I_StdStringToInt("abc"), 0);
    // Values too large for an int stop at its maximum instead of wrapping round.
    EXPECT_EQ(I_StdStringToInt("99999999999"), INT32_MAX);
    EXPECT_EQ(a2u("确  定"), "确  定");
    struct Point {
        float x, y;
    };
    EXPECT_DOUBLE_EQ(length(Point{0, 0}, Point{3, 4}), 5.0);
    EXPECT_EQ(ReasonNowWisdomNumGetPicnum(0), "Register/womanchoce.png");
    EXPECT_EQ(ReasonNowWisdomNumGetPicnum(-1), "");
}

} // namespace
} // namespace mirvo
