/*
 * Shows the popups that GameCapacity's create functions build, works them by taps, and checks what
 * they leave behind. The scene owns a shown popup while the tests mostly keep weak handles, so an
 * expired handle proves that closing really destroyed it. Changes of screen and connection arrive
 * as words in routeLog(), in the order they were asked for, and flags and rewards are read from
 * the store. Loops over cases reset that shared state themselves, since one popup's effects would
 * otherwise show up in the next case.
 */
#include "game/screens/popups/GameCapacity.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "game/kit/Builders.h"
#include "game/kit/ErrorCode.h"
#include "game/screens/ScreenFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Popups : public ScreenTest {
protected:
    /// Shows the popup as its callers do: at the origin of the running scene.
    WeakHandle<GameCapacity> show(const Handle<GameCapacity>& popup, int z = 10) {
        EXPECT_NE(popup, nullptr);
        scene->addChild(popup, z);
        run(0.02);
        // Handing back a weak handle leaves the scene as the owner once the caller's temporary is
        // gone; a strong one would keep a closed popup alive and expired() false.
        return popup;
    }
    /// A button of the screen under the popups, to see whether touches reach it.
    int* screenButton(Vec2 at) {
        auto menu = addMenu(*scene);
        addButton(*menu, kActionButton, "下面", at, [this](MenuItem&) { ++m_screenTaps; });
        // Points at the fixture's counter, so the caller can read it again after later taps.
        return &m_screenTaps;
    }

private:
    int m_screenTaps = 0;
};

TEST_F(Popups, TheMessageBoxButtonClosesItOrStartsTheLoginConflict) {
    struct Case {
        std::string text;
        std::vector<std::string> routed;
        bool closed;
    };
    // An ordinary text, even an empty one, just closes the box. The two login texts are recognised
    // by equality with their constants: one sets _forceIn and asks for the forced login, the other
    // closes two connections, goes to the login scene and leaves the box standing.
    const Case cases[] = {
        {"", {}, true},
        {"您的钻石不足", {}, true},
        {std::string(kAskForcedLoginText) + "?", {}, true}, // containing the text is not being it
        {kAskForcedLoginText, {"force login"}, true},
        {kLoggedInElsewhereText, {"close platform", "close battle", "login scene"}, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text);
        // The login conflict writes to all three of these, so they start clean for each text.
        routeLog().clear();
        store()._forceIn = 0;
        store()._isUserLogout = false;
        const auto box = show(GameCapacity::createTipFrame(one.text));
        tapText("确  定");
        EXPECT_EQ(routeLog(), one.routed);
        EXPECT_EQ(box.expired(), one.closed);
        EXPECT_EQ(store()._forceIn, one.text == kAskForcedLoginText ? 1 : 0);
        if (!box.expired()) {
            box.lock()->removeFromParent(); // in the game it goes with the scene
            run(0.02);
        }
    }
}

TEST_F(Popups, ADeviceThrownOutStopsLoggingItselfInTheMomentItIsTold) {
    // Neither box is added to the scene or tapped: the flag has to be set while the box is
    // created, before the player can press anything.
    GameCapacity::createTipFrame("余额不足");
    EXPECT_FALSE(store()._isUserLogout);
    GameCapacity::createTipFrame(kLoggedInElsewhereText);
    EXPECT_TRUE(store()._isUserLogout) << "a dropped platform connection must not log it back in";
}

