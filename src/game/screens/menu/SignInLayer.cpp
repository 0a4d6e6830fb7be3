/*
 * Builds a sign-in board from two stored settings, a waiting flag and a count of signed days, and
 * then changes it in place. The tag of the one bottom button carries the state: with the collect
 * tag a press swaps the button, stamps the day and announces the reward; with the close tag it
 * clears the flag and takes the board down. The swap runs as timed actions, AddButton first and
 * AddButtonTwo after it. The arrays of day items, count labels and stamps are filled in AddNewUi
 * and indexed by day minus one.
 */
#include "game/screens/menu/SignInLayer.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "game/kit/Builders.h"
#include "game/kit/GetAward.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg.png";
constexpr char kTitlePlate[] = "PublicUI/publicTitle.png";
constexpr char kDay[] = "QDReward/weiqiandao.png";
constexpr char kToday[] = "QDReward/jinriqiandao.png";
constexpr char kCollected[] = "QDReward/Signyilinqu.png";
constexpr char kStamp[] = "QDReward/Signyilinzheban.png";
constexpr char kHeadFrame[] = "PublicUI/p_headframe.png";
constexpr float kDayScale = 0.9f;
constexpr float kBottomScale = 0.7f;
constexpr float kStepSeconds = 0.02f;

/// The reward icons by the sign-in table's kinds, each at the scale that keeps it above the day's count; a mentor
/// card sits in a head frame.
struct RewardIcon {
    const char* picture;
    bool card;
    float scale = 1.0f;
};
// The kind is the index, with 0 as the fallback, so the table covers kinds 1 to 9: kind 5 is the
// first mentor card, at half size. Inserting a row in the middle would shift the pictures of the
// kinds after it.
constexpr RewardIcon kIcons[] = {
    {"PublicUI/pu_s_gold.png", false}, // any kind outside the table
    {"PublicUI/pu_s_gold.png", false},  {"PublicUI/tili.png", false},       {"PublicUI/pu_s_zuanshi.png", false},
    {"PublicUI/duihuan.png", false},    {"Store/daoshi03.png", true, 0.5f}, {"Store/daoshi01.png", true, 0.5f},
    {"Store/daoshi02.png", true, 0.5f}, {"Store/daoshi04.png", true, 0.5f}, {"PublicUI/vip.png", false, 0.7f},
};
/// The head frame around a mentor card.
constexpr float kHeadFrameScale = 0.6f;

/// Two images of the day picture with a blank caption, as every day button has them.
Handle<Sprite> dayImage(const char* picture, int fontSize, float scale) {
    return menuSprite(" ", fontSize, picture, scale);
}

} // namespace

Handle<SignInLayer> SignInLayer::create() {
    auto board = std::make_shared<SignInLayer>();
    return board->init() ? board : nullptr;
}

bool SignInLayer::init() {
    const Vec2 c = VisibleRect::center();
    addBlocker(*this);
    // The table has to be loaded before AddNewUi, which reads the days' kinds and counts from it.
    // It stays in a member because AddButtonTwo looks up the collected day again.
    _signData = Value(FileUtils::getInstance()->readDictionary(kRewardFile));
    auto frame = GameCapacity::createMidFrame();
    frame->setPosition(0, 0);
    addChild(frame, 2);
    addSprite(*this, kBackground, c, {.scale = kBackdropScale, .slot = {.z = -1}});
    auto plate = addSprite(*this, kTitlePlate, {c.x, 1.61f * c.y}, {.scale = 0.9f, .slot = {.z = 2}});
    const Size plateSize = plate->contentSize();
    addLabel(*plate, "签  到", 60, {plateSize.width / 2, 0.47f * plateSize.height},
             {.colour = kGold, .face = FontFace::Display, .slot = {.z = 3}});
    AddNewUi();
    return true;
}

