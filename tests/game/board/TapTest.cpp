// Filling the chosen answer from the candidate buttons, and taking characters back.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

constexpr int kSeasons = 980010001;

/// A growth-road level of one question, its four cells selected from the start and its candidates dealt.
class Tapping : public BoardTest {
protected:
    // The four cells take places 23 to 26 and start out empty. The panel is added before the deal
    // is shown, because the deal is shown on its buttons.
    void SetUp() override {
        BoardTest::SetUp();
        startLevel({{kSeasons, "一年四季", "春夏秋冬", "甲乙丙丁戊己庚辛壬癸子丑"}});
        cells = addSelectedAnswer(kSeasons, 23, 4);
        buttons = addPanel();
        showDeal(buttons);
    }

    // Finds the button by its character, so the tests do not depend on where the deal put it.
    int indexOf(const std::string& character) { return buttonOf(buttons, character).GetInitData().Index; }
    // Maps a button's index to the place it filled for this question. Subscripting adds an empty
    // entry when there is none, so a test that expects no record at all has to look at the whole
    // container instead.
    const std::map<int, int>& record() { return board().GetchooseWordManage()[kSeasons]; }

    std::vector<Handle<BlockSp>> cells;
    std::vector<Handle<ChoseWordMenu>> buttons;
};

TEST_F(Tapping, AFreeButtonFillsTheFirstEmptyCellAndRecordsWhere) {
    const int spring = indexOf("春");
    const int summer = indexOf("夏");
    spell(buttons, "春夏");
    EXPECT_EQ(textOf(cells), "春夏__");
    // The record ties each button to a place, not to a position in the chain: the first two cells
    // are 23 and 24. This is what lets a second tap find the cell to empty.
    EXPECT_THAT(record(), UnorderedElementsAre(Pair(spring, 23), Pair(summer, 24)));
    EXPECT_EQ(buttons[static_cast<std::size_t>(spring)]->picture().color(), kUsedGreen);
    EXPECT_TRUE(buttons[static_cast<std::size_t>(spring)]->GetMenuIsRight());
    EXPECT_THAT(sounds.played, ElementsAre("E_Selected", "E_Selected"));
}

TEST_F(Tapping, AUsedButtonTakesItsCharacterBackAndTheLowestEmptyCellFillsNext) {
    ChoseWordMenu& spring = buttonOf(buttons, "春");
    ChoseWordMenu& autumn = buttonOf(buttons, "秋");
    spell(buttons, "春夏秋");
    sounds.played.clear();
    // The third character stood at place 25. Its button turns white again and its entry leaves the
    // record, so it can be used anew.
    autumn.Touchend();
    EXPECT_EQ(textOf(cells), "春夏__");
    EXPECT_EQ(autumn.picture().color(), kFreeWhite);
    EXPECT_THAT(sounds.played, ElementsAre("E_Cancel"));
    EXPECT_EQ(record().count(autumn.GetInitData().Index), 0u);

    // Taking back the first cell too: the next fill goes to the lowest empty place, whatever the order of undoing.
    spring.Touchend();
    EXPECT_EQ(textOf(cells), "_夏__");
    // Places 23, 25 and 26 are empty now. 25 was freed first, yet the character goes to 23,
    // because the search for an empty cell starts at the front of the chain.
    buttonOf(buttons, "冬").Touchend();
    EXPECT_EQ(textOf(cells), "冬夏__");
}

TEST_F(Tapping, CellsFilledAlreadyAreSkippedAndAFullChainTakesNoMore) {
    cells[1]->SetWord("夏"); // a crossing answer's character
    // With place 24 taken, the three taps land in 23, 25 and 26. That fills the chain, so a
    // further tap leaves its button white and makes no sound.
    spell(buttons, "春冬秋");
    EXPECT_EQ(textOf(cells), "春夏冬秋");
    ChoseWordMenu& spare = buttonOf(buttons, "甲");
    sounds.played.clear();
    spare.Touchend();
    EXPECT_EQ(textOf(cells), "春夏冬秋");
    EXPECT_EQ(spare.picture().color(), kFreeWhite);
    EXPECT_THAT(sounds.played, IsEmpty());
}

TEST_F(Tapping, TheSameButtonTwicePlacesAndTakesBack) {
    ChoseWordMenu& spring = buttonOf(buttons, "春");
    spring.Touchend();
    spring.Touchend();
    EXPECT_EQ(textOf(cells), "____");
    EXPECT_EQ(spring.picture().color(), kFreeWhite);
    EXPECT_THAT(record(), IsEmpty());
}

TEST_F(Tapping, ACharacterInACellSolvedMeanwhileStays) {
    ChoseWordMenu& spring = buttonOf(buttons, "春");
    spring.Touchend();
    // Once the cell is solved, its character may belong to a finished answer. The second tap is
    // therefore refused outright: the button stays green and no cancel sound plays.
    cells[0]->SetIsRight(true);
    sounds.played.clear();
    spring.Touchend();
    EXPECT_EQ(textOf(cells), "春___");
    EXPECT_EQ(spring.picture().color(), kUsedGreen);
    EXPECT_THAT(sounds.played, IsEmpty());
}

