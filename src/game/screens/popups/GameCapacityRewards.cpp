// The small popups around rewards and resources: not enough stamina, wisdom gained, and the treasure box won in a
// game.

#include "engine/Actions.h"
#include "engine/Director.h"
#include "game/kit/Builders.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"

#include <array>

namespace mirvo {
namespace {

constexpr Size kFrameSize{750, 460};
constexpr float kRaise = 80;
/// The no-stamina popup is a little wider than the others, so that its question and its two buttons stand clear
/// of the frame's edges; it puts the question and the buttons at these shares of the frame's height.
constexpr Size kNoStaminaFrameSize{840, 460};
constexpr float kQuestionHeight = 0.62f;
constexpr float kAnswerButtonsHeight = 0.22f;

/// The height of the no-stamina popup's buttons: on the frame, a little above its lower edge.
float answerButtonsY() {
    return VisibleRect::center().y + kRaise - kNoStaminaFrameSize.height * (0.5f - kAnswerButtonsHeight);
}
/// The standard button of these popups, in a menu of its own above everything else.
constexpr ButtonStyle kStandardButton{.fontSize = 70, .scale = 0.8f};
constexpr int kButtonMenuZ = 40;
constexpr Color3B kPaleGold{242, 239, 149};

// The treasure box.
constexpr char kBanner[] = "ShakeGift/goodlucky.png";
constexpr char kChestShut[] = "ShakeGift/baoxiang1.png";
constexpr char kChestOpen[] = "ShakeGift/baoxiang2.png";
constexpr char kRewardCard[] = "ShakeGift/show1.png";
constexpr int kChestMenuTag = 14;
constexpr int kGlowTag = 17;
constexpr int kGlowAnimation = 7;
constexpr int kOpenedGlowAnimation = 8;
constexpr float kGlowScale = 1.5087f;
constexpr float kCardFlight = 1.0f;
/// Mentor cards are items 10003 + the chest kind.
constexpr int kMentorItemBase = 10003;

/// The picture of each chest reward kind on the reward card, and its scale there.
struct ChestReward {
    const char* picture;
    float scale;
};
constexpr std::array<ChestReward, 9> kChestRewards = {{
    {"PublicUI/pu_s_gold.png", 1.0f},       // 1 gold
    {"PublicUI/pu_s_zuanshi.png", 1.0f},    // 2 diamonds
    {"PublicUI/tili.png", 1.0f},            // 3 stamina
    {"Store/daoshi03.png", 0.5379f},        // 4 mentor card, item 10007
    {"Store/daoshi02.png", 0.5379f},        // 5 mentor card, item 10008
    {"Store/daoshi04.png", 0.5379f},        // 6 mentor card, item 10009
    {"Store/daoshi01.png", 0.5379f},        // 7 mentor card, item 10010
    {"PublicUI/duihuan.png", 1.0f},         // 8 exchange tickets
    {"MainMenuScene/vipmenu.png", 0.5714f}, // 9 VIP time
}};

bool isMentorCard(int kind) {
    return kind >= 4 && kind <= 7;
}

/// The usual frame of these popups over its blocker and dimmer; hands back the frame.
Handle<NineSliceSprite> addFramedPopup(Node& popup, Size size = kFrameSize) {
    addBlocker(popup);
    addDimmer(popup);
    return addPanel(popup, size, VisibleRect::center() + Vec2{0, kRaise});
}

} // namespace

// ---- Not enough stamina ----

Handle<GameCapacity> GameCapacity::createUnhaveTiliFrame(std::string text, Size size) {
    (void)size; // every caller passes a zero size, and the popup looks the same whatever it is
    return build([&](GameCapacity& popup) { return popup.InitUnhaveTiliFrame(std::move(text)); });
}

bool GameCapacity::InitUnhaveTiliFrame(std::string text) {
    auto frame = addFramedPopup(*this, kNoStaminaFrameSize);
    const Size size = frame->contentSize();
    // The question above, the two answers along the frame's foot, all inside the frame.
    addLabel(*frame, std::move(text), 50, {size.width / 2, kQuestionHeight * size.height});
    EnterOKButton();
    EnterRefuseButton();
    return true;
}

void GameCapacity::EnterOKButton() {
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(*this, {.z = kButtonMenuZ});
    addButton(
        *menu, kActionButton, "确定", {0.55f * centre.x, answerButtonsY()},
        [this](MenuItem&) {
            removeFromParent();
            if (auto shop = routes().shopPage()) {
                Director::getInstance()->runningScene()->addChild(shop);
            }
        },
        kStandardButton);
}

void GameCapacity::EnterRefuseButton() {
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(*this, {.z = kButtonMenuZ});
    addButton(
        *menu, kActionButton, "取消", {1.45f * centre.x, answerButtonsY()}, [this](MenuItem&) { removeFromParent(); },
        kStandardButton);
}

// ---- Wisdom gained ----

Handle<GameCapacity> GameCapacity::createWisidomFrame(int amount) {
    return build([amount](GameCapacity& popup) { return popup.InitWisidomFrame(amount); });
}

bool GameCapacity::InitWisidomFrame(int amount) {
    auto frame = addFramedPopup(*this);
    const Size size = frame->contentSize();
    addLabel(*frame, "恭喜获得智慧值", 80, {0.5f * size.width, 0.7f * size.height},
             {.colour = kPaleGold, .face = FontFace::Display, .slot = {.z = 1}});
    // Printed as it is: 0 shows +0, and a loss shows its minus sign after the plus.
    addLabel(*frame, "+" + std::to_string(amount), 70, {0.5f * size.width, 0.4f * size.height});
    WisidomOKButton();
    return true;
}

void GameCapacity::WisidomOKButton() {
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(*this, {.z = kButtonMenuZ});
    addButton(
        *menu, kActionButton, "确定", {centre.x, 0.7f * centre.y}, [this](MenuItem&) { removeFromParent(); },
        kStandardButton);
}

// ---- The treasure box ----

Handle<GameCapacity> GameCapacity::createDropGift() {
    return build([](GameCapacity& popup) { return popup.initDropGift(); });
}

bool GameCapacity::initDropGift() {
    setContentSize(Director::getInstance()->visibleSize());
    // The box is shown once: a later game that wins none must not bring it back, nor credit its cards again.
    DataManagement::getInstance()->_chestResult = 0;

    const float top = VisibleRect::top().y;
    const float middle = VisibleRect::center().x;
    addBlocker(*this);
    addDimmer(*this);
    mirvo::addSprite(*this, kBanner, {middle, 0.65f * top}, {.slot = {.z = 3}});

    auto shut = MenuItemImage::create(kChestShut, kChestShut, {});
    auto open = MenuItemImage::create(kChestOpen, kChestOpen, {});
    auto chest = MenuItemToggle::create({shut, open}, [this](MenuItem& item) { toggleOnTouchCallBck(item); });
    chest->setPosition(middle, 0.35f * top);
    auto menu = addMenu(*this, {.z = 3, .tag = kChestMenuTag});
    menu->addItem(chest);

    auto glow = Sprite::create();
    glow->setScale(kGlowScale);
    glow->setPosition(chest->position());
    if (auto shine = EffectManager::getInstance()->getAnimate(kGlowAnimation)) {
        glow->runAction(repeatForever(shine));
    }
    addChild(glow, 4, kGlowTag);
    return true;
}

void GameCapacity::toggleOnTouchCallBck(MenuItem&) {
    MusicManager::getInstance()->playEffect(Sound::OpenGift);
    // The box opens once; the blocker takes any later tap.
    if (auto menu = childByTag<Menu>(kChestMenuTag)) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    if (auto glow = childByTag(kGlowTag)) {
        glow->stopAllActions();
        if (auto shine = EffectManager::getInstance()->getAnimate(kOpenedGlowAnimation)) {
            glow->runAction(repeatForever(shine));
        }
    }

    const DataManagement& store = *DataManagement::getInstance();
    const float top = VisibleRect::top().y;
    const float middle = VisibleRect::center().x;
    auto card = mirvo::addSprite(*this, kRewardCard, {middle, 0.54f * top}, {.slot = {.z = 11}});
    addSprite(*card, store._chestType);
    const Size size = card->contentSize();
    addLabel(*card, std::to_string(store._chestNum), 25, {0.5f * size.width, 0.206f * size.height},
             {.colour = kPaleGold, .slot = {.z = 1}});
    card->runAction(sequence(moveBy(kCardFlight, {0, 100}), moveTo(kCardFlight, {middle, 0.875f * top}),
                             callFunc([this] { addReward(); }), removeSelf(),
                             callFunc([this] { removeFromParent(); })));
}

void GameCapacity::addSprite(Node& card, int kind) {
    // A kind the table does not know shows the card without a picture.
    if (kind < 1 || kind > static_cast<int>(kChestRewards.size())) {
        return;
    }
    const ChestReward& reward = kChestRewards[static_cast<std::size_t>(kind - 1)];
    const Size size = card.contentSize();
    mirvo::addSprite(card, reward.picture, {0.5f * size.width, 0.6069f * size.height},
                     {.scale = reward.scale, .slot = {.z = 1}});
}

void GameCapacity::addReward() {
    DataManagement& store = *DataManagement::getInstance();
    if (isMentorCard(store._chestType)) {
        store.m_mapItemNum[kMentorItemBase + store._chestType] += store._chestNum;
    }
}

} // namespace mirvo