TEST_F(Popups, MessageBoxesStackAndKeepTouchesFromTheScreen) {
    int* taps = screenButton({540, 300});
    const auto first = show(GameCapacity::createTipFrame("第一个"));
    // One layer above the first box, so the button tapped next is this one's.
    const auto second = show(GameCapacity::createTipFrame("第二个"), 11);
    tap({540, 300});
    EXPECT_EQ(*taps, 0);

    const Node* frame = shown(*second.lock(), "第二个")->parent();
    EXPECT_EQ(frame->contentSize(), (Size{750, 460}));
    const Rect button = shown(*second.lock(), "确  定")->sceneBoundingBox();
    // Heights grow upwards here, so a button whose middle is lower than the frame's origin hangs
    // below the frame.
    EXPECT_LT(button.origin.y + button.size.height / 2, frame->sceneBoundingBox().origin.y) << "below the frame";

    tapText("确  定");
    EXPECT_TRUE(second.expired());
    EXPECT_FALSE(first.expired());
    tapText("确  定");
    EXPECT_TRUE(first.expired());
    // The same point as the first tap, which counted nothing. With both boxes gone the touch
    // reaches the screen's button, and the count goes from 0 to 1.
    tap({540, 300});
    EXPECT_EQ(*taps, 1);
}

TEST_F(Popups, TheNetworkLostBoxResumesTheGameOnItsWayToTheMainMenu) {
    const auto box = show(GameCapacity::createTip("", "您的网络出了问题，请重连！", ""));
    // The director is paused while the box is up, so its button has to work in a paused game and
    // resume it before leaving.
    director().pause();
    // Any question will do; the list must hold something for its emptying to be seen.
    store().questionlist_vec = {140010001};
    tapText("确 定");
    EXPECT_FALSE(director().isPaused());
    // The duel is given up: its battle connection closes and nothing of it is left for the next one.
    EXPECT_THAT(routeLog(), ElementsAre("close battle", "main menu"));
    EXPECT_TRUE(store().questionlist_vec.empty());
    EXPECT_TRUE(box.expired());
}

TEST_F(Popups, ReconnectingKeepsThePlayerWhereHeIsUnlessTheLoginIsShowing) {
    for (const int menuTag : {2, 3, 307}) {
        SCOPED_TRACE(menuTag);
        routeLog().clear();
        store()._menuTag = menuTag;
        store()._isLoginAgain = 0;
        const auto box = show(GameCapacity::createNetworkErrorTipFrame("您的网络异常!"));
        tapText("重  连");
        // With _menuTag 2 the flag stays 0, while 3 and 307 set it to 1. The new login is asked
        // for in all three cases.
        EXPECT_EQ(store()._isLoginAgain, menuTag == 2 ? 0 : 1);
        EXPECT_THAT(routeLog(), ElementsAre("relogin"));
        EXPECT_TRUE(box.expired());
    }
}

TEST_F(Popups, QuittingClosesEveryConnectionWithoutLoggingInAgain) {
    show(GameCapacity::createNetworkErrorTipFrame("您的网络异常!"));
    tapText("退  出");
    EXPECT_TRUE(store()._isUserLogout) << "no connection may log in again by itself";
    // The order matters too: the three connections are closed before the login scene is asked for.
    EXPECT_THAT(routeLog(), ElementsAre("close login", "close platform", "close battle", "login scene"));
}

TEST_F(Popups, TheAchievementPopupShowsTheBadgeTitleAndWayOfItsId) {
    // The badge is found by its frame name, so a frame without a texture is enough. It has to be
    // in the cache before the popup is created.
    SpriteFrameCache::getInstance()->add("AchieveMenu1.png", std::make_shared<SpriteFrame>(SpriteFrame{
                                                                 nullptr, {{0, 0}, {100, 100}}, "AchieveMenu1.png"}));
    const auto popup = show(GameCapacity::createNewAchieve(1), 100);
    EXPECT_NE(shownPicture(*popup.lock(), "AchieveMenu1.png"), nullptr);
    EXPECT_NE(shown(*popup.lock(), "我是新手我怕谁"), nullptr);
    EXPECT_NE(shown(*popup.lock(), "在成长之路中通关成功10次"), nullptr);
    tapText("确 定");
    EXPECT_TRUE(popup.expired());

    // No frame was added for id 2, so the popup must still come up, with the badge left out.
    const auto unknown = show(GameCapacity::createNewAchieve(2), 100);
    EXPECT_EQ(shownPicture(*unknown.lock(), "AchieveMenu2.png"), nullptr) << "no badge rather than a placeholder";
}

