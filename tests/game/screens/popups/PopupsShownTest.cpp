/*
 * Opens the popups on a rendered screen, takes a named picture of them and closes them as a player
 * would, by button text or the back key. The checks ask what is showing afterwards, and in a few
 * places what the store received. Values a popup is built from, such as the chest's result or the
 * awards, are put into the store before it is created. One test also measures the contrast of the
 * text against its panel.
 */
#include "engine/KeyInput.h"
#include "engine/Label.h"
#include "game/kit/ErrorCode.h"
#include "game/kit/GetAward.h"
#include "game/model/DataManagement.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/popups/GameCapacity.h"

#include <cmath>

namespace mirvo::test {
namespace {

class PopupsShown : public ShownOnScreen {
protected:
    void open(const Handle<GameCapacity>& popup, int z = 10) {
        // Returns from this helper alone if the popup is null; the test that called it goes on.
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup, z);
        step(0.2);
    }
};

TEST_F(PopupsShown, TheMessageBoxIsReadAndClosed) {
    open(GameCapacity::createTipFrame("您的钻石不足，完成每日任务可以领到更多钻石哦！"));
    shot("tip");
    tap("确  定");
    EXPECT_FALSE(showing("确  定"));
}

TEST_F(PopupsShown, TheNetworkErrorOffersBothWaysOut) {
    open(GameCapacity::createNetworkErrorTipFrame("您的网络异常!"));
    shot("network-error");
    tap("重  连");
    EXPECT_FALSE(showing("您的网络异常!"));
    EXPECT_EQ(DataManagement::getInstance()->_isLoginAgain, 1);
}

TEST_F(PopupsShown, TheNetworkLostBoxOfTheAnswerScene) {
    open(GameCapacity::createTip("", "您的网络出了问题，请重连！", ""));
    shot("network-lost");
    // Its text stands out from the panel's indigo (#26377f) as body text must: a contrast of 4.5 at least.
    const auto luminance = [](Color3B colour) {
        // The sRGB curve of the WCAG contrast formula: a straight line for very dark channels, a
        // power of 2.4 above. The weights that follow add up to 1, so white has a luminance of 1.
        const auto linear = [](std::uint8_t channel) {
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
    };
    const Label* text = nullptr;
    screen->walkInDrawingOrder([&text](Node& node) {
        if (node.shownText() == "您的网络出了问题，请重连！") {
            text = dynamic_cast<const Label*>(&node);
        }
    });
    ASSERT_NE(text, nullptr);
    // The lighter colour belongs on top, so this holds for light text on a dark panel. The panel's
    // luminance comes to about 0.047, so the text needs about 4.5 * 0.097 - 0.05 = 0.385; white
    // would reach a contrast of nearly 11.
    EXPECT_GE((luminance(text->color()) + 0.05) / (luminance({0x26, 0x37, 0x7f}) + 0.05), 4.5);
    tap("确 定");
    EXPECT_FALSE(showing("您的网络出了问题，请重连！"));
}

TEST_F(PopupsShown, AnAchievementIsAnnounced) {
    open(GameCapacity::createNewAchieve(19), 100);
    shot("achievement");
    EXPECT_TRUE(showing("五连杀"));
    tap("确 定");
    EXPECT_FALSE(showing("达成成就"));
}

TEST_F(PopupsShown, EscapeClosesAPopupWhoseOnlyButtonClosesIt) {
    open(GameCapacity::createNewAchieve(19), 100);
    // The result tells whether something answered the key, so a popup that ignores it stops the
    // test here.
    ASSERT_TRUE(keys::pressButton(ButtonRole::Back));
    step(0.1);
    EXPECT_FALSE(showing("达成成就"));
    // Filled before GetAward is created, so the award is there for the popup to announce.
    DataManagement::getInstance()->m_mapAward = {{AWARD_GOLD, 200}};
    auto award = GetAward::create();
    ASSERT_NE(award, nullptr);
    screen->addChild(award, 10);
    step(0.2);
    ASSERT_TRUE(showing("恭喜您获得"));
    ASSERT_TRUE(keys::pressButton(ButtonRole::Back));
    step(0.1);
    EXPECT_FALSE(showing("恭喜您获得"));
}

TEST_F(PopupsShown, NotEnoughStaminaAndWisdomGained) {
    open(GameCapacity::createUnhaveTiliFrame("体力不足！是否前往商城购买？", {0, 0}));
    shot("no-stamina");
    tap("取消");
    EXPECT_FALSE(showing("体力不足！是否前往商城购买？"));
    open(GameCapacity::createWisidomFrame(13));
    shot("wisdom");
    tap("确定");
    EXPECT_FALSE(showing("+13"));
}

TEST_F(PopupsShown, ATreasureBoxIsOpenedByATap) {
    DataManagement& store = *DataManagement::getInstance();
    store._chestResult = 1;
    store._chestType = 5;
    store._chestNum = 2;
    open(GameCapacity::createDropGift(), 100);
    shot("chest");
    driver().tap(Vec2{540, 0.35f * 1920});
    step(0.5);
    shot("chest-opened");
    // 2.5 seconds after the tap the reward's flight is over: kind 5 has credited two of item 10008
    // and the card showing "2" is gone.
    step(2);
    EXPECT_EQ(store.m_mapItemNum[10008], 2);
    EXPECT_FALSE(showing("2"));
}

TEST_F(PopupsShown, TheFramesBehindPages) {
    // The array holds all four frames from the start, but one at a time is in the scene: each is
    // removed after its picture, so no frame appears behind the next.
    const std::pair<Handle<GameCapacity>, const char*> frames[] = {
        {GameCapacity::createBigFrame("好     友"), "frame-big"},
        {GameCapacity::createMidFrame(), "frame-mid"},
        {GameCapacity::createSmallFrame(), "frame-small"},
        {GameCapacity::createFrame("全民竞技", {980, 1300}), "frame-sized"},
    };
    for (const auto& [frame, name] : frames) {
        open(frame, 1);
        shot(name);
        frame->removeFromParent();
    }
}

} // namespace
} // namespace mirvo::test