TEST_F(Tapping, WithNoAnswerSelectedATapDoesNothingNotEvenATutorialStep) {
    store().SetGameMode(GAME_PVP);
    store().SetIsNewbieGuide(true);
    // Emptying the chain takes the selection away while the tutorial duel is on, so a tutorial
    // step would show up in the host's calls if the check for a selection came after it.
    board().GetChosenBlockVec().clear();
    buttonOf(buttons, "春").Touchend();
    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(sounds.played, IsEmpty());
    EXPECT_THAT(board().GetchooseWordManage(), IsEmpty());
}

TEST_F(Tapping, InTheTutorialDuelEveryTapTakesATutorialStepFirst) {
    store().SetGameMode(GAME_PVP);
    store().SetIsNewbieGuide(true);
    // The words are set on the cells directly, so the chain is full without a tap having been
    // counted. Two taps that place nothing still give two steps, which shows that the step comes
    // before the check for an empty cell.
    cells[0]->SetWord("春");
    cells[1]->SetWord("夏");
    cells[2]->SetWord("秋");
    cells[3]->SetWord("冬");
    buttonOf(buttons, "甲").Touchend(); // a full chain: the tap changes nothing
    buttonOf(buttons, "乙").Touchend();
    EXPECT_THAT(host.calls, ElementsAre("NewGuide", "NewGuide"));
}

TEST_F(Tapping, AButtonWithoutACharacterIsBlankAndTakesNoTouch) {
    board().SetAnswerId(12345); // an id the server sent that nothing was dealt for
    showDeal(buttons);
    ChoseWordMenu& blank = *buttons[0];
    EXPECT_EQ(blank.GetWord().text(), "");
    Director::getInstance()->handleTouch(TouchPhase::Began, 0, blank.GetInitData().Pos);
    EXPECT_FALSE(Director::getInstance()->touches().isTouchActive(0));
    Director::getInstance()->handleTouch(TouchPhase::Ended, 0, blank.GetInitData().Pos);
    // Calls the handler directly as well, past the touch routing that has just turned the press
    // down, so the handler's own check for a character is covered too.
    blank.Touchend();
    EXPECT_EQ(textOf(cells), "____");
    EXPECT_EQ(blank.picture().color(), kFreeWhite);
    EXPECT_THAT(sounds.played, IsEmpty());
}

TEST_F(Tapping, APressThatBeginsOnAButtonTapsItWhereverItIsReleased) {
    ChoseWordMenu& spring = buttonOf(buttons, "春");
    const Vec2 at = spring.GetInitData().Pos;
    // The press starts near a corner of the button and ends far up the screen. Where it began
    // decides, so the character is still placed.
    Director::getInstance()->handleTouch(TouchPhase::Began, 0, at + Vec2{54, -54});
    EXPECT_EQ(spring.picture().shownPicture(), kDarkCellPicture) << "pressed";
    Director::getInstance()->handleTouch(TouchPhase::Moved, 0, {540, 1500});
    Director::getInstance()->handleTouch(TouchPhase::Ended, 0, {540, 1500});
    EXPECT_EQ(textOf(cells), "春___");
    EXPECT_EQ(spring.picture().shownPicture(), kLightCellPicture) << "released";

    // A press beside the button is not its.
    ChoseWordMenu& summer = buttonOf(buttons, "夏");
    // The reverse case: the press starts 60 above the centre, off the button, and ends right on
    // it. Nothing is placed.
    Director::getInstance()->handleTouch(TouchPhase::Began, 0, summer.GetInitData().Pos + Vec2{0, 60});
    Director::getInstance()->handleTouch(TouchPhase::Ended, 0, summer.GetInitData().Pos);
    EXPECT_EQ(textOf(cells), "春___");
}

TEST_F(Tapping, ANewButtonTakesNoTouchUntilItHasTurnedOver) {
    ChoseWordMenu::sInitData data;
    data.Index = 0;
    data.Pos = {540, 200};
    auto fresh = ChoseWordMenu::createPoint(data);
    fresh->setPosition(data.Pos);
    scene->addChild(fresh);
    fresh->SetWord("春");
    // The character is set but hidden until the flip, and a press is not claimed in the meantime,
    // so a player cannot use a button whose character is still unseen.
    EXPECT_FALSE(fresh->GetWord().isVisible());
    Director::getInstance()->handleTouch(TouchPhase::Began, 0, data.Pos);
    EXPECT_FALSE(Director::getInstance()->touches().isTouchActive(0));
    Director::getInstance()->handleTouch(TouchPhase::Ended, 0, data.Pos);

    fresh->playFlipEffect();
    // One second is enough for the flip to finish; after it the same press at the same point is
    // claimed.
    run(1);
    EXPECT_TRUE(fresh->GetWord().isVisible());
    Director::getInstance()->handleTouch(TouchPhase::Began, 0, data.Pos);
    EXPECT_TRUE(Director::getInstance()->touches().isTouchActive(0));
    Director::getInstance()->handleTouch(TouchPhase::Ended, 0, data.Pos);
}

} // namespace
} // namespace mirvo::test