TEST_F(Popups, NotEnoughStaminaLeadsToTheShopOrNowhere) {
    const char text[] = "体力不足！是否前往商城购买？";
    const auto toShop = show(GameCapacity::createUnhaveTiliFrame(text, {0, 0}));
    tapText("确定");
    EXPECT_TRUE(toShop.expired());
    EXPECT_THAT(routeLog(), ElementsAre("shop"));
    ASSERT_EQ(routedOnScene().size(), 1u);

    // Clears the route of the first popup, so that the empty log below speaks for the cancel
    // button alone.
    routeLog().clear();
    const auto stay = show(GameCapacity::createUnhaveTiliFrame(text, {300, 900}));
    tapText("取消");
    EXPECT_TRUE(stay.expired());
    EXPECT_THAT(routeLog(), IsEmpty());
}

TEST_F(Popups, TheWisdomPopupPrintsTheAmountAsItIs) {
    // The plus sign goes in front of the number whatever its sign, which is why -5 reads "+-5".
    // Writing out the first pair gives the other two their type.
    for (const auto& [amount, shownText] : {std::pair{13, "+13"}, {0, "+0"}, {-5, "+-5"}}) {
        const auto popup = show(GameCapacity::createWisidomFrame(amount));
        EXPECT_NE(shown(*popup.lock(), shownText), nullptr) << amount;
        tapText("确定");
        EXPECT_TRUE(popup.expired());
    }
}

TEST_F(Popups, TheTreasureBoxOpensOnceShowsItsRewardAndCreditsMentorCards) {
    // `picture` is null for a kind that has none, and `mentorItem` is 0 when nothing is credited.
    // Otherwise it is the key in m_mapItemNum that receives _chestNum cards.
    struct Case {
        int kind;
        const char* picture;
        float scale;
        int mentorItem;
    };
    const Case cases[] = {
        {4, "Store/daoshi03.png", 0.5379f, 10007},
        {7, "Store/daoshi01.png", 0.5379f, 10010},
        {8, "PublicUI/duihuan.png", 1.0f, 0},
        {9, "MainMenuScene/vipmenu.png", 0.5714f, 0},
        {12, nullptr, 0, 0},
        {0, nullptr, 0, 0},
    };
    const Vec2 chest{540, 0.35f * 1920};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.kind);
        store().m_mapItemNum.clear();
        store()._chestResult = 1;
        store()._chestType = one.kind;
        store()._chestNum = 2;
        const auto popup = show(GameCapacity::createDropGift(), 100);
        // Creating the popup uses up the result, before any tap on the chest.
        EXPECT_EQ(store()._chestResult, 0) << "a later game must not show this box again";

        tap(chest);
        const Node* card = shownPicture(*popup.lock(), "ShakeGift/show1.png");
        ASSERT_NE(card, nullptr);
        EXPECT_NE(shown(*popup.lock(), "2"), nullptr);
        int pictures = 0;
        for (const auto& child : card->children()) {
            // Children that show no picture are passed over, so the count below is of reward
            // pictures alone.
            if (!child->shownPicture().empty()) {
                ++pictures;
                EXPECT_EQ(child->shownPicture(), one.picture);
                EXPECT_FLOAT_EQ(child->scale(), one.scale);
            }
        }
        EXPECT_EQ(pictures, one.picture ? 1 : 0) << "an unknown kind shows the card without a picture";

        tap(chest); // during the flight: the box is shut for good and the blocker takes the tap
        // The credit comes with the end of the flight, not with the tap: at 1.9 seconds the popup
        // stands and the items are still empty, at 2.1 it is gone. Kind 4 then leaves {10007, 2}.
        run(1.9);
        EXPECT_FALSE(popup.expired());
        EXPECT_TRUE(store().m_mapItemNum.empty());
        run(0.2);
        EXPECT_TRUE(popup.expired());
        if (one.mentorItem) {
            EXPECT_THAT(store().m_mapItemNum, ElementsAre(std::pair{one.mentorItem, 2}));
        } else {
            EXPECT_THAT(store().m_mapItemNum, IsEmpty());
        }
    }
}

