/*
 * Builds the activities popup from one reading of the server time, the friend list and the stored
 * share count, and claims its awards from the server. init() must take those readings before it
 * makes the pages, because texts, button faces and enabled states are worked out from them while a
 * page is built. A tapped claim button is turned into an award id, which is remembered and sent;
 * the grant comes back as a notification that carries no id here, so the remembered one decides
 * which flag is stored and which button goes off. The readings are not refreshed in place: a
 * counted share replaces the whole popup with a new one.
 */
#include "game/screens/rewards/GameActivityLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/PageSwitcher.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "game/kit/Builders.h"
#include "game/kit/HostBridge.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/kit/Sharing.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace mirvo {
namespace {

constexpr char kTitle[] = "活  动";
constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kRowStrip[] = "PublicUI/activitygamehengtiao.png";
constexpr char kClaimBack[] = "PublicUI/pulic_btn3.png";
/// The claim button stands at the right end of its row and within it, clear of the reward's amount.
constexpr float kClaimX = 1.66f;
constexpr float kClaimScale = 0.85f;
constexpr char kClaimCaption[] = "GameActivitiesLayer/gameactivitylingqu.png";
constexpr char kInProgress[] = "GameActivitiesLayer/jinxingzhong.png";
constexpr char kClaimed[] = "GameActivitiesLayer/yilinqu.png";
/// A stamina window that has not opened yet today, and one that has closed.
constexpr char kNotYet[] = "GameActivitiesLayer/weikaishi.png";
constexpr char kOver[] = "GameActivitiesLayer/yijieshu.png";
constexpr char kBarFrame[] = "GameActivitiesLayer/activityjindut.png";
constexpr char kBarFill[] = "GameActivitiesLayer/activityjindutiao.png";
constexpr char kDiamonds[] = "PublicUI/diamond_1.png";
constexpr char kStamina[] = "PublicUI/tili.png";
constexpr Color3B kGreen{76, 207, 124};
constexpr Color3B kHintColour{52, 141, 190};
/// The footer's action button, in units of the visible centre: above the frame's lower ornament.
constexpr float kActionButtonY = 0.2f;
// Tips and the friends page are children of the popup and must lie above its pages (2), tabs (5)
// and money bar (6). kRebuiltZ is an order within the scene instead.
constexpr int kTipZ = 20;
constexpr int kFriendsZ = 20;
constexpr int kRebuiltZ = 15;
constexpr int kMainMenuTag = 3;
constexpr float kRebuildDelay = 1.0f;
// Added to a window's first minute, so the noon window runs from minute 720 to minute 780 of the
// day.
constexpr int kWindowMinutes = 60;

/// One award: its page, what it needs (a count, or a window's first minute), the stored flag of its claim and
/// the tip of a confirmed claim.
struct Award {
    // One-based position in kAwards, and also the id sent to the server, so it can't be renumbered
    // on this side alone.
    int id;
    int page;
    // For a window this is a minute of the day: 18 * 60 is 1080, that is 18:00.
    int needs;
    const char* flag;
    const char* tip;
};
// The rows must stay in the order of their ids, without gaps, because awardOf() finds a row by id
// - 1. Each page's awards must also stay together, as awardAt() adds the row to the page's first
// id.
constexpr Award kAwards[GameActivityLayer::kAwardCount] = {
    {1, GameActivityLayer::kSharePage, 2, keys::kMakeFriendThree, "分享次数达到2次,成功领取10钻石"},
    {2, GameActivityLayer::kSharePage, 5, keys::kMakeFriendFive, "分享次数达到5次,成功领取20钻石"},
    {3, GameActivityLayer::kSharePage, 10, keys::kMakeFriendTen, "分享次数达到10次,成功领取40钻石"},
    {4, GameActivityLayer::kSharePage, 20, keys::kMakeFriendTwenty, "分享次数达到20次,成功领取80钻石"},
    {5, GameActivityLayer::kFriendPage, 10, keys::kNowFriendTen, "好友人数达到10次,成功领取10钻石"},
    {6, GameActivityLayer::kFriendPage, 20, keys::kNowFriendTwenty, "好友人数达到20次,成功领取20钻石"},
    {7, GameActivityLayer::kFriendPage, 40, keys::kNowFriendForty, "好友人数达到40次,成功领取40钻石"},
    {8, GameActivityLayer::kFriendPage, 80, keys::kNowFriendEighty, "好友人数达到80次,成功领取80钻石"},
    {9, GameActivityLayer::kStaminaPage, 12 * 60, keys::kActivityOne, "成功领取体力10"},
    {10, GameActivityLayer::kStaminaPage, 18 * 60, keys::kActivityTwo, "成功领取体力10"},
    {11, GameActivityLayer::kStaminaPage, 21 * 60, keys::kActivityThree, "成功领取体力10"},
};
constexpr int kFirstFriendAward = 5;
constexpr int kFirstStaminaAward = 9;

// Takes an id from 1 to kAwardCount and does not check it; getMseeageChuLi() tests the pending id
// before it calls this.
const Award& awardOf(int id) {
    return kAwards[id - 1];
}

/// The award of a page's row.
int awardAt(int page, int row) {
    // Row 2 of the friend page gives 5 + 2 = 7, the award for 40 friends. A page that is neither
    // shares nor friends is taken as the stamina page.
    return page == GameActivityLayer::kSharePage    ? 1 + row
           : page == GameActivityLayer::kFriendPage ? kFirstFriendAward + row
                                                    : kFirstStaminaAward + row;
}

struct Tab {
    const char* picture;
    const char* selectedPicture;
};
// The order is that of the pages: a tab's place here sets its tag, and the tag sets the page it
// opens.
constexpr Tab kTabs[] = {
    {"GameActivitiesLayer/Gameactivityyaoqinghaoli02.png", "GameActivitiesLayer/Gameactivityyaoqinghaoli01.png"},
    {"GameActivitiesLayer/Gameactivityhaiyou02.png", "GameActivitiesLayer/Gameactivityhaiyou01.png"},
    // This tab's pictures are numbered the other way round.
    {"GameActivitiesLayer/GameActivitytibuchong01.png", "GameActivitiesLayer/GameActivitytibuchong02.png"},
};

/// What a page's rows say: the first words, the thresholds or windows, the words after them, and where each
/// stands, in units of the centre's coordinates.
struct PageText {
    const char* lead;
    float leadX;
    // Only the words on the screen. What is tested is Award::needs, so a changed threshold or
    // window has to be changed in both tables.
    std::array<const char*, 4> needs;
    std::array<float, 4> needsX;
    const char* trail;
    float trailX;
    const char* icon;
    float iconScale;
    float iconX;
    std::array<const char*, 4> amounts;
    float amountX;
    // The number of entries in use. The stamina page has 3, and its fourth, empty entries are
    // there to fill the arrays; the row loops stop before them.
    int rows;
};
constexpr PageText kPageTexts[] = {
    {"分享次数达到",
     0.24f,
     {"2", "5", "10", "20"},
     {0.71f, 0.71f, 0.69f, 0.69f},
     "次,可获得",
     0.78f,
     kDiamonds,
     0.5f,
     1.2f,
     {"10", "20", "40", "80"},
     1.31f,
     4},
    {"好友数达到",
     0.25f,
     {"10", "20", "40", "80"},
     {0.65f, 0.65f, 0.65f, 0.65f},
     "名,可获得",
     0.75f,
     kDiamonds,
     0.5f,
     1.17f,
     {"10", "20", "40", "80"},
     1.27f,
     4},
    {"每天",
     0.25f,
     {"12:00-13:00", "18:00-19:00", "21:00-22:00", ""},
     {0.43f, 0.43f, 0.43f, 0.0f},
     "免费领取:",
     0.85f,
     kStamina,
     1.0f,
     1.3f,
     {"10", "10", "10", ""},
     1.4f,
     3},
};
// Heights of the labels' top edges, since addLabel() anchors text at its upper left corner. The
// icons have their own heights in the next table.
constexpr std::array<float, 4> kRowLabelY = {1.27f, 1.04f, 0.81f, 0.57f};
constexpr std::array<float, 4> kRowIconY = {1.25f, 1.02f, 0.79f, 0.55f};

/// The footers of the share and friend pages.
struct Footer {
    const char* hint;
    float hintX;
    const char* caption;
    // The count at which the bar is full, equal to the highest threshold of the page: 20 shares or
    // 80 friends.
    int full;
    const char* action;
};
/// How far below the footer's hint the host's own line begins.
constexpr float kHostHintDrop = 44;
constexpr Footer kFooters[] = {
    {"分享成功后并且成功返回游戏才可以增加分享次数哦!", 0.15f, "分享次数:", 20, "前去分享"},
    {"只有好友达到指定数量才可领取奖励!", 0.5f, "成功邀请:", 80, "添加伙伴"},
};

// Scales a position by the visible centre, so 1.0 is the centre's own coordinate and 0.5 is half
// of it. This keeps the layout in proportion on screens of other sizes.
Vec2 units(float x, float y) {
    const Vec2 centre = VisibleRect::center();
    return {x * centre.x, y * centre.y};
}

Settings& settings() {
    return *Settings::getInstance();
}

} // namespace

