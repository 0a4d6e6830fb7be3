/*
 * Builds the main menu and runs its folding strips of buttons, its red dots and its two tutorial
 * steps. AddNewButtonUI makes the buttons, dots and home places that the achievements step, the
 * toggle and the notifications rely on, so init calls it before the title is set up. Taps go to
 * AnthoreMenuBack, which reads the button's tag; the fold button instead starts addshensuoxiaoguo,
 * and DeatelDiban finishes that toggle once the buttons have moved. Whether the strips are
 * unfolded is kept in the data store, so a new menu can open the way the last one was left.
 */
#include "game/screens/menu/MainMenuScene.h"

#include "engine/Actions.h"
#include "engine/Easing.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Settings.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/menu/newAnnouncementLayer.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/MainMenu_bg.png";
constexpr char kLogo[] = "MainMenuScene/mms_logo.png";
constexpr char kHeaderBoard[] = "MainMenuScene/MainMenuScenediban.png";
constexpr char kNameBoard[] = "MainMenuScene/MainMenuSceneshowmessage.png";
constexpr char kPortraitFrame[] = "MainMenuScene/mainmenuscenetouxiangkuang.png";
constexpr char kAnnouncementButton[] = "MainMenuScene/mms_gonggao.png";
constexpr char kModeButton[] = "PublicUI/biaoti.png";
constexpr char kFoldButton[] = "MainMenuScene/shousuoPic1.png";
constexpr char kFoldRing[] = "MainMenuScene/shousuoPic2.png";
constexpr char kFoldInnerRing[] = "MainMenuScene/shousuoPic3.png";
constexpr char kStripBacking[] = "MainMenuScene/mms_jiugong.png";
constexpr char kRedDot[] = "PublicUI/hongd.png";
constexpr int kMenuZ = 5;
// One above the menu's 5, so that the blocker lies over the buttons while they move, and well
// below the tutorial's 100.
constexpr int kToggleBlockerZ = 6;
constexpr int kTutorialZ = 100;
constexpr Color3B kWisdomBlue{44, 157, 249};
constexpr Color3B kTitleGold{237, 179, 30};
/// The fold button turns by this much between its two states.
constexpr float kFoldTurn = 135;

/// A feature button of the strip: its caption under the picture.
struct StripButton {
    const char* caption;
};
/// The row, from the achievements at the right to the rankings at the left.
constexpr StripButton kRow[MainMenuScene::kRowCount] = {{"成就"}, {"任务"}, {"好友"}, {"邮件"}, {"排行"}};
/// The column, from the shake gift at the bottom to the activities at the top.
constexpr StripButton kColumn[MainMenuScene::kColumnCount] = {{"摇一摇"}, {"个人"}, {"设置"}, {"兑换"},
                                                              {"PK"},     {"商城"}, {"活动"}};

// A large button for a game mode; its tag decides which scene AnthoreMenuBack opens.
struct ModeButton {
    MainMenuScene::Entry tag;
    const char* caption;
    Vec2 at; ///< in multiples of the centre
};
// With the centre at (360, 640), {0.8, 1.45} is the point (288, 928). addGrowthRoadStep repeats
// the growth road's two factors for its hole and finger, so a change here has to be made there
// too.
constexpr ModeButton kModes[] = {
    {MainMenuScene::kGrowthRoad, "成长之路", {0.8f, 1.45f}},
    {MainMenuScene::kDuel, "万人PK", {1.2f, 0.95f}},
    {MainMenuScene::kCompetition, "全民竞技", {0.65f, 0.41f}},
};

// Steps leftwards by 0.29 of the centre's x: button 0 stands at 1.347 times it and button 4 at
// 0.187.
Vec2 rowHome(int i) {
    const Vec2 c = VisibleRect::center();
    return {c.x * (1.347f - 0.29f * static_cast<float>(i)), 0.135f * c.y};
}

// Steps upwards by 0.19 of the centre's y: button 0 stands at 0.38 times it and button 6 at 1.52.
Vec2 columnHome(int i) {
    const Vec2 c = VisibleRect::center();
    return {1.76f * c.x, c.y * (0.38f + 0.19f * static_cast<float>(i))};
}

// The point where the buttons gather when they fold, almost the place of the fold button, which
// stands at 1.746 and 0.135 of the centre.
Vec2 foldPoint() {
    const Vec2 c = VisibleRect::center();
    return {1.75f * c.x, 0.15f * c.y};
}

