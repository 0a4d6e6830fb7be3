// Judging a full answer, the all-answers check of the crosswords, and the end of a solved grid in each mode.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr int kAcross = 980010001;
constexpr int kDown = 980010002;

// Sets up a grid and a panel of buttons, selects an answer and spells it through the buttons;
// judging starts by itself once the last open cell is filled. The tests then read the results from
// the cells, the board, the posted notifications, the sounds and the host calls.
class Judging : public BoardTest {
protected:
    /// Selects an answer as a slide would, with its candidates shown.
    void select(int answerId, const std::vector<int>& places) {
        // An earlier selection must go first, or its cells would stay in the list in front of the
        // new ones.
        board().GetChosenBlockVec().clear();
        for (const int place : places) {
            board().pushBackChosenBlock(cells.at(place));
        }
        board().SetAnswerId(answerId);
        showDeal(buttons);
    }

    /// A crossword: one answer across places 23 to 25, one down places 17, 24 and 31, sharing place 24.
    void crossword(EnumGameTpye mode, const std::vector<int>& order) {
        const std::vector<BankRow> rows{{kAcross, "横", "司马光", "甲乙丙"}, {kDown, "竖", "斑马群", "丁戊己"}};
        // The competition takes the order through startGame and reads bank 99. For the road,
        // startLevel takes no order, so the list is overwritten once it has run.
        if (mode == GAME_FD) {
            writeBank("data/data_99.xml", rows);
            startGame(GAME_FD, order);
        } else {
            startLevel(rows);
            store().questionlist_vec = order;
        }
        for (const int place : {23, 25}) {
            cells[place] = addCell(place, std::to_string(kAcross));
        }
        for (const int place : {17, 31}) {
            cells[place] = addCell(place, std::to_string(kDown));
        }
        // The crossing cell carries both ids, joined by a comma: 980010001,980010002. That list is
        // how a cell belongs to two answers.
        cells[24] = addCell(24, std::to_string(kAcross) + "," + std::to_string(kDown));
        buttons = addPanel();
    }

    std::string textAt(const std::vector<int>& places) {
        std::vector<Handle<BlockSp>> list;
        list.reserve(places.size());
        for (const int place : places) {
            list.push_back(cells.at(place));
        }
        return textOf(list);
    }

    bool solved(const std::vector<int>& places) {
        for (const int place : places) {
            if (!cells.at(place)->GetIsRight()) {
                return false;
            }
        }
        return true;
    }

    std::map<int, Handle<BlockSp>> cells;
    std::vector<Handle<ChoseWordMenu>> buttons;
};

TEST_F(Judging, ARightAnswerOfAOneQuestionLevelScoresStopsTheClockAndWinsOnceTheBarHasRun) {
    // The space in the answer is dropped when it is looked up, so two cells holding 春夏 match it.
    // The 2 answer characters and 14 distractors fill the deal without the pool.
    startLevel({{kAcross, "四季", "春 夏", "甲乙丙丁戊己庚辛壬癸子丑寅卯"}});
    std::vector<Handle<BlockSp>> answer = addSelectedAnswer(kAcross, 23, 2);
    buttons = addPanel();
    showDeal(buttons);
    spell(buttons, "春夏");
    EXPECT_THAT(posted, ElementsAre(kNotificationPVEModeAddScore));
    EXPECT_THAT(sounds.played, ElementsAre("E_Selected", "E_Selected", "praise"));
    EXPECT_THAT(host.calls, ElementsAre("StopTime", "PVEScheduleGetTimeScore"));
    EXPECT_TRUE(answer[0]->GetIsRight() && answer[1]->GetIsRight());
    EXPECT_EQ(answer[0]->picture().color(), kSolvedGreen);
    EXPECT_THAT(board().GetcheckAnswerToServer(), ElementsAre(Pair(kAcross, "春夏")));
    EXPECT_EQ(board().GetAnswer(), "");

    run(2);
    EXPECT_THAT(host.calls, ElementsAre("StopTime", "PVEScheduleGetTimeScore")) << "the bar has not run yet";
    // The win waits for this flag, not for time to pass; the test raises it in place of the score
    // bar.
    board().SetCanBeNextTopic(true);
    run(2);
    EXPECT_THAT(host.calls, ElementsAre("StopTime", "PVEScheduleGetTimeScore", "PVEScheduleWin"));
}

TEST_F(Judging, AWrongAnswerStaysInItsCellsTurnsTheOpenOnesRedAndBlinks) {
    crossword(GAME_PVE, {kAcross, kDown});
    // A solved crossing cell needs its character, the green and the right mark, since a first
    // green alone does not set the mark. With place 24 taken, the two spelled characters go to 23
    // and 25 and the judged text is 丙马乙.
    cells[24]->SetWord("马");
    cells[24]->BlockSetColor(kSolvedGreen);
    cells[24]->SetIsRight(true);
    select(kAcross, {23, 24, 25});
    spell(buttons, "丙乙");
    EXPECT_EQ(textAt({23, 24, 25}), "丙马乙");
    EXPECT_EQ(cells[23]->picture().shownPicture(), kRedCellPicture);
    EXPECT_EQ(cells[24]->picture().color(), kSolvedGreen) << "the solved crossing cell keeps its colour";
    EXPECT_NE(cells[24]->picture().shownPicture(), kRedCellPicture);
    EXPECT_GT(cells[23]->picture().runningActionCount(), 0u) << "blinking";
    EXPECT_THAT(sounds.played, Contains("E_AnswerError"));
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_EQ(board().GetAnswer(), "");
    run(1);
    EXPECT_EQ(cells[23]->picture().opacity(), 255) << "the blink ends as it began";
}