TEST_F(Popups, TheOlderPopupsCloseOnTheirButtons) {
    // The pictures are registered with a size before the popups are made, so that their buttons
    // have an area to be tapped.
    platform.addPicture("Test/back.png", 600, 800);
    for (const char* picture :
         {"GamePlayBox/Sure01.png", "LoginInterface/w_okButton.png", "LoginInterface/w_cancelUp.png"}) {
        platform.addPicture(picture, 240, 100);
    }
    // These buttons carry a picture instead of a text, so the tap goes to the middle of the
    // picture's box. The assertion leaves this lambda, not the test.
    const auto tapPicture = [](const WeakHandle<GameCapacity>& popup, const char* picture) {
        Node* button = shownPicture(*popup.lock(), picture);
        ASSERT_NE(button, nullptr) << picture;
        const Rect box = button->sceneBoundingBox();
        tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    };
    const auto rewards = show(GameCapacity::createGetRewards("Test/back.png", "", "", "", 120, 0, 0, 0));
    EXPECT_NE(shown(*rewards.lock(), "120"), nullptr);
    tapPicture(rewards, "GamePlayBox/Sure01.png");
    EXPECT_TRUE(rewards.expired());
    for (const char* button : {"LoginInterface/w_okButton.png", "LoginInterface/w_cancelUp.png"}) {
        // Either button closes the popup, so each gets a new one.
        const auto bug = show(GameCapacity::createBug("Test/back.png", "", "", 0, 0));
        tapPicture(bug, button);
        EXPECT_TRUE(bug.expired()) << button;
    }
    const auto message = show(GameCapacity::createPlayerMessage("Test/back.png", "", "小书童", "42", ""));
    tapPicture(message, "GamePlayBox/Sure01.png");
    EXPECT_TRUE(message.expired());

    const auto error = show(GameCapacity::createNetworkErrorFrame("您的网络异常!"));
    tapText("退出游戏");
    EXPECT_TRUE(error.expired());
    EXPECT_THAT(routeLog(), IsEmpty()) << "the older network box only closes";

    // The stand-alone OK button hears a touch before anything else, and only on itself.
    int* taps = screenButton({540, 960 - 350});
    const auto ok = show(GameCapacity::createTipFrame("旧的"));
    ok.lock()->OKButton();
    tap({100, 100});
    EXPECT_FALSE(ok.expired());
    tap({540, 960 - 350});
    EXPECT_TRUE(ok.expired());
    EXPECT_EQ(*taps, 0);
}

TEST_F(Popups, ASizedFrameHasATitlePlateOnlyWithATitle) {
    const auto untitled = show(GameCapacity::createFrame("", {900, 1200}));
    // The search starts at this popup, so plates of other frames in the same scene do not count.
    EXPECT_EQ(shownPicture(*untitled.lock(), "PublicUI/publicTitle.png"), nullptr);
    const auto titled = show(GameCapacity::createFrame("赛", {900, 1200}));
    const Node* plate = shownPicture(*titled.lock(), "PublicUI/publicTitle.png");
    ASSERT_NE(plate, nullptr);
    // The title has to be a child of the plate, not merely drawn somewhere in the frame.
    EXPECT_EQ(shown(*titled.lock(), "赛")->parent(), plate);
    EXPECT_NE(shownPicture(*show(GameCapacity::createBigFrame("")).lock(), "PublicUI/publicTitle.png"), nullptr)
        << "the big frame shows its plate even without a title";
}

} // namespace
} // namespace mirvo::test