/// A strip button: the picture alone, pressed at 0.9, and its caption below it.
Handle<MenuItemSprite> stripButton(Menu& menu, const std::string& picture, const char* caption, float captionY,
                                   Vec2 position, int tag, MenuItem::Callback callback) {
    auto item =
        MenuItemSprite::create(menuSprite2(picture, "", 1.0f), menuSprite2(picture, "", 0.9f), std::move(callback));
    item->setPosition(position);
    menu.addItem(item, 0, tag);
    const Size size = item->contentSize();
    // The caption is a child of the button, so it travels with it. A negative captionY puts it
    // below the picture: -0.2 on a picture 100 high is 20 under the lower edge.
    addLabel(*item, caption, 30, {size.width / 2, captionY * size.height});
    return item;
}

/// A hidden red dot in the top-right corner of a button.
Sprite* addRedDot(Node& button, bool visible) {
    const Size size = button.contentSize();
    auto dot = addSprite(button, kRedDot, {0.9f * size.width, 0.9f * size.height}, {.slot = {.z = 1}});
    dot->setVisible(visible);
    // The button holds the dot as its child; the caller gets a plain pointer that is good only as
    // long as the dot exists.
    return dot.get();
}

} // namespace

MainMenuScene::MainMenuScene() {
    DataManagement::getInstance()->_menuTag = kNoEntry;
    // Both dots follow the text that each notification carries, which is its own name.
    for (const char* name : {kNotificationUpdateTaskIsNew, kNotificationMailIsNew}) {
        // Observing starts before init has made the dots, and MessageCallBack uses their pointers
        // without a check, so these notifications have to come after AddNewButtonUI has run.
        observe(name, [this](const Value& object) { MessageCallBack(object.asString()); });
    }
}

MainMenuScene::~MainMenuScene() = default;

Handle<Scene> MainMenuScene::createScene() {
    return Scene::containing(create());
}

Handle<MainMenuScene> MainMenuScene::create() {
    auto menu = std::make_shared<MainMenuScene>();
    return menu->init() ? menu : nullptr;
}

bool MainMenuScene::init() {
    DataManagement& store = *DataManagement::getInstance();
    // What was typed into the login forms does not outlive the login.
    for (const char* key : {keys::kInputAccount, keys::kInputPasswordOne, keys::kInputPasswordTwo}) {
        DataManagement::setXmlString(key, "");
    }
    DataManagement::setXmlBool(keys::kIsLogin, true);
    const Vec2 c = VisibleRect::center();
    _background = addSprite(*this, kBackground, c, {.scale = kBackdropScale}).get();
    auto bar = MoneyBar::MainMenuMoneyBar();
    bar->setPosition(0, 0.87f * VisibleRect::top().y);
    addChild(bar, 1);

    // From the first menu on, challenges by mail may be offered, and the first refusal is shown like any other.
    store.IsFirstRefuse = false;
    store.IsFirstReadPkMail = false;
    store.IsShowPKmessageKuang = true;
    store._isMainMenuFirst = false;

    // A player in the growth-road tutorial gets its overlay in place of the announcement board.
    // The board's flag is not touched on that path, so the board can still come up at a later
    // menu.
    if (store.getIsPVENewbieGuide()) {
        addGrowthRoadStep();
    } else {
        AddQianDaoAndAnnouncementLayer();
    }
    // Has to run before initAchieveName, whose tutorial step reads _rowHome.
    AddNewButtonUI();
    addNicknameLabel();
    const PlayerZoneInfo& own = store._userData._PlayerZoneInfo;
    addLabelnameTTFmen(*this, "智慧值：", std::to_string(own._wisdom), "",
                       {0.44f * c.x, 0.9478f * VisibleRect::top().y}, 30, kWisdomBlue);
    initAchieveName();

    MusicManager::getInstance()->playMusic(Music::Outside);
    store.setBackgroundMusic(true, false);
    // Tells this menu's task dot whether a task waits to be claimed.
    store.IsNewTaskGet();
    return true;
}

// The colour is the one that holds at the time of the call, so update calls this again once VIP is
// on. The tag is how update finds the old label to remove it.
void MainMenuScene::addNicknameLabel() {
    const Vec2 c = VisibleRect::center();
    auto label = addLabel(*this, DataManagement::getInstance()->_userData._PlayerZoneInfo._nickname, 30,
                          {0.44f * c.x, 0.9678f * VisibleRect::top().y},
                          {.colour = ThouthIsVipGetPlayerNamecoler(), .anchor = {0, 1}, .slot = {.z = 3}});
    label->setTag(kNicknameTag);
}

