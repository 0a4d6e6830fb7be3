/*
 * Runs the gift draw: a shake asks the server for a draw, a win puts up three chests, and the
 * tapped chest is sent back to learn what lay behind all three. The steps are joined by
 * notifications, and the results are read from shared state: the win flag and the draws left in
 * the data store, the reward lists in the network manager. The win flag outlives the screen, so a
 * win whose chest was not opened is offered again at the next visit. addReward() closes a win by
 * clearing the lists and both flags, and runs either after the chosen card's flight or from the
 * destructor.
 */
#include "game/screens/rewards/ShakeGiftScene.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/EffectManager.h"
#include "game/kit/HostBridge.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

#include <array>

namespace mirvo {
namespace {

constexpr char kTitle[] = "摇 礼 物";
constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kFigure[] = "ShakeGift/man.png";
constexpr char kBoyOverlay[] = "ShakeGift/manchoce.png";
constexpr char kGirlOverlay[] = "ShakeGift/womanchoce.png";
constexpr char kBubble[] = "ShakeGift/tipbg.png";
/// The share of the bubble's width that its tail takes, and the width the tip wraps at, clear of the rim.
constexpr float kBubbleTail = 0.08f;
constexpr float kTipWidth = 340;
constexpr char kDrawOverlay[] = "ShakeGift/shakegift.png";
constexpr char kChestBackdrop[] = "ShakeGift/showbg.png";
constexpr char kChestShut[] = "ShakeGift/baoxiang1.png";
constexpr char kChestOpen[] = "ShakeGift/baoxiang2.png";
constexpr char kCard[] = "ShakeGift/show1.png";
constexpr char kDrawingText[] = "正在抓取礼物中...";
constexpr char kReadyText[] = "摇晃手机，神秘大礼等你拿！剩余摇奖次数：";
constexpr char kWonText[] = "好厉害哦~选一个宝箱吧！剩余摇奖次数：";
constexpr char kLostText[] = "好可惜呀！礼物长翅膀飞走了~剩余摇奖次数：";
constexpr char kUsedUpText[] = "今天次数已经用完，请明天再来吧~";
constexpr char kTimesText[] = "次";
// Added to the draws while VIP is active and taken off when it ends; see correctAllowance().
constexpr int kVipExtraDraws = 2;
constexpr float kShakeDelay = 0.2f;
constexpr float kFigureScale = 0.93f;
constexpr float kGlowScale = 1.5087f;
constexpr int kGlowAnimation = 7;
constexpr int kRevealAnimation = 8;
constexpr Color3B kAmountColour{242, 239, 149};
/// The host's line on what shakes where there is no phone: its height, as a part of the screen's.
constexpr float kHostHintY = 0.28f;
constexpr Color3B kHostHintColour{190, 205, 255};
// In units of the visible centre's x, from left to right. The chests and the cards that rise from
// them share these places.
constexpr std::array<float, 3> kChestX = {0.45f, 1.0f, 1.55f};
constexpr float kChestRise = 160;
constexpr float kCardRise = 100;
constexpr float kCardSeconds = 1.0f;
// With the rise of one second the other two cards stay for 3 seconds in all, one longer than the
// chosen card, which is gone after 2.
constexpr float kOtherCardsLinger = 2.0f;

/// The picture of a reward kind on its card, and its scale. Mentor cards are also counted on the client.
struct RewardLook {
    const char* picture;
    float scale;
    // The key under which the amount is added to m_mapItemNum, or 0 for a kind that addReward()
    // does not count.
    int mentorItem;
};
// Ordered by reward kind, which starts at 1: kind 5 is the entry at index 4, with mentor item
// 10008.
constexpr std::array<RewardLook, 9> kRewardLooks = {{
    {"PublicUI/pu_s_gold.png", 1.0f, 0},
    {"PublicUI/pu_s_zuanshi.png", 1.0f, 0},
    {"PublicUI/tili.png", 1.0f, 0},
    {"Store/daoshi03.png", 0.5379f, 10007},
    {"Store/daoshi02.png", 0.5379f, 10008},
    {"Store/daoshi04.png", 0.5379f, 10009},
    {"Store/daoshi01.png", 0.5379f, 10010},
    {"PublicUI/duihuan.png", 1.0f, 0},
    {"MainMenuScene/vipmenu.png", 0.5714f, 0},
}};

// Gives null for a kind outside 1 to 9, so callers must test the result before using it.
const RewardLook* lookOf(int kind) {
    return kind >= 1 && kind <= static_cast<int>(kRewardLooks.size())
               ? &kRewardLooks[static_cast<std::size_t>(kind - 1)]
               : nullptr;
}

NetWorkManager& session() {
    return *NetWorkManager::getInstance();
}

// Tells whether both lists have an entry for each chest. It has to hold before the lists are
// indexed; empty lists mean that no full answer has come.
bool hasAllRewards() {
    const NetWorkManager& net = session();
    return net.gachaRewardKinds.size() >= ShakeGiftScene::kChests &&
           net.gachaRewardCounts.size() >= ShakeGiftScene::kChests;
}

} // namespace

// One handler for each outside event, in the order of play: the phone was shaken, the draw was
// answered, the chest was answered.
ShakeGiftScene::ShakeGiftScene() {
    observe(kNotificationYaoLiWu, [this](const Value&) { haveShakeAndVibrator(); });
    observe(kNotificationShakeReply, [this](const Value&) { haveReceiveResult(); });
    observe(kNotificationChestReply, [this](const Value&) { haveClickResult(); });
}

// Ends the shake listening that init() started. addReward() may still be called here, since the
// base class and its child nodes are destroyed after this body. It clears _isRewardPending when it
// runs, so a reward already taken by the card's flight is not counted twice.
ShakeGiftScene::~ShakeGiftScene() {
    CallToJava::genInstance()->CalltoJava(HOST_STOP_SHAKE, 0, "", "");
    // Leaving during the reveal, or before it, must not leave the granted reward waiting as a win.
    if (_isRewardPending && hasAllRewards()) {
        addReward();
    }
}

Handle<ShakeGiftScene> ShakeGiftScene::create() {
    auto screen = std::make_shared<ShakeGiftScene>();
    return screen->init() ? screen : nullptr;
}

Handle<Scene> ShakeGiftScene::createScene() {
    return Scene::containing(create());
}

bool ShakeGiftScene::init() {
    const Vec2 centre = VisibleRect::center();
    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    _manPosX = 0.55f * centre.x;
    _tipPosX = 1.45f * centre.x;
    _centerY = centre.y;
    // The height is that of the money bar below, so the chosen card flies up to the bar.
    _rewardTarget = {centre.x, 0.875f * top};

    CallToJava::genInstance()->CalltoJava(HOST_START_SHAKE, 0, "", "");

    addBlocker(*this);
    mirvo::addSprite(*this, kBackground, centre, {.scale = kBackdropScale});
    addChild(GameCapacity::createBigFrame(kTitle), 1);
    auto bar = MoneyBar::create();
    bar->setPosition(0, 0.875f * top);
    addChild(bar, 10);
    mirvo::addSprite(*this, kDivider, {0.5f * right, 0.8392f * top}, {.slot = {.z = 2}});
    auto group = Node::create();
    addChild(group, 1);
    // Holds the figure, the bubble and the tip, so that one setPosition() lifts them all to make
    // room for the chests. The chests belong to the screen itself and don't move with it.
    _shakeNode = group.get();

    mirvo::addSprite(*group, kFigure, {_manPosX, _centerY}, {.scale = kFigureScale, .slot = {.z = 1}});
    mirvo::addSprite(*group, random().below(2) == 1 ? kBoyOverlay : kGirlOverlay, {_manPosX, _centerY},
                     {.scale = kFigureScale, .slot = {.z = 2}});
    const Handle<Sprite> bubble = mirvo::addSprite(*group, kBubble, {_tipPosX, _centerY}, {.slot = {.z = 1}});
    // The tip stands in the middle of the bubble's body, right of the tail that takes its left 8 %.
    const float bodyMiddle = _tipPosX + kBubbleTail / 2 * bubble->contentSize().width;

    // Must come before the tip is written, as the tip states the number of draws left.
    correctAllowance();
    std::string text;
    // An earlier win is still waiting for its chest: the chests are put up at once, without a new
    // draw.
    if (store()._userData._isShakeDone) {
        text = drawsText(kWonText);
        _shakeNode->setPosition(0, _chestOffsetY);
        chooseGift();
    } else {
        text = store()._userData._OwnInformation._gachaNum < 1 ? kUsedUpText : drawsText(kReadyText);
    }
    _tipLabel = addLabel(*group, text, 50, {bodyMiddle, _centerY},
                         {.wrapWidth = kTipWidth, .align = TextAlign::Center, .slot = {.z = 3}})
                    .get();

    // Where there is no phone to shake, the host says what shakes instead, once, below the figure; it rises with
    // the figure above the chests.
    if (const std::string desktop = gestureHint(PhoneGesture::Shake); !desktop.empty()) {
        addLabel(*group, desktop, 40, {centre.x, kHostHintY * top}, {.colour = kHostHintColour, .slot = {.z = 3}});
    }
    auto menu = addMenu(*this, {.z = 1});
    addButton(*menu, kBackButton, "", {0.937f * right, 0.9358f * top}, [this](MenuItem&) { ButtonCallBack(); });
    return true;
}

// Brings the draws into line with the VIP state when that has changed. _isVipShake records that
// the extra draws are included, so opening the screen again does not add them twice. With 1 draw
// left, gaining VIP gives 3; losing it gives max(0, 1 - 2) = 0.
void ShakeGiftScene::correctAllowance() {
    DataManagement& data = store();
    std::int64_t& draws = data._userData._OwnInformation._gachaNum;
    const bool isVip = VIPIsKaiTong();
    if (data._isVipShake && !isVip) {
        data._isVipShake = false;
        draws = std::max<std::int64_t>(0, draws - kVipExtraDraws);
    } else if (!data._isVipShake && isVip) {
        data._isVipShake = true;
        draws += kVipExtraDraws;
    }
}

std::string ShakeGiftScene::drawsText(const char* prefix) const {
    return fmt::format("{}{}{}", prefix, store()._userData._OwnInformation._gachaNum, kTimesText);
}

// Shakes are ignored while a win waits for its chest. Otherwise the draw follows after a short
// delay.
void ShakeGiftScene::haveShakeAndVibrator() {
    if (store()._userData._isShakeDone) {
        return;
    }
    scheduleOnce(
        "draw", [this](float) { callShakeAndVibrator(); }, kShakeDelay);
}

void ShakeGiftScene::removeGlows() {
    // The glows are made and removed as a set, so the first one stands for all three.
    if (!childByTag(kGlowTag + 1)) {
        return;
    }
    for (int chest = 1; chest <= kChests; ++chest) {
        if (auto glow = childByTag(kGlowTag + chest)) {
            glow->stopAllActions();
            removeChild(glow.get());
        }
    }
}

// The menu and its backdrop are put up together and go together; without a menu this does nothing.
// The glows are separate children and need removeGlows().
void ShakeGiftScene::removeChests() {
    if (auto menu = childByTag(kChestMenuTag)) {
        menu->removeAllChildren();
        removeChild(menu.get());
        removeChildByTag(kChestBackdropTag);
    }
}

// Plays the shake sound for every call, but draws only if no win is waiting, a draw is left and
// the last draw's overlay has gone. The conditions are tested again here because the state may
// have changed during the delay.
void ShakeGiftScene::callShakeAndVibrator() {
    MusicManager::getInstance()->playEffect(Sound::Shake);
    removeGlows();
    if (store()._userData._isShakeDone || store()._userData._OwnInformation._gachaNum < 1 || _isVibrator) {
        return;
    }
    // Held for as long as the overlay runs, so that repeated shakes don't send a second request.
    // The overlay's own sequence frees it, not the server's answer.
    _isVibrator = true;
    removeChests();

    const Vec2 centre = VisibleRect::center();
    auto overlay = mirvo::addSprite(*this, kDrawOverlay, centre, {.slot = {.z = 20}});
    addLabel(*overlay, kDrawingText, 50, {0.5f * overlay->contentSize().width, -50});
    const Vec2 corner = VisibleRect::rightTop();
    // Larger than the screen and shifted, because its position is counted from the overlay's
    // corner and not the screen's. As a child at order -1 it lies behind the picture and
    // disappears with it.
    auto shade = ColorLayer::create({0, 0, 0, 240}, {2 * corner.x, 2 * corner.y});
    shade->setShade(true);
    shade->setPosition(-centre.x, -centre.y);
    overlay->addChild(shade, -1);
    overlay->runAction(sequence(delayTime(kDrawSeconds), callFunc([this] { _isVibrator = false; }), removeSelf()));

    sendRequest(ConnectionKind::Platform, MessageId::GachaReq, msg::GachaReq());
}

// Expects the win flag and the draws left to be up to date in the store when the notification
// comes; it reads the outcome from there.
void ShakeGiftScene::haveReceiveResult() {
    DataManagement& data = store();
    std::string text;
    if (data._userData._isShakeDone) {
        // Clears chests that may still stand before chooseGift() adds new ones, as both sets would
        // carry the same tags.
        removeChests();
        MusicManager::getInstance()->playEffect(Sound::ShakeGift);
        data.LookForTask(TASK_SHAKE_GIFT, 1);
        text = drawsText(kWonText);
        // Lifts the figure and the tip above the chests. A lost draw puts them back at 0.
        _shakeNode->setPosition(0, _chestOffsetY);
        chooseGift();
    } else {
        if (data._userData._OwnInformation._gachaNum > 0) {
            text = drawsText(kLostText);
            data.LookForTask(TASK_SHAKE_GIFT, 1);
        } else {
            text = kUsedUpText;
        }
        _shakeNode->setPosition(0, 0);
    }
    _tipLabel->setText(text);
}

// Puts up the backdrop, the three chests and a glow over each. The glows are children of the
// screen, not of the menu, so they stay in view when the menu is hidden and can play the reveal.
void ShakeGiftScene::chooseGift() {
    const Vec2 centre = VisibleRect::center();
    const float y = _chestOffsetY + kChestRise;
    mirvo::addSprite(*this, kChestBackdrop, {centre.x, y}, {.slot = {.z = 2, .tag = kChestBackdropTag}});
    auto menu = addMenu(*this, {.z = 3, .tag = kChestMenuTag});
    for (int chest = 1; chest <= kChests; ++chest) {
        const auto face = [](const char* picture) {
            return MenuItemImage::create(picture, picture, MenuItem::Callback());
        };
        auto toggle = MenuItemToggle::create({face(kChestShut), face(kChestOpen)},
                                             [this](MenuItem& item) { toggleOnTouchCallBck(item); });
        const Vec2 at{kChestX[static_cast<std::size_t>(chest - 1)] * centre.x, y};
        toggle->setPosition(at);
        // Chests count from 1; the tap handler gets the number back by taking kChestTag off.
        menu->addItem(toggle, 0, kChestTag + chest);

        auto glow = Sprite::create();
        glow->setPosition(at);
        glow->setScale(kGlowScale);
        addChild(glow, 4, kGlowTag + chest);
        // Without the animation the glow is an empty sprite, and the chest works just the same.
        if (auto shine = EffectManager::getInstance()->getAnimate(kGlowAnimation)) {
            glow->runAction(repeatForever(shine));
        }
    }
}

// Sends the chosen chest, 1 to 3, and hides the menu so that a win opens one chest. The backdrop
// and the glows stay until the reward is taken or refused.
void ShakeGiftScene::toggleOnTouchCallBck(MenuItem& chest) {
    MusicManager::getInstance()->playEffect(Sound::OpenGift);
    _chooseIndex = chest.tag() - kChestTag;
    // The rewards shown are this chest's: whatever an earlier answer left goes, so that a refusal shows none.
    session().gachaRewardKinds.clear();
    session().gachaRewardCounts.clear();
    // From here on the win has a chosen chest. haveClickResult() ignores answers without this
    // mark, and the destructor uses it to settle a reward that was not shown to the end.
    _isRewardPending = true;
    msg::GachaRewardReq request;
    request.set_gacha_id(static_cast<std::uint32_t>(_chooseIndex));
    sendRequest(ConnectionKind::Platform, MessageId::GachaRewardReq, request);
    if (auto menu = childByTag<Menu>(kChestMenuTag)) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
}

// Shows what lay behind all three chests: each gets a card with picture and amount, and the chosen
// card alone leads on to addReward().
void ShakeGiftScene::haveClickResult() {
    if (!_isRewardPending) {
        return;
    }
    if (!hasAllRewards()) {
        // A refused chest, or one without a reward behind each lid: nothing is shown or taken, and the win is over.
        _isRewardPending = false;
        removeGlows();
        removeChests();
        store()._userData._isShakeDone = false;
        _shakeNode->setPosition(0, 0);
        _tipLabel->setText(store()._userData._OwnInformation._gachaNum < 1 ? kUsedUpText : drawsText(kReadyText));
        return;
    }
    for (int chest = 1; chest <= kChests; ++chest) {
        if (auto glow = childByTag(kGlowTag + chest)) {
            glow->stopAllActions();
            if (auto shine = EffectManager::getInstance()->getAnimate(kRevealAnimation)) {
                glow->runAction(repeatForever(shine));
            }
        }
    }
    const Vec2 centre = VisibleRect::center();
    for (int i = 0; i < kChests; ++i) {
        auto card = mirvo::addSprite(*this, kCard,
                                     {kChestX[static_cast<std::size_t>(i)] * centre.x, _chestOffsetY + kChestRise},
                                     {.slot = {.z = 11}});
        addSprite(*card, session().gachaRewardKinds[static_cast<std::size_t>(i)]);
        // The loop counts from 0 and the chosen chest from 1, so chest 2 is the card at i = 1.
        if (_chooseIndex == i + 1) {
            isRewardAction(*card);
        } else {
            noRewardAction(*card, i);
        }
    }
}

// As a member it hides the free function of that name, which the class therefore calls as
// mirvo::addSprite.
void ShakeGiftScene::addSprite(Node& card, int kind) {
    const Size size = card.contentSize();
    // A kind without a picture shows its amount alone.
    if (const RewardLook* look = lookOf(kind)) {
        mirvo::addSprite(card, look->picture, {0.5f * size.width, 0.6069f * size.height},
                         {.scale = look->scale, .slot = {.z = 1}});
    }
}

// The amount is written on the card before the flight, because addReward() empties the lists at
// its end. If the screen goes before that step, the destructor takes the reward instead.
void ShakeGiftScene::isRewardAction(Node& card) {
    const Size size = card.contentSize();
    const std::int64_t amount = session().gachaRewardCounts[static_cast<std::size_t>(_chooseIndex - 1)];
    addLabel(card, std::to_string(amount), 25, {0.5f * size.width, 0.206f * size.height},
             {.colour = kAmountColour, .slot = {.z = 1}});
    card.runAction(sequence(moveBy(kCardSeconds, {0, kCardRise}), moveTo(kCardSeconds, _rewardTarget),
                            callFunc([this] { addReward(); }), removeSelf()));
}

// The index counts from 0, unlike _chooseIndex. The lists are still full here, since the chosen
// card empties them two seconds later.
void ShakeGiftScene::noRewardAction(Node& card, int index) {
    const Size size = card.contentSize();
    const std::int64_t amount = session().gachaRewardCounts[static_cast<std::size_t>(index)];
    addLabel(card, std::to_string(amount), 25, {0.5f * size.width, 0.206f * size.height},
             {.colour = kAmountColour, .slot = {.z = 1}});
    card.runAction(sequence(moveBy(kCardSeconds, {0, kCardRise}), delayTime(kOtherCardsLinger), removeSelf()));
}

// Counts the chosen reward if it is a mentor card and closes the win. With chest 2 chosen, kinds
// 1, 5, 3 and counts 100, 2, 10, item 10008 grows by 2. Other kinds add nothing here. The lists
// are emptied after the counting, so a further call finds no reward to add.
void ShakeGiftScene::addReward() {
    NetWorkManager& net = session();
    if (_chooseIndex >= 1 && _chooseIndex <= kChests && hasAllRewards()) {
        const auto chosen = static_cast<std::size_t>(_chooseIndex - 1);
        if (const RewardLook* look = lookOf(net.gachaRewardKinds[chosen]); look && look->mentorItem != 0) {
            store().m_mapItemNum[look->mentorItem] += net.gachaRewardCounts[chosen];
        }
    }
    net.gachaRewardKinds.clear();
    net.gachaRewardCounts.clear();
    // Lets shakes draw again; while it is set, both shake handlers turn back.
    store()._userData._isShakeDone = false;
    _isRewardPending = false;
    // The reward is taken: the chests' place and its glows go, and the figure and its tip wait for the next shake.
    removeGlows();
    removeChests();
    _shakeNode->setPosition(0, 0);
    _tipLabel->setText(store()._userData._OwnInformation._gachaNum < 1 ? kUsedUpText : drawsText(kReadyText));
}

void ShakeGiftScene::ButtonCallBack() {
    routes().openMainMenu();
}

} // namespace mirvo