void SignInLayer::AddNewUi() {
    const Vec2 c = VisibleRect::center();
    auto menu = addMenu(*this, {.z = 2});
    _dayMenu = menu.get();
    const bool waiting = Settings::getInstance()->getBool(keys::kSignInIsOk, false);
    const int signedDays = Settings::getInstance()->getInt(keys::kSignInNum, 0);
    // A count outside the cycle would stamp days that do not exist: then there is nothing to show but the way out.
    if (signedDays < 1 || signedDays > kDays) {
        addBottomButton(kCloseTag, 55, 49);
        return;
    }
    // While a reward waits, the stored count already includes today. With a count of 5 and the
    // flag set, days 1 to 4 are stamped and day 5 is today's; with the flag clear, all five are
    // stamped and no day gets today's picture.
    const int claimed = waiting ? signedDays - 1 : signedDays;
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            // Days run along the rows although the loops go column by column: i = 2 and j = 1 give
            // 2 + 4 * 1 + 1 = 7.
            const int day = i + kColumns * j + 1;
            const bool today = waiting && day == claimed + 1;
            auto item = MenuItemSprite::create(dayImage(today ? kToday : kDay, 65, 1.0f), dayImage(kDay, 58, 0.9f),
                                               dayImage(kCollected, 58, 1.0f),
                                               [this](MenuItem& sender) { signInlayerno(sender); });
            item->setPosition(c.x * (0.44f + 0.36f * static_cast<float>(i)),
                              c.y * (1.48f - 0.16f * static_cast<float>(j)));
            item->setScale(kDayScale);
            menu->addItem(item);
            _dayItems[day - 1] = item.get();

            const Size size = item->contentSize();
            auto stamp = addSprite(*item, kStamp, {size.width / 2, size.height / 2}, {.slot = {.z = 2}});
            // Every day gets a hidden stamp up front, so stampDay only has to switch visibility,
            // both here and after a collection.
            stamp->setVisible(false);
            _stampSprites[day - 1] = stamp.get();

            const Value& reward = _signData[std::to_string(day)];
            TongguoValueMap(*item, {size.width / 2, 0.6f * size.height}, reward["signintype"].asInt());
            _numLabels[day - 1] = addLabel(*item, reward["signinnum"].asString(), 25,
                                           {size.width / 2, 0.2f * size.height}, {.slot = {.z = 2}})
                                      .get();
        }
    }
    addBottomButton(waiting ? kCollectTag : kCloseTag, 55, 49);
    // The stamping waits until the grid is complete because stampDay reads all three arrays. On
    // the first day of a cycle with its reward waiting, claimed is 0 and nothing is stamped.
    for (int day = 1; day <= claimed; ++day) {
        stampDay(day);
    }
}

void SignInLayer::addBottomButton(int tag, float fontSize, float pressedFontSize) {
    const Vec2 c = VisibleRect::center();
    _lingquItem = addButton(*_dayMenu, kActionButton, tag == kCollectTag ? "领取奖励" : "关 闭", {c.x, 0.39f * c.y},
                            [this](MenuItem& sender) { SignInLingqub(sender); },
                            {.fontSize = fontSize,
                             .pressedFontSize = pressedFontSize,
                             .scale = kBottomScale,
                             .slot = {.z = 2, .tag = tag}})
                      .get();
    // Enter collects the day's reward; once it is collected, the button is the board's close (by its caption).
    if (tag == kCollectTag) {
        _lingquItem->setRole(ButtonRole::Main);
    }
}

Handle<Sprite> SignInLayer::TongguoValueMap(Node& day, Vec2 position, int kind) {
    // Kinds below 1 or past the end of the table fall back to entry 0, so a bad number in the
    // reward file cannot index outside it.
    const bool known = kind >= 1 && kind < static_cast<int>(std::size(kIcons));
    const RewardIcon& icon = kIcons[known ? kind : 0];
    auto picture = addSprite(day, icon.picture, position, {.scale = icon.scale, .slot = {.z = 2}});
    if (icon.card) {
        addSprite(day, kHeadFrame, position, {.scale = kHeadFrameScale, .slot = {.z = 1}});
    }
    return picture;
}

void SignInLayer::signInlayerno(MenuItem&) {}

void SignInLayer::SignInLingqub(MenuItem& sender) {
    if (sender.tag() == kCollectTag) {
        // The swap is put off by two short delays, so the pressed button is not removed while its
        // own callback is still running.
        runAction(sequence(delayTime(kStepSeconds), callFunc([this] { AddButton(); }), delayTime(kStepSeconds),
                           callFunc([this] { AddButtonTwo(); })));
        return;
    }
    // newAnnouncementLayer reads this flag when it closes to decide whether to open this board, so
    // it is cleared before the board goes.
    DataManagement::setXmlBool(keys::kSignInIsOk, false);
    removeAllChildren();
    removeFromParent();
}

void SignInLayer::AddButton() {
    if (_lingquItem) {
        _lingquItem->removeFromParent();
        // The pointer does not own the button, so it is cleared together with the removal;
        // addBottomButton sets it again in the next step.
        _lingquItem = nullptr;
    }
}

void SignInLayer::AddButtonTwo() {
    // The close button comes before the range check, so the board can be left even when the stored
    // count is unusable.
    addBottomButton(kCloseTag, 60, 54);
    const int day = Settings::getInstance()->getInt(keys::kSignInNum, 0);
    if (day < 1 || day > kDays) {
        return;
    }
    // The stored count is itself the day just collected: a count of 5 stamps day 5, which AddNewUi
    // left open.
    stampDay(day);
    const Value& reward = _signData[std::to_string(day)];
    AddBuyTishiPrduct(*this, reward["signintype"].asInt(), reward["signinnum"].asInt());
}

// The day must lie between 1 and kDays and the grid must already be built, since neither the index
// nor the pointers are checked here; both callers test the stored count first.
void SignInLayer::stampDay(int day) {
    _dayItems[day - 1]->setEnabled(false);
    _numLabels[day - 1]->setVisible(false);
    _stampSprites[day - 1]->setVisible(true);
}

} // namespace mirvo
