// The main menu: what a build leaves behind, the once-a-run announcements, the strip that folds, the red dots,
// and where each button leads.

#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/menu/MainMenuScene.h"
#include "game/screens/menu/MenuFixture.h"
#include "game/screens/menu/newAnnouncementLayer.h"
#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

class MainMenu : public MenuTest {
protected:
    MainMenuScene& openMenu() {
        auto menu = MainMenuScene::create();
        scene->addChild(menu);
        run(0.05);
        return *menu;
    }
    template <class Child>
    int childrenOf(const Node& node) const {
        return static_cast<int>(std::count_if(node.children().begin(), node.children().end(), [](const auto& child) {
            return dynamic_cast<Child*>(child.get()) != nullptr;
        }));
    }
};

TEST_F(MainMenu, TheFirstMenuOfARunOpensTheAnnouncementsAndLaterOnesDoNot) {
    DataManagement::setXmlString(keys::kInputPasswordOne, "typed");
    DataManagement::setXmlBool(keys::kHaveGongGao, false);
    MainMenuScene& first = openMenu();
    EXPECT_EQ(childrenOf<newAnnouncementLayer>(first), 1);
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kHaveGongGao, false));
    // What was typed into the login forms goes, and the device counts as one that reached the menu.
    EXPECT_EQ(DataManagement::getXmlString(keys::kInputPasswordOne), "");
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kIsLogin, false));
    // From the first menu on, a challenge by mail may be offered and the first refusal is shown.
    EXPECT_TRUE(store().IsShowPKmessageKuang);
    EXPECT_FALSE(store().IsFirstRefuse);
    EXPECT_FALSE(store().IsFirstReadPkMail);

    EXPECT_EQ(childrenOf<newAnnouncementLayer>(openMenu()), 0);
}

TEST_F(MainMenu, TheGrowthRoadTutorialPointsAtItsButtonAndKeepsTheAnnouncementsForLater) {
    DataManagement::setXmlBool(keys::kHaveGongGao, false);
    store().SetIsPVENewbieGuide(true);
    MainMenuScene& menu = openMenu();
    EXPECT_EQ(childrenOf<newAnnouncementLayer>(menu), 0);
    EXPECT_EQ(childrenOf<NewbieGuide>(menu), 1);
    EXPECT_FALSE(Settings::getInstance()->getBool(keys::kHaveGongGao, true));
}

TEST_F(MainMenu, TheStripFoldsIntoTheCornerAndANewMenuStartsAsItWasLeft) {
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    MainMenuScene& menu = openMenu();
    ASSERT_FALSE(menu.isFolded());
    tapPicture("MainMenuScene/shousuoPic1.png");
    // The menu takes no taps while the strip moves.
    EXPECT_NE(menu.childByTag(MainMenuScene::kToggleBlockerTag), nullptr);
    run(0.4);
    EXPECT_TRUE(menu.isFolded());
    EXPECT_EQ(menu.childByTag(MainMenuScene::kToggleBlockerTag), nullptr);
    EXPECT_FALSE(menu.rowButton(0)->isVisible());
    EXPECT_FALSE(menu.columnButton(6)->isVisible());
    EXPECT_FALSE(store()._isMenuUnfolded);

    MainMenuScene& next = openMenu();
    run(0.05);
    EXPECT_TRUE(next.isFolded());
    EXPECT_FALSE(next.rowButton(4)->isVisible());
    menu.removeFromParent();
    run(0.05);
    tapPicture("MainMenuScene/shousuoPic1.png");
    run(0.4);
    EXPECT_FALSE(next.isFolded());
    EXPECT_TRUE(next.rowButton(4)->isVisible());
    EXPECT_TRUE(store()._isMenuUnfolded);
}

TEST_F(MainMenu, TheRedDotsFollowTheTextTheirNotificationsCarry) {
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    MainMenuScene& menu = openMenu();
    EXPECT_FALSE(menu.mailDot()->isVisible());
    store()._isNewMail = true;
    store()._isNewTaskGet = true;
    NotificationCentre::getInstance()->post(kNotificationMailIsNew, Value("something else"));
    EXPECT_FALSE(menu.mailDot()->isVisible());
    NotificationCentre::getInstance()->post(kNotificationMailIsNew, Value(kNotificationMailIsNew));
    EXPECT_TRUE(menu.mailDot()->isVisible());
    EXPECT_FALSE(menu.taskDot()->isVisible());
    NotificationCentre::getInstance()->post(kNotificationUpdateTaskIsNew, Value(kNotificationUpdateTaskIsNew));
    EXPECT_TRUE(menu.taskDot()->isVisible());
}

TEST_F(MainMenu, EachButtonOpensItsScreenAndOneThatCannotBeBuiltLeavesNothingOpen) {
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    MainMenuScene& menu = openMenu();

    // Settings is a page over the menu, above its buttons.
    tapPicture("MainMenuScene/shubutton3.png");
    EXPECT_EQ(store()._menuTag, MainMenuScene::kSettings);
    ASSERT_EQ(routedOnScene().size(), 0u);
    ASSERT_EQ(childrenOf<RoutedLayer>(menu), 1);
    EXPECT_EQ(menu.children().back()->localZ(), MainMenuScene::kPanelZ);
    menu.children().back()->removeFromParent();
    run(0.05);

    // The friends, for a duel with one of them.
    store()._matchKind = 1;
    tapPicture("MainMenuScene/hengbutton3.png");
    EXPECT_EQ(store()._matchKind, 0);
    EXPECT_EQ(store()._menuTag, MainMenuScene::kFriends);
    ASSERT_EQ(childrenOf<RoutedLayer>(menu), 1);
    menu.children().back()->removeFromParent();
    run(0.05);

    // The mail box could not be built: no entry stays open, and the menu takes taps again.
    const std::size_t shownBefore = menu.children().size();
    tapPicture("MainMenuScene/hengbutton4.png");
    EXPECT_EQ(store()._menuTag, MainMenuScene::kNoEntry);
    EXPECT_EQ(menu.children().size(), shownBefore);

    // The announcements open on request, whatever the run has shown.
    tapPicture("MainMenuScene/mms_gonggao.png");
    EXPECT_EQ(childrenOf<newAnnouncementLayer>(menu), 1);
    tapText(newAnnouncementLayer::kGotItCaption);

    // The duel topics replace the menu, for a random match.
    tapText("万人PK");
    EXPECT_EQ(store()._matchKind, 1);
    EXPECT_NE(director().runningScene(), scene.get());
    EXPECT_EQ(menuRoutes.log, (std::vector<std::string>{"settings", "friends", "topics"}));
}

} // namespace
} // namespace mirvo::test
