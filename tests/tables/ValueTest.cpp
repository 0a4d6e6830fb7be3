/*
 * Checks that a Value can be read as a type it does not hold: a table pins the number, truth and
 * text that each kind of content gives, and look-ups that find nothing give null or empty results.
 */
#include "tables/Value.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(Value, ConvertsNumbersAndTextsLoosely) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {Value(), 0, 0, false, ""},
        {Value(true), 1, 1, true, "true"},
        {Value(42), 42, 42, true, "42"},
        {Value(-3.75), -3, -3.75, true, "-3.75"},
        {Value("17"), 17, 17, true, "17"},
        {Value(" -8 apples"), -8, -8, true, " -8 apples"},
        {Value("2.5"), 2, 2.5, true, "2.5"},
        {Value("abc"), 0, 0, false, "abc"},
        {Value("nan"), 0, 0, false, "nan"},
        {Value("true"), 0, 0, true, "true"},
        {Value("0"), 0, 0, false, "0"},
        {Value(1e30), INT32_MAX, 1e30, true, "1e+30"},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // The number is above 4294967295, so a reading that passed through 32 bits would lose its
    // upper part.
    EXPECT_EQ(Value("9876543210").asInt64(), 9876543210);
}

TEST(Value, MissingEntriesReadAsEmpty) {
    const Value map(ValueMap{{"a", Value(ValueMap{{"b", Value(5)}})}});
    EXPECT_EQ(map["a"]["b"].asInt(), 5);
    // The first look-up already misses, so the second one runs on its result and must come back
    // null too.
    EXPECT_TRUE(map["missing"]["b"].isNull());
    EXPECT_TRUE(Value(3)["a"].isNull());
    EXPECT_TRUE(Value(3).asMap().empty());
    EXPECT_TRUE(map.asVector().empty());
}

} // namespace
} // namespace mirvo
