#include "game/kit/MoneyBar.h"

#include "engine/Actions.h"
#include "engine/Random.h"
#include "game/kit/Builders.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace mirvo {
namespace {

constexpr char kStaminaIcon[] = "PublicUI/tili.png";
constexpr char kDiamondIcon[] = "PublicUI/pu_s_zuanshi.png";
constexpr char kGoldIcon[] = "PublicUI/pu_s_gold.png";
constexpr char kTicketIcon[] = "PublicUI/duihuan.png";
constexpr char kPlusBadge[] = "PublicUI/jiahao.png";
constexpr Vec2 kIconPosition{35, 35};
constexpr Color3B kCountColour{237, 179, 30};
constexpr Vec2 kCountScale{1.3f, 1.19f};
/// Where the room for a count begins in its frame: just right of the icon, which is 84 points wide.
constexpr float kCountRoomLeft = kIconPosition.x + 42 + 4;
/// A little smaller than the counts, so that the time and a two-digit stamina count stay apart in the frame.
constexpr float kCountdownFontSize = 30;
constexpr float kTickSeconds = 0.1f;
constexpr float kRefreshDelay = 0.1f;
constexpr char kTick[] = "UpdateTiliTime";
/// What the data store's restore time becomes once the stamina is full, so that its countdown waits.
constexpr int kRestoreTimeWhenFull = 11;
/// The remarks about the exchange tickets are the stories from this one on.
constexpr int kFirstTicketRemark = 13;
constexpr int kTicketRemarks = 4;
constexpr int kShopZ = 15;

const OwnInformation& own() {
    return DataManagement::getInstance()->getUserInfo()._OwnInformation;
}

/// Shows the number, narrowed as a whole when it is wider than the room between the icon and its right end, so
/// that a total of many digits never runs over the icon or the next frame.
void showCount(Label& label, const std::string& text) {
    label.setText(text);
    const float room = label.position().x - kCountRoomLeft;
    const float width = label.contentSize().width * kCountScale.x;
    const float fit = width > room && width > 0 ? room / width : 1.0f;
    label.setScale(kCountScale.x * fit, kCountScale.y * fit);
}

} // namespace

struct MoneyBar::Variant {
    const char* frame;
    /// The x of the k-th frame (1 stamina, 2 diamonds, 3 gold, 4 tickets).
    float (*frameX)(int k);
    float fontSize;
    Vec2 countPosition;
};

namespace {

float standardX(int k) {
    constexpr float kFractions[] = {0.16f, 0.387f, 0.613f, 0.84f};
    return kFractions[k - 1] * VisibleRect::rightTop().x;
}

float largerX(int k) {
    const auto kf = static_cast<float>(k);
    return 0.0119f * kf * VisibleRect::rightTop().x + 0.2352f * (kf - 0.5f) * VisibleRect::right().x;
}

} // namespace

Handle<MoneyBar> MoneyBar::create() {
    static const Variant standard{"PublicUI/moneykuang.png", standardX, 34.3333f, {220, 36}};
    auto bar = std::make_shared<MoneyBar>();
    return bar->build(standard) ? bar : nullptr;
}

Handle<MoneyBar> MoneyBar::MainMenuMoneyBar() {
    static const Variant larger{"PublicUI/moneykuangbig.png", largerX, 37.6667f, {240, 36}};
    auto bar = std::make_shared<MoneyBar>();
    return bar->build(larger) ? bar : nullptr;
}

bool MoneyBar::build(const Variant& variant) {
    setName(kTopHudName);
    const OwnInformation& counts = own();
    const float width = VisibleRect::right().x;

    auto stamina = addCounter(variant, variant.frameX(1), counts._brain, kStaminaIcon, true, _tiliLabel);
    _tiliKuang = stamina.get();
    const Size frame = stamina->contentSize();
    _tiliTimeLabel = addLabel(*stamina, "", kCountdownFontSize, {frame.width / 2 + 5, frame.height / 2 - 5}).get();
    _tiliTimeLabel->setVisible(false);
    if (counts._brain < kStaminaBound && !_isTiliTimeOn) {
        startCountdown();
    }

    // Two invisible buttons over the frames: the shop on the left three quarters, the remarks on the rest.
    auto shop = addMenu(*this, {.z = 1});
    addHotspot(*shop, {{0, -frame.height / 2}, {0.75f * width, frame.height}}, [this](MenuItem&) { goShop(); });
    auto tickets = addMenu(*this, {.z = 1});
    addHotspot(*tickets, {{0.75f * width, -frame.height / 2}, {0.25f * width, frame.height}},
               [this](MenuItem&) { goDuiHuan(); });

    _gemKuang = addCounter(variant, variant.frameX(2), counts._diamond, kDiamondIcon, true, _gemLabel).get();
    _goldKuang = addCounter(variant, variant.frameX(3), counts._gold, kGoldIcon, true, _goldLabel).get();
    _duihuanKuang = addCounter(variant, variant.frameX(4), counts._ticket, kTicketIcon, false, _duihuanLabel).get();
    return true;
}

