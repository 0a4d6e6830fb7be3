/*
 * Builds the popup for redeeming a gift code and sends the code on request. The edit box and
 * redeem meet only in the stored kExchangeGift setting: init resets it before the box is made, and
 * redeem reads it at each tap. A code that is empty or was refused by the box leads to a tip
 * instead of a request.
 */
#include "game/screens/account/GiftExchange.h"

#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountForms.h"
#include "game/screens/account/AccountTips.h"

namespace mirvo {
namespace {

constexpr char kPanel[] = "Exchange/xiaodi.png";
constexpr char kTitle[] = "SetLayer/wenzi.png";
constexpr char kBoxPicture[] = "Exchange/jiugon.png";
constexpr char kBack[] = "Exchange/back.png";
constexpr Color3B kGrey{166, 166, 166};
constexpr int kCodeCharacters = 15;

} // namespace

Handle<GiftExchange> GiftExchange::create() {
    auto popup = std::make_shared<GiftExchange>();
    return popup->init() ? popup : nullptr;
}

bool GiftExchange::init() {
    addBlocker(*this);
    addDimmer(*this, 150);
    // A code typed at an earlier opening is not sent again unseen.
    DataManagement::setXmlString(keys::kExchangeGift, "");
    auto panel = addSprite(*this, kPanel, VisibleRect::center());
    // The title, box and buttons are children of the panel, so they are placed by its size and not
    // by the screen's.
    const Size size = panel->contentSize();
    addSprite(*panel, kTitle, {0.5f * size.width, 0.85f * size.height});
    auto box = InputBox::getInstace()->createEditbox(kBoxPicture, {655, 110}, " ", kGrey, kGrey, kCodeCharacters,
                                                     EditBox::ReturnType::Done, EditBox::InputMode::SingleLine,
                                                     EditBox::InputFlag::Sensitive, 38, IPUTBOX_EXCHANGE_GIFT);
    box->setPosition(0.5f * size.width, 0.5f * size.height);
    panel->addChild(box);
    auto menu = addMenu(*panel);
    addButton(*menu, kActionButton, "立即兑换", {0.5f * size.width, 0.15f * size.height},
              [this](MenuItem&) { redeem(); }, {.fontSize = 55, .scale = 0.7f})
        ->setRole(ButtonRole::Main);
    // The back button sits 50 units in from the panel's top-right corner: on a panel of 800 by 600
    // it is at (750, 550).
    addButton(*menu, kBack, "", {size.width - 50, size.height - 50}, [this](MenuItem&) { removeFromParent(); });
    return true;
}

void GiftExchange::redeem() {
    const std::string code = DataManagement::getXmlString(keys::kExchangeGift);
    if (code.empty()) {
        // The tip is a child of the popup, and kTipZ lifts it above the panel.
        addTip(*this, kEmptyCodeText, kTipZ);
    } else if (const auto warning = checkWarning({code})) {
        addTip(*this, *warning, kTipZ);
    } else {
        // The setting is not cleared here, and the next tap reads it afresh.
        DataManagement::getInstance()->sendDataToServerExchangeGift(code);
    }
}

} // namespace mirvo