// Neither handler reads the value that comes with its notification. The first relies on
// m_pendingAward, the second on what a new popup reads when it is built.
GameActivityLayer::GameActivityLayer() {
    observe(kNotificationActivityAward, [this](const Value&) { getMseeageChuLi(); });
    observe(kNotificationPlayerAddSharedNum, [this](const Value&) { shuaxinlayertwo(); });
}

Handle<GameActivityLayer> GameActivityLayer::create() {
    auto popup = std::make_shared<GameActivityLayer>();
    return popup->init() ? popup : nullptr;
}

bool GameActivityLayer::init() {
    // The server's clock is read once, so an open popup doesn't notice a window that opens or
    // closes meanwhile. localtime_r() turns it into the device's time zone, and the windows are
    // judged in that.
    const auto now = static_cast<std::time_t>(NetWorkManager::getInstance()->curServerTime);
    std::tm local{};
    localtime_r(&now, &local);
    // Kept as std::tm has them, years from 1900 and months from 0. That does no harm, because they
    // are compared only with values stored in the same form.
    m_year = local.tm_year;
    m_month = local.tm_mon;
    m_day = local.tm_mday;
    m_hour = local.tm_hour;
    m_minute = local.tm_min;
    m_friendNum = static_cast<int>(DataManagement::getInstance()->getUserInfo()._friendVec.size());
    m_shareNum = settings().getInt(keys::kMakeFriendNum, 0);

    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    addBlocker(*this);
    mirvo::addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale});
    addChild(GameCapacity::createBigFrame(kTitle), 2);
    // The switcher counts these from 0 while the page constants start at 1, so the share page is
    // index 0. Building them also fills m_claimButtons.
    auto pages = PageSwitcher::create(
        {PassKindGetTypeLayer(kSharePage), PassKindGetTypeLayer(kFriendPage), PassKindGetTypeLayer(kStaminaPage)});
    addChild(pages, 2);
    m_pages = pages.get();
    mirvo::addSprite(*this, kDivider, units(1.0f, 1.4f), {.slot = {.z = 3}});

    auto tabs = Menu::create();
    for (std::size_t k = 0; k < std::size(kTabs); ++k) {
        auto tab = MenuItemSprite::create(Sprite::create(kTabs[k].picture), Sprite::create(kTabs[k].selectedPicture),
                                          [this](MenuItem& item) { tapBarMenuPressed(item); });
        tabs->addItem(tab, 0, kFirstTabTag + static_cast<int>(k));
    }
    tabs->alignItemsHorizontally(0.03f * VisibleRect::center().x);
    tabs->setPosition(units(1.0f, 1.55f));
    addChild(tabs, 5);
    m_tabs = tabs.get();

    auto back = addMenu(*this, {.z = 5});
    addButton(*back, kBackButton, "", {0.937f * right, 0.9358f * top}, [this](MenuItem&) { backGround(); },
              {.slot = {.tag = kBackTag}});
    auto bar = MoneyBar::create();
    bar->setPosition(0, 0.87f * top);
    addChild(bar, 6);
    return true;
}