TEST_F(Judging, TheAllAnswersCheckFindsACrossingAnswerCompletedByTheLastFillUnlessItIsTheListsFirst) {
    struct Case {
        std::vector<int> order;
        bool downSolvedToo;
    };
    // The crossing 马 completes the down answer as well. It is found when it stands second in the
    // list; as the first entry it is not picked up, so the level then stays unsolved with one
    // score posted.
    for (const Case& c : {Case{{kAcross, kDown}, true}, Case{{kDown, kAcross}, false}}) {
        crossword(GAME_PVE, c.order);
        // The down answer was filled with a wrong crossing character, which is then taken back.
        select(kDown, {17, 24, 31});
        spell(buttons, "斑丁群");
        EXPECT_EQ(textAt({17, 24, 31}), "斑丁群");
        // Emptied so that the across answer puts 马 here; the down cells then read 斑马群 although
        // that answer is no longer the selected one.
        cells[24]->GetWordLable().setText("");
        select(kAcross, {23, 24, 25});
        posted.clear();
        host.calls.clear();
        spell(buttons, "司马光");

        EXPECT_TRUE(solved({23, 24, 25}));
        EXPECT_EQ(solved({17, 31}), c.downSolvedToo);
        EXPECT_EQ(posted.size(), c.downSolvedToo ? 2u : 1u) << "one score for each answer solved";
        EXPECT_EQ(board().GetcheckAnswerToServer().count(kDown), c.downSolvedToo ? 1u : 0u);
        EXPECT_EQ(host.calls.size(), c.downSolvedToo ? 2u : 0u) << "the board is solved only with both";
        // The board and the old cells must go before the next case, which builds the same places
        // again.
        ModeManage::getinstance()->destoryModeManage();
        scene->removeAllChildren();
        cells.clear();
        posted.clear();
        host.calls.clear();
    }
}

TEST_F(Judging, TheCompetitionWinsHalfASecondAfterItsLastAnswerAndEndsTheBoard) {
    crossword(GAME_FD, {kAcross, kDown});
    select(kAcross, {23, 24, 25});
    spell(buttons, "司马光");
    select(kDown, {17, 24, 31});
    // Two characters are enough, as place 24 already holds the solved 马.
    spell(buttons, "斑群");
    EXPECT_THAT(posted, IsEmpty()) << "no score notification in the competition";
    EXPECT_THAT(board().GetcheckAnswerToServer(), ElementsAre(Pair(kAcross, "司马光"), Pair(kDown, "斑马群")));

    // Re-checking a solved answer adds no entry, no score and no sound.
    sounds.played.clear();
    // The check runs while the win is still waiting, so it must not start a second one; the last
    // count of posted notifications shows that too.
    buttons.front()->FDJudgeAllAnswer();
    EXPECT_THAT(sounds.played, IsEmpty());

    run(0.4);
    EXPECT_THAT(posted, IsEmpty());
    run(0.2);
    EXPECT_THAT(posted, ElementsAre(kNotificationFDModeIswin));
    EXPECT_THAT(store().questionlist_vec, IsEmpty()) << "the board's game has ended";
    EXPECT_THAT(board().GetAllBlockVec(), IsEmpty());
    EXPECT_EQ(board().GetcheckAnswerToServer().size(), 2u) << "the answers stay for the result";
    run(1);
    EXPECT_EQ(posted.size(), 1u) << "once";
}

TEST_F(Judging, AWrongAnswerToALaterQuestionOfTheCompetitionIsShownTwice) {
    crossword(GAME_FD, {kAcross, kDown});
    select(kDown, {17, 24, 31});
    // Down is second in the list. Its three characters give three selection sounds, and the single
    // wrong answer gives the error sound twice.
    spell(buttons, "丁戊己");
    EXPECT_THAT(sounds.played, ElementsAre("E_Selected", "E_Selected", "E_Selected", "E_AnswerError", "E_AnswerError"));
}

TEST_F(Judging, ASolvedDuelQuestionScoresUnlessItsAnswerIsInAlready) {
    // One file serves both rounds, since a duel's bank is parsed once and then taken from the
    // cache.
    writeBank("data/data_31.xml", {{310010001, "问", "长江", "甲乙丙丁戊己庚辛壬癸子丑寅卯"}});
    for (const bool answerIn : {false, true}) {
        // Set before the game starts and not reset by it, so it still holds when the answer is
        // judged.
        store()._isAnswerRight = answerIn;
        startGame(GAME_PVP, {310010001});
        addSelectedAnswer(310010001, 23, 2);
        buttons = addPanel();
        showDeal(buttons);
        posted.clear();
        spell(buttons, "长江");
        EXPECT_EQ(posted,
                  answerIn ? std::vector<std::string>{} : std::vector<std::string>{kNotificationPVPModeAddScore});
        ModeManage::getinstance()->destoryModeManage();
        scene->removeAllChildren();
    }
}

TEST_F(Judging, AnAnswerWithoutAnAnswerInTheBankIsAlwaysWrong) {
    // With no answer in the row, its sixteen distractors fill the deal. Two filled cells can never
    // equal an empty answer.
    startLevel({{kAcross, "问", "", "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳"}});
    std::vector<Handle<BlockSp>> answer = addSelectedAnswer(kAcross, 23, 2);
    buttons = addPanel();
    showDeal(buttons);
    spell(buttons, "甲乙");
    EXPECT_FALSE(answer[0]->GetIsRight());
    EXPECT_THAT(posted, IsEmpty());
}

} // namespace
} // namespace mirvo::test