// Adds the three texts as one label with its top-left corner at the position: "智慧值：", "120" and ""
// read 智慧值：120. When the first text is empty nothing is added, whatever the other two hold.
void MainMenuScene::addLabelnameTTFmen(Node& parent, const std::string& a, const std::string& b, const std::string& c,
                                       Vec2 position, float fontSize, Color3B colour) {
    if (a.empty()) {
        return;
    }
    addLabel(parent, a + b + c, fontSize, position, {.colour = colour, .anchor = {0, 1}, .slot = {.z = 2}});
}

void MainMenuScene::AddNewButtonUI() {
    const Vec2 c = VisibleRect::center();
    const float rx = VisibleRect::right().x;
    const float ty = VisibleRect::top().y;
    // Shared by the buttons below except the fold button. They are told apart by tag alone, so a
    // button added with this handler needs a tag that AnthoreMenuBack has a case for.
    auto tapped = [this](MenuItem& item) { AnthoreMenuBack(item); };

    addSprite(*this, kLogo, {1.75f * c.x, 1.9f * c.y}, {.slot = {.z = 3}});
    addSprite(*this, kHeaderBoard, {c.x, 1.9f * c.y});
    addSprite(*this, kNameBoard, {0.68f * c.x, 1.88f * c.y}, {.slot = {.z = 2}});
    addSprite(*this, kPortraitFrame, {0.236f * c.x, 1.89f * c.y}, {.scale = 0.95f, .slot = {.z = 3}});

    auto menu = addMenu(*this, {.z = kMenuZ});
    _menu = menu.get();
    // With VIP already on, the nickname gets its final colour in init and there is nothing to wait
    // for; otherwise update checks until it is on.
    if (VIPIsKaiTong()) {
        _isVipShown = true;
    } else {
        scheduleUpdate();
    }

    addButton(*menu, TongguoFacPicGetString(false), "", {0.235f * c.x, 1.89f * c.y}, tapped,
              {.scale = 0.8f, .slot = {.z = 2, .tag = kPortrait}});
    // Low enough to leave the scrolling notices' strip under the currency bar clear.
    addButton(*menu, kAnnouncementButton, "", {0.1064f * rx, 0.765f * ty}, tapped,
              {.slot = {.z = 2, .tag = kAnnouncements}});
    addLabel(*this, "公告", 30, {0.1004f * rx, 0.705f * ty});
    for (const auto& mode : kModes) {
        addButton(*menu, kModeButton, mode.caption, {mode.at.x * c.x, mode.at.y * c.y}, tapped,
                  {.fontSize = 65, .pressedFontSize = 58, .slot = {.z = 2, .tag = mode.tag}});
    }

    auto fold = addButton(*menu, kFoldButton, "", {1.746f * c.x, 0.135f * c.y}, [this](MenuItem&) { ButtonCallBack(); },
                          {.slot = {.z = 3}});
    // The angle of the unfolded state. Folding turns the button by -135 to -180, and unfolding
    // turns it by 135 back to -45.
    fold->setRotation(-45);
    _foldButton = fold.get();
    addSprite(*this, kFoldRing, fold->position(), {.slot = {.z = 3, .tag = kRingTag}});
    addSprite(*this, kFoldInnerRing, fold->position(), {.slot = {.z = 3, .tag = kInnerRingTag}});

    // The tags are kAchievements + i here and kShake + i below, so the entries of each strip need
    // consecutive values in the order of kRow and kColumn. Pictures count from 1: i = 0 takes
    // hengbutton1.png. The home places are kept because unfolding brings the buttons back to them.
    for (int i = 0; i < kRowCount; ++i) {
        _rowHome[i] = rowHome(i);
        _rowButtons[i] = stripButton(*menu, fmt::format("MainMenuScene/hengbutton{}.png", i + 1), kRow[i].caption,
                                     -0.2f, _rowHome[i], kAchievements + i, tapped)
                             .get();
    }
    for (int i = 0; i < kColumnCount; ++i) {
        _columnHome[i] = columnHome(i);
        _columnButtons[i] = stripButton(*menu, fmt::format("MainMenuScene/shubutton{}.png", i + 1), kColumn[i].caption,
                                        -0.14f, _columnHome[i], kShake + i, tapped)
                                .get();
    }

    DataManagement& store = *DataManagement::getInstance();
    // The challenge dot shows the duel mails waiting when the menu is built.
    const bool duelMails = !store.PKMailVec.empty() || !store.PKRefuseMailVec.empty() || !store.PKResultMailVec.empty();
    if (duelMails) {
        // The difference of two tags is the index in the strip: the challenges are the fifth entry
        // of kColumn, index 4.
        addRedDot(*_columnButtons[kChallenges - kShake], true);
    }
    // Both dots start hidden, and MessageCallBack then sets them from the store's flags.
    _taskDot = addRedDot(*_rowButtons[kTasks - kAchievements], false);
    _mailDot = addRedDot(*_rowButtons[kMail - kAchievements], false);

    _rowBack = addPanel(*this, {1.96f * c.x, 0.23f * c.y}, {1.02f * c.x, 0.13f * c.y}, kStripBacking,
                        {.z = 2, .tag = kRowBackTag})
                   .get();
    // The panel is made lying down and turned upright afterwards, so its first measure becomes the
    // height. With the centre at (360, 640) it is 878.4 by 128, and after the turn 128 wide and
    // 878.4 high.
    _columnBack = addPanel(*this, {2.44f * c.x, 0.2f * c.y}, {1.77f * c.x, 0.931f * c.y}, kStripBacking,
                           {.z = 2, .tag = kColumnBackTag})
                      .get();
    _columnBack->setRotation(90);

    // The buttons were just built at their home places, so a menu that was left folded is folded
    // now, with no time for the movement.
    if (!store._isMenuUnfolded) {
        addshensuoxiaoguo(false);
        // Without animation the toggle does not hide the backings, and DeatelDiban returns early
        // when folding, so they are hidden here.
        _rowBack->setVisible(false);
        _columnBack->setVisible(false);
    }
}

