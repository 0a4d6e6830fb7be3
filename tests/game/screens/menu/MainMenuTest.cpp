// The main menu: what a build leaves behind, the once-a-run announcements, the strip that folds, the red dots,
// and where each button leads.

#include "BuildPaths.h"
#include "engine/KeyInput.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/menu/MainMenuScene.h"
#include "game/screens/menu/MenuFixture.h"
#include "game/screens/menu/newAnnouncementLayer.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

/// Whether two rectangles share more than an edge.
bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_F(MainMenu, TheScrollingNoticeRunsBelowTheTopHudAndUnderAPopupsShade) {
    // Every picture at the size the catalogues bake it, so that the boxes are those the player sees.
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/assets/art")) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream catalogue(entry.path());
        for (std::string line; std::getline(catalogue, line);) {
            std::stringstream cells(line);
            std::string path;
            std::string size;
            if (line.empty() || line[0] == '#' || !std::getline(cells, path, '|') || !std::getline(cells, size, '|')) {
                continue;
            }
            path = path.substr(0, path.find_last_not_of(' ') + 1);
            int width = 0;
            int height = 0;
            if (path.find(':') == std::string::npos && std::sscanf(size.c_str(), " %dx%d", &width, &height) == 2) {
                platform.addPicture(path, width, height);
            }
        }
    }
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    MainMenuScene& menu = openMenu();
    NetWorkManager& session = *NetWorkManager::getInstance();
    session.noticeText = "全民竞技即将开始，快来报名参加吧！";
    session.GongGaoCallBack();
    const auto strip = scene->childByTag(110);
    const auto text = scene->childByTag(120);
    ASSERT_TRUE(strip && text);
    const Rect band = strip->sceneBoundingBox();
    EXPECT_FLOAT_EQ(band.size.height, 67.5f);
    EXPECT_GT(band.minY(), 1400) << "along the top of the menu";

    // Nothing of the menu's own but its backdrop lies under the strip: not the currency bar, the header, the
    // announcements' button or the feature column.
    std::vector<Node*> kept{strip.get(), text.get()};
    menu.walkInDrawingOrder([&](Node& node) {
        if (!node.isShown() || (node.shownPicture().empty() && node.shownText().empty()) ||
            node.shownPicture() == "Background/MainMenu_bg.png") {
            return;
        }
        EXPECT_FALSE(overlap(band, node.sceneBoundingBox()))
            << node.className() << " " << node.shownPicture() << node.shownText();
    });

    // A popup over the menu and one on the scene: the strip is drawn after the menu and before the first shade.
    menu.addChild(GameCapacity::createTipFrame("菜单上的提示"), 20);
    scene->addChild(GameCapacity::createTipFrame("场景上的提示"), 20);
    run(0.05);
    std::vector<Node*> order;
    scene->walkInDrawingOrder([&order](Node& node) { order.push_back(&node); });
    const auto at = [&order](const Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    const auto firstShade = std::find_if(order.begin(), order.end(), [](Node* node) { return node->isShade(); });
    ASSERT_NE(firstShade, order.end());
    EXPECT_LT(at(strip.get()), firstShade - order.begin());
    EXPECT_LT(at(text.get()), firstShade - order.begin());
    EXPECT_GT(at(strip.get()), at(shownPicture(menu, "PublicUI/moneykuangbig.png")));
}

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

TEST_F(MainMenu, WhileTheGrowthRoadTutorialWaitsNoTapAnywhereNorKeyOpensAnythingButTheGrowthRoad) {
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    store().SetIsPVENewbieGuide(true);
    store()._isMenuUnfolded = true;
    MainMenuScene& menu = openMenu();
    // Every entry of the menu and of its currency bar says that it fired, instead of opening its screen.
    std::vector<int> fired;
    menu.walkInDrawingOrder(
        [&fired](Node& node) {
            if (auto* item = dynamic_cast<MenuItem*>(&node)) {
                item->setCallback([&fired](MenuItem& it) { fired.push_back(it.tag()); });
            }
        },
        [](Node&) {});
    const Vec2 c{540, 960};
    const Rect hole{{0.8f * c.x - 185, 1.45f * c.y - 60}, {370, 120}};
    const auto everywhereButTheHole = [&] {
        for (float y = 30; y < 1920; y += 90) {
            for (float x = 30; x < 1080; x += 90) {
                if (!hole.contains({x, y})) {
                    tap({x, y});
                }
            }
        }
    };
    const auto keys = [] {
        for (const ButtonRole role : {ButtonRole::Back, ButtonRole::Main}) {
            keys::pressButton(role);
            run(0.05);
        }
        keys::scrollFront({0, 1});
        keys::scrollAt({540, 200}, {0, 1});
        run(0.05);
    };
    const NewbieGuide* guide = store().getNewBieguidNode();
    ASSERT_NE(guide, nullptr);

    // While its story is told, and then while its finger points.
    keys();
    everywhereButTheHole();
    ASSERT_TRUE(guide->isFingerShown()) << "the taps tell the story to its end";
    keys();
    everywhereButTheHole();
    keys();
    EXPECT_EQ(fired, std::vector<int>{});
    EXPECT_EQ(director().runningScene(), scene.get());

    tap({hole.origin.x + hole.size.width / 2, hole.origin.y + hole.size.height / 2});
    EXPECT_EQ(fired, std::vector<int>{MainMenuScene::kGrowthRoad});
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
