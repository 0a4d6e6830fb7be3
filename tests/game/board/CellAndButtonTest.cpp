// What a cell and a candidate button show, which touches a button takes, and the effects on them.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::IsEmpty;

class Pieces : public BoardTest {
protected:
    Handle<BlockSp> cell() {
        BlockSp::sInitData data;
        data.MarkNum = 23;
        data.Pos = placeCentre(23);
        data.AnswerType = "980010001";
        auto made = BlockSp::createPoint(data, BlockSp::kAnswerCell, 1.0f);
        made->setPosition(data.Pos);
        scene->addChild(made, 2);
        return made;
    }

    Handle<ChoseWordMenu> button() {
        ChoseWordMenu::sInitData data;
        data.Index = 3;
        data.Pos = {540, 400};
        auto made = ChoseWordMenu::createPoint(data);
        made->setPosition(data.Pos);
        scene->addChild(made);
        made->SetWord("春");
        // The flip gets a second to play out, so that a test starts from a settled button with no
        // effect sprite left on it.
        made->playFlipEffect();
        run(1);
        return made;
    }

    /// The effect sprites hanging on the button and on its picture.
    static std::size_t effectsOn(ChoseWordMenu& menu) {
        std::size_t count = 0;
        // Both nodes are searched because an effect may hang on either. The picture and the
        // character label are left out wherever they hang, so a button at rest counts 0.
        for (Node* holder : {static_cast<Node*>(&menu), static_cast<Node*>(&menu.picture())}) {
            for (const auto& child : holder->children()) {
                count += child.get() != &menu.picture() && child.get() != &menu.GetWord() ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(Pieces, AGreenCellStaysGreenWhateverItIsColouredNext) {
    auto fresh = cell();
    EXPECT_FALSE(fresh->GetIsRight());
    EXPECT_EQ(fresh->picture().shownPicture(), kDarkCellPicture);
    fresh->BlockSetColor(kSolvedGreen);
    EXPECT_EQ(fresh->picture().shownPicture(), kLightCellPicture);
    EXPECT_FALSE(fresh->GetIsRight()) << "the first green only tints";
    // Red is not applied to a green cell. The call sets the right mark instead and leaves the
    // green tint and the light picture, so the mark needs a second colour call or SetIsRight.
    fresh->BlockSetColor(kErrorRed);
    EXPECT_TRUE(fresh->GetIsRight());
    EXPECT_EQ(fresh->picture().shownPicture(), kLightCellPicture);
    EXPECT_EQ(fresh->picture().color(), kSolvedGreen);

    auto wrong = cell();
    wrong->BlockSetColor(kErrorRed);
    EXPECT_EQ(wrong->picture().shownPicture(), kRedCellPicture);
    EXPECT_EQ(wrong->picture().color(), kFreeWhite) << "red is a picture of its own, not a tint";
}

TEST_F(Pieces, ACellShowsOneHighlightAtATimeAndItsEndShowsTheLightCell) {
    auto chosen = cell();
    chosen->playChosedEffect();
    chosen->playChosedEffect();
    EXPECT_EQ(chosen->picture().children().size(), 2u) << "the label and one highlight";
    chosen->ReMoveChoseEffect();
    EXPECT_FALSE(chosen->HasChoseEffect());
    EXPECT_EQ(chosen->picture().children().size(), 1u);
    EXPECT_EQ(chosen->picture().shownPicture(), kLightCellPicture);

    chosen->BlockSetColor(kErrorRed);
    // Removal swaps in the light picture only when there was a highlight to take away; otherwise
    // it would wipe the red of a wrong cell.
    chosen->ReMoveChoseEffect();
    EXPECT_EQ(chosen->picture().shownPicture(), kRedCellPicture) << "without a highlight nothing changes";

    chosen->SetWord("春");
    EXPECT_TRUE(chosen->GetWordLable().isVisible());
    EXPECT_EQ(chosen->GetWordLable().text(), "春");
    chosen->playFlipEffect();
    run(1);
    EXPECT_EQ(chosen->picture().shownPicture(), "c_5.png") << "the flip leaves its last frame, the light face";
}

TEST_F(Pieces, TheMarksOfAButtonDecideWhetherItTakesATouch) {
    auto menu = button();
    // Presses finger 0 on the button's centre and reports whether the touch was claimed.
    // Cancelling afterwards frees the finger, so that one probe does not influence the next.
    const auto takes = [&] {
        Director::getInstance()->handleTouch(TouchPhase::Began, 0, menu->GetInitData().Pos);
        const bool claimed = Director::getInstance()->touches().isTouchActive(0);
        Director::getInstance()->handleTouch(TouchPhase::Cancelled, 0, menu->GetInitData().Pos);
        return claimed;
    };
    EXPECT_TRUE(takes());
    menu->SetChoseMenuVisible(false);
    EXPECT_TRUE(takes()) << "a transparent button still takes touches";
    menu->SetChoseMenuVisible(true);

    menu->SetIsErrorWord(true);
    EXPECT_FALSE(takes());
    // SetIsTouched(false) resets two marks at once, its own and the strike-out, so no separate
    // SetIsErrorWord(false) is needed here.
    menu->SetIsTouched(false);
    EXPECT_FALSE(menu->GetIsErrorWord()) << "enabling clears the strike-out";
    EXPECT_TRUE(takes());

    menu->SetIsTouched(true);
    // Green alone leaves the mark, the change from green to white clears it, and a white button
    // coloured white again keeps it. The colour before the call therefore matters as much as the
    // new one.
    menu->SetChoseWordColor(kUsedGreen);
    EXPECT_TRUE(menu->GetIsTouched()) << "green changes no mark";
    menu->SetChoseWordColor(kFreeWhite);
    EXPECT_FALSE(menu->GetIsTouched()) << "white on green lets it take touches again";
    menu->SetIsTouched(true);
    menu->SetChoseWordColor(kFreeWhite);
    EXPECT_TRUE(menu->GetIsTouched()) << "white on white changes no mark";

    menu->GetWord().setVisible(false);
    // The mark is still true from the step before, and neither call may clear it while the
    // character is hidden.
    menu->SetIsTouched(false);
    menu->SetIsErrorWord(false);
    EXPECT_TRUE(menu->GetIsTouched()) << "a button whose character is hidden stays inert";
}

TEST_F(Pieces, EveryEffectRemovesItsOwnSpriteHoweverTheyOverlap) {
    auto menu = button();
    menu->MenuBlink(0, 0);
    menu->MenuBlink(0, 0);
    EXPECT_EQ(effectsOn(*menu), 1u) << "a second attack finds the first blink running";
    run(2.5);
    EXPECT_EQ(effectsOn(*menu), 1u) << "the blink goes round";
    EXPECT_TRUE(menu->GetIsBlink());

    // Striking out ends the blink but does not replace an earlier strike-out, so two calls give
    // two sprites, and each must remove its own when it finishes.
    menu->SetErrorWord(1.0f, 0.1f);
    menu->SetErrorWord(1.0f, 0.1f);
    EXPECT_EQ(effectsOn(*menu), 2u) << "the blink ended; two strike-outs run";
    run(2);
    EXPECT_EQ(effectsOn(*menu), 0u);
    EXPECT_EQ(menu->picture().opacity(), 0);
    EXPECT_EQ(menu->GetWord().opacity(), 0);

    menu->MenuBlink(0, 0);
    EXPECT_EQ(effectsOn(*menu), 0u) << "a struck-out button does not blink";

    // Shown again for another answer while its strike-out still fades, it stays shown.
    menu->SetIsTouched(false);
    menu->SetErrorWord(1.0f, 0.1f);
    run(0.2);
    // Showing the button has to win over the fade still running, which would otherwise have
    // brought both opacities to 0 by the end of the next 1.5 seconds.
    menu->SetChoseMenuVisible(true);
    run(1.5);
    EXPECT_EQ(menu->picture().opacity(), 255);
    EXPECT_EQ(menu->GetWord().opacity(), 255);

    menu->PlayRightAnswerEffect();
    menu->PlayRightAnswerEffect();
    EXPECT_EQ(effectsOn(*menu), 1u);
    menu->RemoveCHoseRightEffect();
    menu->RemoveCHoseRightEffect();
    EXPECT_EQ(effectsOn(*menu), 0u);
}

TEST_F(Pieces, NoItemsLeftTurnsTheMentorButtonsOffOutsideTheGrowthRoad) {
    startGame(GAME_PVP_MENU_ENTRY, {});
    // The mode is read from the store at the time of the call, so one board can be tried in both
    // modes.
    store().SetGameMode(GAME_PVE);
    board().SetCanBeUsedItemNum(0);
    EXPECT_THAT(host.calls, IsEmpty());
    store().SetGameMode(GAME_PVP);
    // One item left makes no call; the single call comes from -1, which is also stored unchanged.
    board().SetCanBeUsedItemNum(1);
    board().SetCanBeUsedItemNum(-1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"CanNotBeUsedDaoshi"});
    EXPECT_EQ(board().GetCanBeUsedItemNum(), -1);

    board().SetchooseWordManage(3, 17, 990010001);
    // The first record for a question id is kept: (5, 18) is dropped because (3, 17) is in
    // already.
    board().SetchooseWordManage(5, 18, 990010001);
    EXPECT_EQ(board().GetchooseWordManage(), (AnswerRecord{{990010001, {{3, 17}}}}));
    for (int i = 0; i < 3; ++i) {
        // The setter adds its argument to the count, so three calls with 1 give 3.
        board().SetPveAnsweredTimu(1);
    }
    EXPECT_EQ(board().GetPveAnsweredTimu(), 3);
}

} // namespace
} // namespace mirvo::test