// Entering brings back the first page, so the tabs' faces are set to match it here and need no
// start state in init().
void GameActivityLayer::onEnter() {
    Layer::onEnter();
    m_pages->switchTo(0);
    for (const auto& child : m_tabs->children()) {
        if (auto* tab = dynamic_cast<MenuItem*>(child.get())) {
            tab->tag() == kFirstTabTag ? tab->selected() : tab->unselected();
        }
    }
}

// Makes the rows first and settles the buttons last: addClaimButton() leaves each button disabled,
// and the page's check at the end enables those that may be claimed. The check reaches the buttons
// through m_claimButtons, so it can't run before the loop. Calling this again for a page points
// those entries at the new layer's buttons. The page must be 1 to 3, as it indexes kPageTexts
// directly.
Handle<Layer> GameActivityLayer::PassKindGetTypeLayer(int page) {
    auto layer = Layer::create();
    const PageText& text = kPageTexts[page - 1];
    addTiaofu(*layer, text.rows);
    auto menu = addMenu(*layer);
    for (int row = 0; row < text.rows; ++row) {
        const auto at = static_cast<std::size_t>(row);
        const float y = kRowLabelY[at];
        addLabel(*layer, text.lead, units(text.leadX, y), 40, kWhite);
        addLabel(*layer, text.needs[at], units(text.needsX[at], y), 40, kGreen);
        addLabel(*layer, text.trail, units(text.trailX, y), 40, kWhite);
        mirvo::addSprite(*layer, text.icon, units(text.iconX, kRowIconY[at]),
                         {.scale = text.iconScale, .slot = {.z = 2}});
        addLabel(*layer, text.amounts[at], units(text.amountX, y), 40, kYellow);

        const int award = awardAt(page, row);
        const bool isWindow = page == kStaminaPage;
        // Buttons go down by 0.23 a row, in step with the strips of addTiaofu(): row 2 stands at
        // 1.24 - 0.46 = 0.78.
        addClaimButton(*menu, award, units(kClaimX, 1.24f - 0.23f * static_cast<float>(row)),
                       isWindow ? PanduanButtonLingquTili(row) : PanduaneButtonWenzi(page, row),
                       isWindow ? PanduanButtonLingquTili_sss(row) : PanduaneButtonWenzi_sssis_(page, row));
    }
    if (page == kStaminaPage) {
        addLabel(*layer, "快来免费领取体力吧!", units(0.57f, 0.44f), 60, kHintColour);
        PassTimeshowGetLife();
    } else {
        addFooter(*layer, *menu, page);
        page == kSharePage ? GetMankeFriendMenuIs_Ok() : GetFriendMenuNumIs_Ok();
    }
    return layer;
}