Handle<Sprite> MoneyBar::addCounter(const Variant& variant, float x, std::int64_t count, const char* icon, bool badge,
                                    Label*& label) {
    auto frame = addSprite(*this, variant.frame, {x, 0});
    const std::string text = count > kDisplayCap ? fmt::format("{}+", kDisplayCap) : fmt::format("{}", count);
    auto number =
        addLabel(*frame, text, variant.fontSize, variant.countPosition, {.colour = kCountColour, .anchor = {1, 0.5f}});
    showCount(*number, text);
    label = number.get();
    auto picture = addSprite(*frame, icon, kIconPosition);
    if (badge) {
        addJiaHao(*picture);
    }
    return frame;
}

void MoneyBar::addJiaHao(Sprite& icon) {
    auto badge = Sprite::create(kPlusBadge);
    const Size size = badge->contentSize();
    badge->setPosition(icon.contentSize().width - size.width / 2, size.height / 2);
    icon.addChild(badge, 1);
}

void MoneyBar::onEnter() {
    Layer::onEnter();
    NotificationCentre& centre = *NotificationCentre::getInstance();
    m_observers.push_back(centre.observe(kUpdateGold, [this](const Value&) { refreshSoon(&MoneyBar::UpdateGoldNum); }));
    m_observers.push_back(
        centre.observe(kUpdateDiamond, [this](const Value&) { refreshSoon(&MoneyBar::UpdateGemNum); }));
    m_observers.push_back(
        centre.observe(kUpdateStamina, [this](const Value&) { refreshSoon(&MoneyBar::UpdateTiliNum); }));
    m_observers.push_back(centre.observe(kUpdateTicket, [this](const Value&) { UpdateDuiHuan(); }));
}

void MoneyBar::onExit() {
    Layer::onExit();
    m_observers.clear();
    unschedule(kTick);
    _isTiliTimeOn = false;
}

void MoneyBar::refreshSoon(void (MoneyBar::*refresh)()) {
    runAction(sequence(delayTime(kRefreshDelay), callFunc([this, refresh] { (this->*refresh)(); })));
}

void MoneyBar::UpdateGoldNum() {
    showCount(*_goldLabel, fmt::format("{}", own()._gold));
}

void MoneyBar::UpdateGemNum() {
    showCount(*_gemLabel, fmt::format("{}", own()._diamond));
}

void MoneyBar::UpdateDuiHuan() {
    showCount(*_duihuanLabel, fmt::format("{}", own()._ticket));
}

void MoneyBar::UpdateTiliNum() {
    const std::int64_t stamina = own()._brain;
    if (stamina < kStaminaBound && !_isTiliTimeOn) {
        startCountdown();
    } else if (stamina >= kStaminaBound) {
        unschedule(kTick);
        _isTiliTimeOn = false;
        DataManagement& data = *DataManagement::getInstance();
        data._brainCountdown = kStaminaSeconds;
        data._brainRestoreTime = kRestoreTimeWhenFull;
        _tiliTimeLabel->setVisible(false);
    }
    showCount(*_tiliLabel, fmt::format("{}", stamina));
}

void MoneyBar::startCountdown() {
    schedule(
        kTick, [this](float) { UpdateTiliTime(); }, kTickSeconds);
    _tiliTimeLabel->setVisible(true);
}

void MoneyBar::UpdateTiliTime() {
    _isTiliTimeOn = true;
    // The session resets the count to a full period one tick after it runs out, so a moment below zero reads 0.
    const int seconds = std::max(0, DataManagement::getInstance()->_brainCountdown);
    _tiliTimeLabel->setText(fmt::format("{:02}:{:02}", seconds % 3600 / 60, seconds % 60));
}

void MoneyBar::goShop() {
    if (DataManagement::getInstance()->_isShopOpen) {
        return;
    }
    Node* screen = parent();
    if (!screen) {
        return;
    }
    if (auto shop = routes().shopPage()) {
        screen->addChild(shop, kShopZ);
    }
}

void MoneyBar::goDuiHuan() {
    routes().tellStory(kFirstTicketRemark + random().next() % kTicketRemarks);
}

} // namespace mirvo
