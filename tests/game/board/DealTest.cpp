// The sixteen candidates of an answer, the pool they are topped up from, and the bank lookups behind them.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> list;
    Jiezi(text, list);
    return list;
}

// Counts let a deal be compared without regard to its order, with repeats still told apart.
std::map<std::string, int> counted(const std::vector<std::string>& list) {
    std::map<std::string, int> counts;
    for (const std::string& entry : list) {
        ++counts[entry];
    }
    return counts;
}

class Dealing : public BoardTest {
protected:
    /// A competition whose bank, read afresh for every game, holds the rows, with the pool filled from the pool rows
    /// alone.
    ModeManage& levelWithPool(const std::vector<BankRow>& rows, const std::vector<int>& poolRows) {
        // The bank must be on disk before startGame, which loads it.
        writeBank("data/data_99.xml", rows);
        ModeManage& board = startGame(GAME_FD, {});
        board.GameEnd(); // the competition's own pool rows are not wanted here
        for (const int id : poolRows) {
            // PushbackWord adds a row's distractors to the pool. It still finds the rows here
            // because GameEnd empties the pool but leaves the bank loaded.
            board.PushbackWord(id);
        }
        return board;
    }
};

TEST_F(Dealing, TheAnswerComesFirstThenItsDistractorsThenThePool) {
    struct Case {
        const char* what;
        std::string answer;
        std::string distractors;
        std::string pool;
        std::string dealtWithoutPool; ///< what the deal holds besides pool characters
        std::size_t fromPool;
    };
    // The deal is filled up to sixteen: 4 answer characters and 6 distractors leave 6 for the
    // pool. With 2 and 16 there is room for 14 distractors, so the last two, 辰 and 巳, are dropped.
    // Repeats count as separate characters: A1中 and 中a take five places and leave 11.
    const Case cases[] = {
        {"four, six and six", "司马光砸", "甲乙丙丁戊己", "子丑寅卯辰巳午未", "司马光砸甲乙丙丁戊己", 6},
        {"too many distractors", "斑马", "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳", "午未", "斑马甲乙丙丁戊己庚辛壬癸子丑寅卯",
         0},
        {"an answer of sixteen", "一二三四五六七八九十百千万亿兆京", "甲", "午", "一二三四五六七八九十百千万亿兆京", 0},
        {"one-byte characters and a repeat", "A1中", "中a", "子丑寅卯辰巳午未申酉戌亥", "A1中中a", 11},
    };
    for (const Case& c : cases) {
        ModeManage& board =
            levelWithPool({{990010001, "问", c.answer, c.distractors}, {990010002, "池", "答", c.pool}}, {990010002});
        board.PushWord(990010001);
        const std::vector<std::string> deal = board.GetRandWordVec();
        ASSERT_EQ(deal.size(), 16u) << c.what;
        // The expected characters are taken off the counts one by one; whatever is left over must
        // have come from the pool.
        std::map<std::string, int> rest = counted(deal);
        for (const std::string& character : characters(c.dealtWithoutPool)) {
            ASSERT_GT(rest[character], 0) << c.what << ": " << character;
            --rest[character];
        }
        std::size_t pooled = 0;
        for (const auto& [character, count] : rest) {
            if (count > 0) {
                EXPECT_THAT(characters(c.pool), Contains(character)) << c.what;
                pooled += static_cast<std::size_t>(count);
            }
        }
        EXPECT_EQ(pooled, c.fromPool) << c.what;
        // The next case needs a new board, as an existing one would not load the rewritten bank.
        board.destoryModeManage();
    }
}