void GameActivityLayer::addTiaofu(Node& page, int rows) {
    for (int row = 0; row < rows; ++row) {
        mirvo::addSprite(page, kRowStrip, units(1.0f, 1.25f - 0.23f * static_cast<float>(row)));
    }
}

// The position is the text's upper left corner. As a member it hides the free function of the same
// name throughout the class, so calls that need other options must write mirvo::addLabel.
void GameActivityLayer::addLabel(Node& page, const std::string& text, Vec2 position, float fontSize, Color3B colour) {
    if (!text.empty()) {
        mirvo::addLabel(page, text, fontSize, position, {.colour = colour, .anchor = {0, 1}});
    }
}

// Makes a button with the claim caption for its normal and pressed faces and the state picture for
// its disabled one. The state picture therefore shows just while the button is off: below the
// threshold, outside the window, or after the claim.
void GameActivityLayer::addClaimButton(Menu& menu, int awardId, Vec2 position, const std::string& statePicture,
                                       bool reached) {
    // Every call makes a new sprite, because the three faces are separate nodes. The caption is a
    // child in the middle of the plate.
    const auto face = [](const char* caption) {
        auto back = Sprite::create(kClaimBack);
        const Size size = back->contentSize();
        mirvo::addSprite(*back, caption, {size.width / 2, size.height / 2});
        return back;
    };
    auto off = face(statePicture.c_str());
    // Below its threshold or outside its window a row shows the in-progress words alone, without a button.
    if (!reached) {
        off->setOpacity(0);
    }
    auto button = MenuItemSprite::create(face(kClaimCaption), face(kClaimCaption), off,
                                         [this](MenuItem& item) { PassKingGetTypelayer_MenuBack_One(item); });
    button->setPosition(position);
    button->setScale(kClaimScale);
    // The reverse of the mapping in PassKingGetTypelayer_MenuBack_One(); the two must change
    // together. Award 7 gets 200 + 7 - 5 = 202, award 10 gets 300 + 10 - 9 = 301.
    const int tag = awardId < kFirstFriendAward    ? kShareClaimTag + awardId - 1
                    : awardId < kFirstStaminaAward ? kFriendClaimTag + awardId - kFirstFriendAward
                                                   : kStaminaClaimTag + awardId - kFirstStaminaAward;
    menu.addItem(button, 0, tag);
    // Off until the page's check finds the award both reached and unclaimed.
    button->setEnabled(false);
    // Indexed by the id itself, which is why the array has one entry more than there are awards
    // and entry 0 stays null.
    m_claimButtons[static_cast<std::size_t>(awardId)] = button.get();
}

