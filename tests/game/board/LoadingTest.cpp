// What a game's board loads from the store and the banks when it is first asked for.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fmt/format.h>

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

using Loading = BoardTest;

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> list;
    Jiezi(text, list);
    return list;
}

/// One row for each of the thousand serials of group 001, each answered by a character of its own.
std::vector<BankRow> fullGroup(int bank) {
    std::vector<BankRow> rows;
    for (int serial = 0; serial < 1000; ++serial) {
        // Serial 0 is U+4E00 and serial 999 is U+51E7, a range of three-byte characters
        // throughout, so one formula builds the bytes: U+4E00 becomes E4 B8 80.
        const char32_t code = 0x4E00 + serial;
        const std::string character{static_cast<char>(0xE0 | (code >> 12)),
                                    static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                                    static_cast<char>(0x80 | (code & 0x3F))};
        // An id holds the bank, the group and the serial in one number: 31 * 10'000'000 + 10'000 +
        // 5 = 310010005.
        rows.push_back({bank * 10'000'000 + 10'000 + serial, "问", character, "乙"});
    }
    return rows;
}

TEST_F(Loading, ADuelReadsItsTopicOnceAndDrawsTwentyAnswersOfTheTopicIntoThePool) {
    const std::vector<BankRow> rows = fullGroup(31);
    writeBank("data/data_31.xml", rows);
    ModeManage& first = startGame(GAME_PVP, {310010005, 310010006});
    // The topic comes from the question ids: 310010005 / 10'000'000 = 31.
    EXPECT_EQ(store()._topicType, 31);
    // The list has two questions, yet twenty rows are drawn; with answers of one character that
    // makes twenty entries.
    ASSERT_EQ(first.GetWordVec().size(), 20u);
    std::vector<std::string> answers;
    answers.reserve(rows.size());
    for (const BankRow& row : rows) {
        answers.push_back(row.answer);
    }
    for (const std::string& character : first.GetWordVec()) {
        EXPECT_THAT(answers, Contains(character)) << "every entry is the answer of a row of group 001";
    }
    first.destoryModeManage();

    // The next duel of the topic takes the parsed bank from the cache.
    std::filesystem::remove(platform.assets / "data/data_31.xml");
    // The file is gone, so the lookups below can only be answered from the bank the first game
    // parsed. Row 310010007 is not in this game's list; lookups cover the whole bank.
    ModeManage& second = startGame(GAME_PVP, {310010005});
    EXPECT_NE(&second, nullptr);
    EXPECT_EQ(second.GetQuestionFormXml(310010005), "问");
    EXPECT_EQ(second.GetAnswerFormXml(310010007), rows[7].answer);
}

TEST_F(Loading, AMissingDuelBankIsCachedEmptyAndLeavesEveryLookupEmpty) {
    ModeManage& first = startGame(GAME_PVP, {420010001});
    EXPECT_THAT(first.GetWordVec(), IsEmpty());
    first.destoryModeManage();
    // The file arrives too late: the first game has cached an empty table for topic 42, and the
    // cache is asked before the disk.
    writeBank("data/data_42.xml", {{420010001, "问", "答", "乙"}});
    ModeManage& second = startGame(GAME_PVP, {420010001});
    EXPECT_EQ(second.GetAnswerFormXml(420010001), "") << "the empty table stays until the process ends";
}

TEST_F(Loading, TheTutorialDuelPlaysBank97AndPoolsTheDistractorsOfItsThreeRows) {
    writeBank("data/data_97.xml",
              {{970010001, "一", "甲", "子丑"}, {970010002, "二", "乙", "寅"}, {970010003, "三", "丙", "卯辰"}});
    // The flag must be set before the game starts, as the bank is chosen while loading. It
    // overrides the id passed in, which would give topic 31.
    store().SetIsNewbieGuide(true);
    ModeManage& board = startGame(GAME_PVP, {310010001});
    EXPECT_EQ(store()._topicType, 97);
    EXPECT_THAT(board.GetWordVec(), UnorderedElementsAreArray(characters("子丑寅卯辰")));
}

TEST_F(Loading, TheCompetitionReadsTheBankOfItsSessionAtEveryGame) {
    std::vector<BankRow> rows{
        {990010001, "一", "甲", "子"}, {990010002, "二", "乙", "丑"}, {990010050, "三", "丙", "寅"}};
    writeBank("data/data_99.xml", rows);
    // The two files differ in the first row's distractor alone, 子 against 卯, so the pool tells
    // which session's file was read.
    rows[0].distractors = "卯";
    writeBank("data/data_999.xml", rows);
    struct Case {
        FDType session;
        const char* pool;
    };
    for (const Case& c : {Case{FD_HONGBAO, "子丑寅"}, Case{FD_JIANGQUAN, "卯丑寅"}}) {
        store().SetFDMode(c.session);
        ModeManage& board = startGame(GAME_FD, {990010050});
        // The list's question, then rows 990010001 to 990010020, of which two are in the bank; the eighteen
        // without a row repeat the row read before them.
        std::vector<std::string> expected = characters(c.pool);
        for (int repeat = 0; repeat < 18; ++repeat) {
            // expected[1] is 丑 from row 990010002, the last one found. The pool thus holds 1 + 20
            // entries.
            expected.push_back(expected[1]);
        }
        EXPECT_THAT(board.GetWordVec(), UnorderedElementsAreArray(expected)) << "session " << c.session;
        board.destoryModeManage();
    }
    // Unlike a duel's topic, the competition's bank is not kept in the cache, which is why the
    // next game sees a changed file.
    EXPECT_FALSE(store().GetQuestionList().contains(99));
}

TEST_F(Loading, AGrowthRoadLevelReplacesTheQuestionsAnAbandonedGameLeft) {
    std::vector<BankRow> rows;
    ValueMap school;
    for (int level = 0; level < 20; ++level) {
        rows.push_back({980010001 + level, "问", "答", characters("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉")[level]});
        school[std::to_string(level + 1)] = ValueMap{};
    }
    // Replaces the empty level 12, so the school still has twenty. Its two questions lie beyond
    // the bank's last row, 980010020, and add nothing to the pool.
    school["12"] = ValueMap{{"question_id_0", 980010023}, {"question_id_1", 980010024}};
    writeBank("data/data_98.xml", rows);
    store().TimuList = ValueMap{{"3", school}};
    // The school is the base divided by 10'000, here 3; the index is the level's key within it.
    store()._pveLevelBase = 30000;
    store()._pveLevelIndex = 12;

    ModeManage& board = startGame(GAME_PVE, {310010001, 310010002, 310010003});
    EXPECT_THAT(store().questionlist_vec, ElementsAre(980010023, 980010024));
    EXPECT_EQ(board.GetTotalTimu(), 2);
    EXPECT_THAT(board.GetWordVec(), UnorderedElementsAreArray(characters("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉")))
        << "one row of the road for each level of the school";
    EXPECT_TRUE(store().GetQuestionList().contains(98));
}

TEST_F(Loading, SchoolHundredIsPlayedFromTheCompetitionBankAndAsTheCompetition) {
    std::vector<BankRow> rows;
    rows.reserve(7);
    for (int k = 0; k < 7; ++k) {
        rows.push_back({990010001 + k, "问", "答", characters("甲乙丙丁戊己庚")[k]});
    }
    writeBank("data/data_99.xml", rows);
    store().TimuList = ValueMap{{"100", ValueMap{{"1", ValueMap{{"question_id_0", 990010003}}}, {"2", ValueMap{}}}}};
    // 1'000'000 / 10'000 gives school 100, which takes bank 99 instead of 98.
    store()._pveLevelBase = 1'000'000;
    store()._pveLevelIndex = 1;
    ModeManage& board = startGame(GAME_PVE, {});
    std::vector<std::string> twice = characters("甲乙丙丁戊己庚甲乙丙丁戊己庚");
    EXPECT_THAT(board.GetWordVec(), UnorderedElementsAreArray(twice));
    // The game was started as a road level; loading itself changes the mode in the store, so code
    // that reads it later sees the competition.
    EXPECT_EQ(store().GetGameMode(), GAME_FD);
    EXPECT_FALSE(store().GetQuestionList().contains(99));
}

TEST_F(Loading, ALevelMissingFromTheTableGivesAnEmptyLevel) {
    writeBank("data/data_98.xml", {{980010001, "问", "答", "甲"}});
    // Entry 5 has no entries 1 to 4 before it, and its value 9 must not reach the list.
    store().TimuList = ValueMap{{"1", ValueMap{{"1", ValueMap{{"question_id_0", 980010001}, {"question_id_5", 9}}}}}};
    store()._pveLevelBase = 10000;
    store()._pveLevelIndex = 1;
    ModeManage& gapped = startGame(GAME_PVE, {});
    EXPECT_THAT(store().questionlist_vec, ElementsAre(980010001)) << "a gap in the numbering is skipped";
    gapped.destoryModeManage();

    // School 1 has no level 9, which must give a level of no questions and not a failure.
    store()._pveLevelIndex = 9;
    ModeManage& missing = startGame(GAME_PVE, {});
    EXPECT_THAT(store().questionlist_vec, IsEmpty());
    EXPECT_EQ(missing.GetTotalTimu(), 0);
}

TEST_F(Loading, TheMatchOfTheOtherMenuLoadsNothing) {
    // The bank is on disk, so the empty results come from the mode and not from a missing file.
    writeBank("data/data_31.xml", {{310010001, "问", "答", "甲"}});
    ModeManage& board = startGame(GAME_PVP_MENU_ENTRY, {310010001});
    EXPECT_THAT(board.GetWordVec(), IsEmpty());
    EXPECT_EQ(board.GetAnswerFormXml(310010001), "");
    EXPECT_FALSE(store().GetQuestionList().contains(31));
}

TEST_F(Loading, OneObjectLivesForAGameAndANewOneLoadsAfresh) {
    writeBank("data/data_31.xml", {{310010001, "问", "答", "甲"}});
    ModeManage* first = &startGame(GAME_PVP, {310010001});
    EXPECT_EQ(ModeManage::getinstance(), first);
    EXPECT_EQ(first->GetCanBeUsedItemNum(), 3);
    EXPECT_FALSE(first->GetCanBeNextTopic());
    EXPECT_FALSE(first->GetIsUseDaoshi_1() || first->GetIsUseDaoshi_2() || first->GetIsUseDaoshi_3() ||
                 first->GetIsUseDaoshi_4());
    EXPECT_EQ(first->GetPveunUsedTime() + first->GetPveAnsweredTimu() + first->GetPveStarNum(), 0);
    first->destoryModeManage();
    // existingInstance() looks without creating; getinstance() would build a new board and hide
    // that the old one is gone.
    EXPECT_EQ(ModeManage::existingInstance(), nullptr);
    EXPECT_NE(ModeManage::getinstance(), nullptr);
}

} // namespace
} // namespace mirvo::test
