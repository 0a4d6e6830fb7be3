/*
 * Checks the board's text and place helpers: candidate numbers turned into screen points, comma
 * lists cut into pieces, and text cut into UTF-8 characters. Both text helpers append to a list
 * the caller passes in, so a caller that wants just the new entries must start with an empty one.
 * Counting characters has to agree with splitting them, which is checked on the same texts.
 */
#include "game/board/BoardText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(PlaceToPoint, CountsPlacesRowByRowFromTheTopLeft) {
    const Vec2 origin{100, 900};
    struct Case {
        int place;
        Vec2 centre;
    };
    // Numbering starts at 1, so place 20 is nineteen steps on: row 2, column 3, giving 100 + 3 *
    // 116 = 448 and 900 - 2 * 116 = 668.
    for (const Case& c : {Case{1, {100, 900}}, Case{8, {912, 900}}, Case{9, {100, 784}}, Case{16, {912, 784}},
                          Case{17, {100, 668}}, Case{20, {448, 668}}}) {
        EXPECT_EQ(PlaceToPoint(c.place, 116, 8, 2, origin), c.centre) << "place " << c.place;
    }
    EXPECT_EQ(PlaceToPoint(0, 116, 8, 2, origin), origin) << "a place below 1 is refused";
}

TEST(SplitAtCommas, KeepsEmptyPiecesAndWhatTheListHeld) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    for (const Case& c : {Case{"980010001,980010002", {"980010001", "980010002"}}, Case{"980010001", {"980010001"}},
                          Case{"", {""}}, Case{"1,2,", {"1", "2", ""}}, Case{",1,,2", {"", "1", "", "2"}}}) {
        std::vector<std::string> pieces;
        split_1(c.text, ",", pieces);
        EXPECT_EQ(pieces, c.pieces) << '"' << c.text << '"';
    }
    std::vector<std::string> list{"a", "b"};
    split_1("1,2", ",", list);
    EXPECT_THAT(list, ElementsAre("a", "b", "1", "2"));
}

TEST(Characters, AreOneByteBelow0x80AndThreeBytesFromIt) {
    struct Case {
        std::string text;
        std::vector<std::string> characters;
    };
    for (const Case& c : {Case{"", {}}, Case{"ab", {"a", "b"}}, Case{"司马光砸", {"司", "马", "光", "砸"}},
                          Case{"A1中", {"A", "1", "中"}},
                          // A text cut inside its last character keeps the bytes that are left.
                          Case{"a中\xe4\xb8", {"a", "中", "\xe4\xb8"}}}) {
        // An entry is already in the list, so clearing instead of appending would lose it and
        // shift the comparison.
        std::vector<std::string> characters{"kept"};
        Jiezi(c.text, characters);
        characters.erase(characters.begin());
        EXPECT_THAT(characters, ElementsAreArray(c.characters)) << c.text;
        EXPECT_EQ(Countstrlength(c.text), static_cast<int>(c.characters.size())) << c.text;
    }
}

} // namespace
} // namespace mirvo::test