// For the share and friend pages only: kFooters has no third entry for the stamina page.
void GameActivityLayer::addFooter(Node& page, Menu& menu, int kind) {
    const Footer& footer = kFooters[kind - 1];
    mirvo::addLabel(page, footer.hint, 35, units(footer.hintX, 0.43f), {.colour = kHintColour, .anchor = {0, 1}});
    if (const std::string desktop = gestureHint(PhoneGesture::ReturnFromShare);
        kind == kSharePage && !desktop.empty()) {
        // Where no app is left and come back from, the host says what a share is there, just below.
        mirvo::addLabel(page, desktop, 30, units(footer.hintX, 0.43f) - Vec2{0, kHostHintDrop},
                        {.colour = kHintColour, .anchor = {0, 1}});
    }
    addLabel(page, footer.caption, units(0.13f, 0.33f), 40, kWhite);
    const int count = kind == kSharePage ? m_shareNum : m_friendNum;
    mirvo::addSprite(page, kBarFrame, units(1.16f, 0.31f), {.slot = {.z = 5}});
    auto bar = ProgressTimer::create(Sprite::create(kBarFill));
    bar->setType(ProgressTimer::Type::Bar);
    // Fixed at the left end and changing in width alone, the bar grows from left to right.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    // Capped, as the count may pass the full mark: 25 shares of 20 would be 125 percent. The label
    // below still shows the true count, 25/20.
    bar->setPercentage(std::min(100.0f, static_cast<float>(count) / static_cast<float>(footer.full) * 100));
    bar->setPosition(units(1.16f, 0.31f));
    page.addChild(bar, 6);
    if (kind == kSharePage) {
        m_shareBar = bar.get();
    }
    mirvo::addLabel(page, fmt::format("{}/{}", count, footer.full), 33, units(1.2f, 0.31f), {.slot = {.z = 8}});
    addButton(menu, kActionButton, footer.action, units(1.0f, kActionButtonY),
              [this, kind](MenuItem&) { kind == kSharePage ? SharedBack() : getFriend(); },
              {.fontSize = 55, .pressedFontSize = 49, .scale = 0.7f});
}

// Looks at the count and not at the claim flag. A reached but unclaimed award has its button
// enabled, which covers this picture with the claim caption, so "claimed" appears once the button
// goes off.
std::string GameActivityLayer::PanduaneButtonWenzi(int kind, int row) const {
    return PanduaneButtonWenzi_sssis_(kind, row) ? kClaimed : kInProgress;
}

