// Every widget of the kit on screens of its own, in the real game through the driver: worked by touch, and written
// as pictures under build/showcase/ to be looked at beside the game's look.

#include "BuildPaths.h"
#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/GetAward.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/Routes.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace mirvo::test {
namespace {

/// A message box built the way the game's popups are, so that what the routes open looks like the game.
class ShowcaseRoutes : public Routes {
public:
    Handle<Node> tipFrame(const std::string& text) override { return box("tip", text); }
    Handle<Node> networkErrorFrame(const std::string& text) override { return box("network error", text); }
    Handle<Node> shopPage() override { return box("shop", "商城"); }
    // Kind 1 marks a friend in the text, so the written picture shows which kind was asked for.
    Handle<Node> playerCard(int kind, std::int64_t accountId) override {
        return box("card", "玩家 " + std::to_string(accountId) + (kind == 1 ? " (好友)" : ""));
    }
    // Returns no node, so a remark can be checked through the record alone.
    void tellStory(int storyId) override { opened.push_back("story " + std::to_string(storyId)); }

    std::vector<std::string> opened;

private:
    // Notes the request first and then builds a real popup. The caption of its button has two
    // spaces, and the tests tap it by exactly that text, while the reward popup is closed by a
    // caption without spaces.
    Handle<Node> box(const std::string& what, const std::string& text) {
        opened.push_back(what);
        auto popup = Layer::create();
        auto [frame, menu] = addModalFrame(*popup, {760, 420}, VisibleRect::center());
        addLabel(*frame, text, 46, {380, 260}, {.wrapWidth = 680, .align = TextAlign::Center});
        // The callback holds a plain pointer. The popup owns the button and the button owns the
        // callback, so a handle in there would keep the popup alive for good.
        addButton(*menu, kActionButton, "确  定", {380, 90},
                  [popup = popup.get()](MenuItem&) { popup->removeFromParent(); });
        return popup;
    }
};

/// A friend list: portraits, names, wisdom and a challenge button in every row.
class FriendRows : public Layer, public TableViewDataSource {
public:
    int numberOfCells(TableView&) override { return 8; }
    Size cellSize(TableView&, int) override { return TabbedList::kRowSize; }
    // Builds a row from its index alone, so a row that is asked for again comes out the same.
    Handle<TableViewCell> cellAt(TableView& table, int index) override {
        static const char* const names[] = {"小书童", "诗词达人", "地理通", "历史迷",
                                            "成语王", "影视控",   "科学家", "体育健将"};
        auto cell = TabbedList::freshCell(table);
        auto row = addPanel(*cell, {940, 215}, {474, 117}, kPopupFrame);
        // Row 5 shows the robot. The others take stage index + 2, which gives 2 to 9 over the
        // eight rows, and the sex alternates from row to row.
        auto portrait = HeadPortraits::crateHead(index == 5 ? HeadPortraits::kRobot : index + 2, index % 2);
        // The tag is the account id that a touch on the portrait passes on to the card.
        portrait->setTag(20000 + index);
        portrait->setPosition(0.13f * 948, 107);
        row->addChild(portrait);
        addLabel(*row, names[index], 40, {0.23f * 948, 150}, kLeftStyle);
        addLabel(*row, "称谓: 初出茅庐", 30, {0.23f * 948, 105}, kLeftStyle);
        addLabel(*row, "智慧: " + std::to_string(1280 - 97 * index), 30, {0.23f * 948, 62},
                 {.colour = kYellow, .anchor = {0, 0.5f}});
        auto menu = addMenu(*row, {.z = 10});
        // The index is copied into the callback, so each button reports its own row. It also
        // refers to this layer, which therefore has to outlive its cells.
        addButton(*menu, kSecondButton, "挑战", {0.85f * 948, 107}, [this, index](MenuItem&) { challenged = index; });
        return cell;
    }
    int challenged = -1;
};

class Showcase : public ::testing::Test {
protected:
    void SetUp() override {
        // The routes are connected before a test builds a screen, so each popup that a widget asks
        // for comes from this object.
        Seam<Routes>::connect(&routed);
        std::filesystem::create_directories(folder);
        // Gives the currency bars fixed amounts to show, so the pictures can be compared from run
        // to run.
        OwnInformation& own = DataManagement::getInstance()->_userData._OwnInformation;
        own._brain = 12;
        own._diamond = 60;
        own._gold = 2400;
        own._ticket = 8;
    }
    void TearDown() override {
        // Runs after each test, so an asset that any of these screens fails to find makes that
        // test fail even if its own checks passed.
        EXPECT_THAT(driver.stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        // The routes object is a member and goes away with the fixture, so the pointer to it is
        // taken back here.
        Seam<Routes>::connect(nullptr);
    }

    /// Shows `screen` alone in a new scene.
    void show(const Handle<Node>& screen) {
        Director::getInstance()->replaceScene(Scene::containing(screen));
        // Lets the game run for a moment after the scene is replaced, before a picture is taken or
        // a tap is sent.
        driver.step(0.3);
    }
    void shot(const std::string& name) { EXPECT_TRUE(driver.shot(folder / (name + ".png"))); }
    /// A screen on the night sky.
    static Handle<Layer> skyScreen() {
        // The background lies at z -1, behind whatever a test adds to the screen later.
        auto screen = Layer::create();
        addSprite(*screen, "Background/most_bg.png", VisibleRect::center(), {.scale = 12.0f / 11, .slot = {.z = -1}});
        return screen;
    }

    drive::Driver driver;
    ShowcaseRoutes routed;
    // The showcase folder stands beside the folder of the binaries, not inside it.
    const std::filesystem::path folder = std::filesystem::path(mirvo::test::binDir()).parent_path() / "showcase";
};

TEST_F(Showcase, TheCurrencyBarsPortraitsButtonsAndTheRewardPopup) {
    auto screen = skyScreen();
    auto standard = MoneyBar::create();
    standard->setPosition(0, 0.875f * 1920);
    screen->addChild(standard, 5);
    auto larger = MoneyBar::MainMenuMoneyBar();
    larger->setPosition(0, 0.8f * 1920);
    screen->addChild(larger, 5);
    for (int stage = 1; stage <= 11; ++stage) {
        for (int sex = 0; sex < 2; ++sex) {
            auto portrait = HeadPortraits::crateHead(stage, sex);
            portrait->setScale(0.55f);
            // The columns are 90 apart, so stage 11 stands at 990. Sex 0 takes the row at 1300 and
            // sex 1 the one at 1190.
            portrait->setPosition(90 + 90.0f * static_cast<float>(stage - 1), 1300 - 110.0f * static_cast<float>(sex));
            screen->addChild(portrait);
        }
    }
    auto menu = addMenu(*screen);
    addButton(*menu, kActionButton, "确  定", {200, 300}, {});
    addButton(*menu, kSecondButton, "挑战", {540, 300}, {});
    addButton(*menu, kWideButton, "一键领取", {860, 300}, {}, {.fontSize = 50, .scale = 0.7f});
    show(screen);
    shot("bars-and-portraits");

    DataManagement& data = *DataManagement::getInstance();
    // The reward popup takes no arguments and finds its rewards in this map, so the map has to be
    // filled before create() is called.
    data.m_mapAward = {{AWARD_GOLD, 200}, {AWARD_DIAMOND, 5}, {AWARD_DUIHUAN, 1}, {AWARD_DAOSHI01, 2}};
    screen->addChild(GetAward::create(), 10);
    driver.step(0.2);
    shot("reward-list");
    EXPECT_TRUE(driver.tap("确定"));
    driver.step(0.1);
    // Assigns the whole map, so none of the four earlier rewards is left for the second popup.
    data.m_mapAward = {{AWARD_TILI, 5}, {AWARD_TILI_MAX, 1}};
    screen->addChild(GetAward::create(), 10);
    driver.step(0.2);
    shot("reward-two");
    EXPECT_TRUE(driver.tap("确定"));

    // A tap on the gold opens the shop beside the bar; a tap on the tickets tells a remark.
    driver.tap(Vec2{662, 0.875f * 1920});
    driver.step(0.1);
    EXPECT_THAT(routed.opened, ::testing::ElementsAre("shop"));
    shot("shop-from-bar");
    // The shop has to be closed before the next tap, or its popup would still lie over the bar.
    EXPECT_TRUE(driver.tap("确  定"));
    driver.tap(Vec2{907, 0.875f * 1920});
    // The record ends with the story number. Checking only its start lets any number that begins
    // with 1 pass.
    EXPECT_THAT(routed.opened.back(), ::testing::StartsWith("story 1"));
}

TEST_F(Showcase, TheTabbedListWithItsRows) {
    auto screen = std::make_shared<FriendRows>();
    // The screen is passed twice, first as the parent of the list and last as the source of its
    // rows.
    auto list = addTabbedList(*screen,
                              {.title = "好     友",
                               .tabs = {{"好友列表", "", "", {0.285f, 0.85f}}, {"好友邮件", "", "", {0.715f, 0.85f}}},
                               .tableSize = {1070, 1480},
                               .tableAt = {0.05f, 0.06f}},
                              *screen);
    show(screen);
    shot("tabbed-list");
    EXPECT_TRUE(driver.tap("好友邮件"));
    EXPECT_EQ(list->openTab(), 1);
    // The table starts at 115.2 and is 1480 high, so its top is at 1595.2. Going down 117, half a
    // row, gives 1478.2, the middle of the first row.
    const float firstRow = 0.06f * 1920 + 1480 - 117;
    // 54 is the left edge of the table, 0.05 of the width of 1080. The fractions of 948 are the
    // same ones cellAt() uses to place the button and the portrait.
    driver.tap(Vec2{54 + 0.85f * 948, firstRow});
    EXPECT_EQ(screen->challenged, 0);

    // A finger on a portrait opens the card.
    driver.tap(Vec2{54 + 0.13f * 948, firstRow});
    driver.step(0.1);
    EXPECT_THAT(routed.opened, ::testing::ElementsAre("card"));
    shot("card-from-portrait");
}

TEST_F(Showcase, TheWaitOverlayAndTheNetworkError) {
    auto screen = skyScreen();
    auto bar = MoneyBar::create();
    bar->setPosition(0, 0.875f * 1920);
    screen->addChild(bar);
    show(screen);
    // The overlay goes on the running scene and not on the screen, at its own z, so that it covers
    // the whole screen.
    Director::getInstance()->runningScene()->addChild(BlockLayer::createLoading(), BlockLayer::kOverlayZ);
    driver.step(1.7);
    shot("wait-overlay");
    // The same point on an identical bar opens the shop in the first test, so an empty record here
    // means that the overlay took the touch.
    driver.tap(Vec2{662, 0.875f * 1920});
    EXPECT_TRUE(routed.opened.empty()) << "the overlay takes the tap";
    // Together with the 1.7 seconds above this makes 5.2 seconds of waiting, by which time the
    // overlay has given up and asked for the error box.
    driver.step(3.5);
    EXPECT_THAT(routed.opened, ::testing::ElementsAre("network error"));
    shot("network-error");
    EXPECT_TRUE(driver.tap("确  定"));
    driver.step(0.1);
    // Tapping by text fails when nothing shows that text, which proves that the box is gone.
    EXPECT_FALSE(driver.tap("您的网络异常!"));
}

} // namespace
} // namespace mirvo::test