TEST_F(Dealing, AShortPoolGoesRoundAgainAndAnEmptyOneGivesFixedCharacters) {
    ModeManage& shortPool =
        levelWithPool({{990010001, "问", "天空", ""}, {990010002, "池", "答", "甲乙丙"}}, {990010002});
    shortPool.PushWord(990010001);
    std::map<std::string, int> counts = counted(shortPool.GetRandWordVec());
    // Reading the deal does not use it up.
    EXPECT_EQ(shortPool.GetRandWordVec().size(), 16u);
    EXPECT_EQ(counts["甲"] + counts["乙"] + counts["丙"], 14);
    // Fourteen places over three characters make four full rounds and two extra, so none may
    // appear fewer than four times.
    EXPECT_GE(std::min({counts["甲"], counts["乙"], counts["丙"]}), 4) << "the pool is used round by round";
    shortPool.destoryModeManage();

    ModeManage& noPool = levelWithPool({{990010001, "问", "天空", ""}}, {});
    noPool.PushWord(990010001);
    // No pool and no distractors leave fourteen places for the fixed characters.
    const std::vector<std::string> deal = noPool.GetRandWordVec();
    ASSERT_EQ(deal.size(), 16u);
    EXPECT_THAT(deal, Each(::testing::Not(IsEmpty())));
    EXPECT_EQ(counted(deal).size(), 16u - 1) << "the answer's 天 and a fixed 天; the rest all different";
}

TEST_F(Dealing, IdsTheServerSendsBeyondTheBankStillDealSixteenCharacters) {
    // A competition whose list names questions the bank does not hold, and whose bank is missing altogether.
    ModeManage& board = startGame(GAME_FD, {990099998, 990099999});
    // Positions count from 0, so 1 is the second id of the list.
    EXPECT_EQ(ModeManage::questionIdAt(1), 990099999);
    EXPECT_EQ(ModeManage::questionIdAt(2), 0) << "beyond the list's end is the id of no question";
    board.PushWord(990099999);
    // Position 7 is past the end and gives 0, and a deal for id 0 is stored like one for a real
    // question.
    board.PushWord(ModeManage::questionIdAt(7));
    EXPECT_EQ(board.GetWordManageMap(990099999).size(), 16u);
    EXPECT_EQ(board.GetWordManageMap(0).size(), 16u);
    EXPECT_THAT(board.GetWordManageMap(12345), IsEmpty()) << "an id never dealt has no characters";
}

TEST_F(Dealing, AnIdKeepsItsFirstDealAndOtherModesDealNothing) {
    ModeManage& board = levelWithPool({{990010001, "问", "春夏秋冬", "甲乙丙丁戊己庚辛壬癸子丑"}}, {});
    board.PushWord(990010001);
    const std::vector<std::string> first = board.GetRandWordVec();
    for (int again = 0; again < 5; ++again) {
        board.PushWord(990010001);
    }
    // The row fills all sixteen places by itself, 4 and 12, so a second deal would differ only in
    // order; the comparison is therefore exact.
    EXPECT_EQ(board.GetWordManageMap(990010001), first);
    EXPECT_THAT(board.GetRandWordVec(), UnorderedElementsAreArray(first));

    store().SetGameMode(GAME_PVP_MENU_ENTRY);
    // In the competition even an id without a row gets sixteen characters, so an empty result here
    // shows that the mode stops the deal.
    board.PushWord(990010002);
    EXPECT_THAT(board.GetWordManageMap(990010002), IsEmpty());
    board.PushbackWord(990010001);
    EXPECT_THAT(board.GetWordVec(), IsEmpty());
}

TEST_F(Dealing, LookupsDropSpacesAndAMissingRowGivesTheRowReadBefore) {
    ModeManage& board =
        levelWithPool({{990010001, "长江有多长", "长 江", "天 地人"}, {990010002, "第二问", "黄河", ""}}, {});
    EXPECT_EQ(board.GetAnswerFormXml(990010001), "长江");
    EXPECT_EQ(board.GetGanRaoFormXml(990010001), "天地人");
    EXPECT_EQ(board.GetQuestionFormXml(990019999), "长江有多长") << "the row read before stays current";
    EXPECT_EQ(board.GetQuestionFormXml(990010002), "第二问");
    EXPECT_EQ(board.GetGanRaoFormXml(990010002), "") << "a row without distractors";

    // The last lookup read 990010002, so this call first has to make 990010001 the current row;
    // the missing id then repeats its three characters, giving six.
    board.PushbackWord(990010001);
    board.PushbackWord(990019999);
    EXPECT_THAT(board.GetWordVec(), UnorderedElementsAreArray(characters("天地人天地人")))
        << "the missing id adds the row read before once more";
}

} // namespace
} // namespace mirvo::test