bool GameActivityLayer::PanduaneButtonWenzi_sssis_(int kind, int row) const {
    const int count = kind == kSharePage ? m_shareNum : m_friendNum;
    return count >= awardOf(awardAt(kind, row)).needs;
}

std::string GameActivityLayer::PanduanButtonLingquTili(int row) const {
    if (PanduanButtonLingquTili_sss(row)) {
        return kClaimed;
    }
    // A window is not in progress outside its hour: it is still to come today, or over.
    return minuteOfDay() < awardOf(kFirstStaminaAward + row).needs ? kNotYet : kOver;
}

// Both ends count: for the noon window 12:00 and 13:00 are inside, 11:59 and 13:01 are not.
bool GameActivityLayer::PanduanButtonLingquTili_sss(int row) const {
    const int from = awardOf(kFirstStaminaAward + row).needs;
    return minuteOfDay() >= from && minuteOfDay() <= from + kWindowMinutes;
}

// Needs m_shareNum and the buttons of the share page. A flag that was never stored reads as false,
// which here means not yet claimed.
void GameActivityLayer::GetMankeFriendMenuIs_Ok() {
    for (int row = 0; row < 4; ++row) {
        const Award& award = awardOf(awardAt(kSharePage, row));
        if (m_shareNum >= award.needs && !settings().getBool(award.flag, false)) {
            m_claimButtons[static_cast<std::size_t>(award.id)]->setEnabled(true);
        }
    }
}

void GameActivityLayer::GetFriendMenuNumIs_Ok() {
    for (int row = 0; row < 4; ++row) {
        const Award& award = awardOf(awardAt(kFriendPage, row));
        if (m_friendNum >= award.needs && !settings().getBool(award.flag, false)) {
            m_claimButtons[static_cast<std::size_t>(award.id)]->setEnabled(true);
        }
    }
}

// The day check must come first, because on a new day it sets the flags that the loop then reads.
// The windows don't overlap, so the search ends at the one that holds the popup's time, whether or
// not its stamina is still to be had.
void GameActivityLayer::PassTimeshowGetLife() {
    jisuanTadyTouchGetLifeIs_Ok(m_year, m_month, m_day, 0);
    for (int row = 0; row < 3; ++row) {
        const Award& award = awardOf(kFirstStaminaAward + row);
        if (PanduanButtonLingquTili_sss(row)) {
            if (settings().getBool(award.flag, false)) {
                m_claimButtons[static_cast<std::size_t>(award.id)]->setEnabled(true);
            }
            return;
        }
    }
}

// A later date has at least one larger field, so testing them separately finds it: from 31 January
// to 1 February the day falls but the month rises. The same date gives false and leaves the flags
// alone. With nothing stored the fields read as 0, so the first opening counts as a new day.
bool GameActivityLayer::jisuanTadyTouchGetLifeIs_Ok(int year, int month, int day, int) {
    // Each field is compared by itself, in this order.
    if (year > settings().getInt(keys::kActivityYear, 0) || month > settings().getInt(keys::kActivityMonth, 0) ||
        day > settings().getInt(keys::kActivityDay, 0)) {
        SetXml();
        return true;
    }
    return false;
}

// Marks the windows as still to claim and stores the popup's own date, not the arguments of the
// check that calls it. Without the date, the next opening on the same day would hand the windows
// out again.
void GameActivityLayer::SetXml() {
    for (const char* window : {keys::kActivityOne, keys::kActivityTwo, keys::kActivityThree, keys::kActivityFour}) {
        settings().setBool(window, true);
    }
    settings().setInt(keys::kActivityYear, m_year);
    settings().setInt(keys::kActivityMonth, m_month);
    settings().setInt(keys::kActivityDay, m_day);
}