void MainMenuScene::initAchieveName() {
    DataManagement& store = *DataManagement::getInstance();
    _titleLabel = addLabel(*this, getAchieveStr(static_cast<int>(store._userData._PlayerZoneInfo._title)), 30,
                           {0.22f * VisibleRect::right().x, 0.9278f * VisibleRect::top().y},
                           {.colour = kTitleGold, .anchor = {0, 1}, .slot = {.z = 2}})
                      .get();
    // On a folded menu the achievements button is out of sight, so the step waits until
    // DeatelDiban runs after an unfolding.
    if (store._newAchieveId == 1 && store._isMenuUnfolded) {
        addAchievementsStep();
    }
}

// Works from the button's fixed factors and not from the button itself, which is why init can call
// it before AddNewButtonUI.
void MainMenuScene::addGrowthRoadStep() {
    const Vec2 c = VisibleRect::center();
    auto guide = NewbieGuide::create({1.2f * c.x, 1.3f * c.y});
    addChild(guide, kTutorialZ);
    // The hole is the growth road's button, 370 by 120 around it.
    guide->MengBan(true, {0.8f * c.x - 185, 1.45f * c.y - 60}, {370, 120});
    guide->CreateShouAni({0.8f * c.x, 1.45f * c.y});
    guide->AddjuqingByID(ST_MENU_GROWTH_ROAD);
    // While the story is told the finger is hidden and the mask dark; the story's ending shows the
    // finger again, which clears the mask.
    guide->SetShouzhiVisible(false);
}

// Needs _rowHome filled and the row unfolded, since the hole and the finger are set on the home
// place of the first row button.
void MainMenuScene::addAchievementsStep() {
    const Vec2 c = VisibleRect::center();
    auto guide = NewbieGuide::create({1.2f * c.x, 1.3f * c.y});
    addChild(guide, kTutorialZ);
    const Vec2 home = _rowHome[0];
    // Half of 145 by 165 is taken off to centre the hole on the button: a home at (484.92, 86.4)
    // gives a lower-left corner at (412.42, 3.9). The mask starts invisible, but hiding the finger
    // below darkens it.
    guide->MengBan(false, home - Vec2{72.5f, 82.5f}, {145, 165});
    guide->CreateShouAni(home);
    guide->AddjuqingByID(ST_MENU_ACHIEVEMENTS);
    guide->SetShouzhiVisible(false);
}

// Puts the announcement board up by itself when its flag is not yet set. The flag is set before
// the board is built, so a board that could not be created is not tried again on its account.
void MainMenuScene::AddQianDaoAndAnnouncementLayer() {
    if (Settings::getInstance()->getBool(keys::kHaveGongGao, false)) {
        return;
    }
    DataManagement::setXmlBool(keys::kHaveGongGao, true);
    if (auto board = newAnnouncementLayer::create()) {
        addChild(board, kAnnouncementZ);
    }
}

// The notification only says which flag to look at; whether the dot shows comes from the store.
// Other names are ignored.
void MainMenuScene::MessageCallBack(const std::string& name) {
    const DataManagement& store = *DataManagement::getInstance();
    if (name == kNotificationUpdateTaskIsNew) {
        _taskDot->setVisible(store._isNewTaskGet);
    } else if (name == kNotificationMailIsNew) {
        _mailDot->setVisible(store._isNewMail);
    }
}