void GameActivityLayer::tapBarMenuPressed(MenuItem& sender) {
    sender.selected();
    // Tags follow the tabs' order, so the third tab, 10088, opens index 2.
    m_pages->switchTo(sender.tag() - kFirstTabTag);
    for (const auto& child : m_tabs->children()) {
        if (child.get() != &sender) {
            if (auto* tab = dynamic_cast<MenuItem*>(child.get())) {
                tab->unselected();
            }
        }
    }
}

void GameActivityLayer::backGround() {
    DataManagement::getInstance()->_menuTag = kMainMenuTag;
    MusicManager::getInstance()->playEffect(Sound::Back);
    removeAllChildren();
    removeFromParent();
}

// Turns a button's tag back into an award id: 203 gives 5 + 3 = 8, 301 gives 9 + 1 = 10. A tag
// outside the three ranges leaves 0 and nothing is sent.
void GameActivityLayer::PassKingGetTypelayer_MenuBack_One(MenuItem& sender) {
    const int tag = sender.tag();
    int award = 0;
    if (tag >= kShareClaimTag && tag < kShareClaimTag + 4) {
        award = 1 + tag - kShareClaimTag;
    } else if (tag >= kFriendClaimTag && tag < kFriendClaimTag + 4) {
        award = kFirstFriendAward + tag - kFriendClaimTag;
    } else if (tag >= kStaminaClaimTag && tag < kStaminaClaimTag + 3) {
        award = kFirstStaminaAward + tag - kStaminaClaimTag;
    }
    if (award == 0) {
        return;
    }
    // Set before sending, since the grant's handler learns from it which award was meant.
    m_pendingAward = award;
    SendMseeage(award);
}

void GameActivityLayer::SendMseeage(int awardId) {
    msg::GetActivityAwardReq request;
    request.set_id(static_cast<std::uint32_t>(awardId));
    sendRequest(ConnectionKind::Platform, MessageId::GetActivityAwardReq, request);
}

void GameActivityLayer::getMseeageChuLi() {
    // A grant that arrives when this popup has claimed nothing finds 0 here and is passed over.
    if (m_pendingAward < 1 || m_pendingAward > kAwardCount) {
        return;
    }
    const Award& award = awardOf(m_pendingAward);
    // The share and friend flags say "claimed"; a window's says "still to claim today".
    settings().setBool(award.flag, award.page != kStaminaPage);
    // Going off changes the button to its state picture, which for a reached award is "claimed".
    // No page has to be rebuilt for that.
    m_claimButtons[static_cast<std::size_t>(award.id)]->setEnabled(false);
    if (auto tip = GameCapacity::createTipFrame(award.tip)) {
        tip->setPosition(0, 0);
        addChild(tip, kTipZ);
    }
}

void GameActivityLayer::SharedBack() {
    C_share::getInstace()->C_shareCallToJave(SHARED_DIAMOND_GIFT, 0, "");
}

void GameActivityLayer::getFriend() {
    if (auto friends = routes().friendsPage()) {
        addChild(friends, kFriendsZ);
    }
}

// The share count, the bar and the buttons are set up while the popup is built, so a new share is
// shown by building it anew.
void GameActivityLayer::shuaxinlayertwo() {
    scheduleOnce(
        "rebuild", [this](float) { shuaxinLayer(); }, kRebuildDelay);
}

void GameActivityLayer::shuaxinLayer() {
    // Fetched before the popup leaves the tree, and from the director, so the replacement doesn't
    // depend on the old popup's parent. After the removal just the local pointer and the static
    // create() are used. The new popup opens on the share page.
    Scene* scene = Director::getInstance()->runningScene();
    removeAllChildren();
    removeFromParent();
    if (scene) {
        if (auto rebuilt = create()) {
            scene->addChild(rebuilt, kRebuiltZ);
        }
    }
}

// Checks the id, unlike awardOf(), so a caller may pass any number.
MenuItemSprite* GameActivityLayer::claimButton(int awardId) const {
    return awardId >= 1 && awardId <= kAwardCount ? m_claimButtons[static_cast<std::size_t>(awardId)] : nullptr;
}

} // namespace mirvo