// Waits for VIP to come on while the menu is open, then swaps the nickname label for one in the
// new colour and stops the updates, so the swap happens once.
void MainMenuScene::update(float) {
    if (VIPIsKaiTong() && !_isVipShown) {
        _isVipShown = true;
        unscheduleUpdate();
        removeChildByTag(kNicknameTag);
        addNicknameLabel();
    }
}

void MainMenuScene::ButtonCallBack() {
    MusicManager::getInstance()->playEffect(Sound::Rotation);
    addshensuoxiaoguo(true);
}

// Starts a toggle to the opposite of _isFolded. The buttons, the rings and the delay before
// DeatelDiban share one duration, which is 0 when the menu is only being put into its stored
// state.
void MainMenuScene::addshensuoxiaoguo(bool animated) {
    // Lies over the menu for the length of the toggle; DeatelDiban removes it by its tag.
    addChild(BlockLayer::create(), kToggleBlockerZ, kToggleBlockerTag);
    const float duration = animated ? kToggleSeconds : 0;
    if (animated) {
        _columnBack->setVisible(false);
        _rowBack->setVisible(false);
    }
    // The direction is fixed here and passed on by value, because the arriving buttons change
    // _isFolded at about the time DeatelDiban runs.
    const bool folding = !_isFolded;
    runAction(sequence(delayTime(duration), callFunc([this, folding] { DeatelDiban(folding); })));
    // Stays disabled until a button has arrived. The fold button turns by a relative angle, so a
    // second toggle begun halfway would leave it at a wrong one.
    _foldButton->setEnabled(false);

    DataManagement& store = *DataManagement::getInstance();
    Node* ring = childByTag(kRingTag).get();
    Node* innerRing = childByTag(kInnerRingTag).get();
    if (folding) {
        for (MenuItem* button : _rowButtons) {
            ActionMoveTo(*button, duration);
        }
        for (MenuItem* button : _columnButtons) {
            ActionMoveTo(*button, duration);
        }
        store._isMenuUnfolded = false;
        ring->runAction(rotateTo(duration, 180));
        innerRing->runAction(rotateTo(duration, -180));
        _foldButton->runAction(rotateBy(duration, -kFoldTurn));
    } else {
        for (int i = 0; i < kRowCount; ++i) {
            // The last folding ended by hiding the buttons, so they have to be visible again
            // before they move out.
            _rowButtons[i]->setVisible(true);
            ActionMovtoBack(*_rowButtons[i], _rowHome[i], duration);
        }
        for (int i = 0; i < kColumnCount; ++i) {
            _columnButtons[i]->setVisible(true);
            ActionMovtoBack(*_columnButtons[i], _columnHome[i], duration);
        }
        store._isMenuUnfolded = true;
        ring->runAction(rotateTo(duration, -360));
        innerRing->runAction(rotateTo(duration, 360));
        _foldButton->runAction(rotateBy(duration, kFoldTurn));
    }
}

// Sends a button to the fold point, dropping whatever action it was still running, which could
// otherwise pull it elsewhere. It stays visible on the way; DeatelDiban hides it at the end.
void MainMenuScene::ActionMoveTo(MenuItem& button, float duration) {
    button.stopAllActions();
    button.runAction(sequence(easeSineIn(moveTo(duration, foldPoint())), callFunc([this] { moveTOcall(); })));
}

void MainMenuScene::ActionMovtoBack(MenuItem& button, Vec2 home, float duration) {
    button.runAction(sequence(easeSineIn(moveTo(duration, home)), callFunc([this] { moveToCallBaack(); })));
}

// Called by each button that arrives. The first call already changes the state and frees the fold
// button, and the later ones set the same values again.
void MainMenuScene::moveTOcall() {
    _isFolded = true;
    _foldButton->setEnabled(true);
}

void MainMenuScene::moveToCallBaack() {
    _isFolded = false;
    _foldButton->setEnabled(true);
}

// The end of a toggle, run after its duration. Folding hides the gathered buttons and leaves the
// backings hidden; unfolding brings the backings back, now that the buttons stand at their places.
void MainMenuScene::DeatelDiban(bool folded) {
    removeChildByTag(kToggleBlockerTag);
    if (folded) {
        for (MenuItem* button : _rowButtons) {
            button->setVisible(false);
        }
        for (MenuItem* button : _columnButtons) {
            button->setVisible(false);
        }
        return;
    }
    // The step that initAchieveName left out on a folded menu can start now, because the
    // achievements button is back at its home place.
    if (DataManagement::getInstance()->_newAchieveId == 1) {
        addAchievementsStep();
    }
    _rowBack->setVisible(true);
    _columnBack->setVisible(true);
}

} // namespace mirvo
