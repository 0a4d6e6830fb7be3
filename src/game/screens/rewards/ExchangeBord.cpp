/*
 * Shows the delivery form for one offer, checks what the player typed and sends the order once it
 * is confirmed. The text goes through the saved settings: a new form empties the keys, and the
 * checks read the keys and not the boxes. The main button turns them into a JSON object kept in
 * m_json, then lays a question over the form. Only a yes sends that object with the offer's id,
 * and either answer removes the form. While it is open, notifications refresh the ticket digits
 * and the address text.
 */
#include "game/screens/rewards/ExchangeBord.h"

#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/kit/Builders.h"
#include "game/kit/InputBox.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/rewards/Exchange.h"
#include "tables/Json.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace mirvo {
namespace {

constexpr char kGoodsBackground[] = "Exchange/dadi.png";
constexpr char kSmallBackground[] = "Exchange/xiaodi.png";
constexpr char kBoxBackground[] = "Exchange/jiugon.png";
constexpr char kRepeatLabel[] = "Exchange/sure.png";
constexpr char kTipUp[] = "Exchange/tip_up.png";
constexpr char kTipDown[] = "Exchange/tip_down.png";
constexpr char kTicketIcon[] = "PublicUI/duihuan.png";
constexpr char kDigits[] = "Exchange/shuzi.png";
constexpr char kCloseButton[] = "Exchange/back.png";
constexpr char kDimmer[] = "Exchange/color.png";
constexpr char kExchangeText[] = "立即兑换";
constexpr char kQuestion[] = "是否确认兑换？";
constexpr int kDigitWidth = 29;
constexpr int kDigitHeight = 41;
constexpr Color3B kGrey{128, 128, 128};
constexpr int kTipZ = 20;
constexpr int kConfirmZ = 15;
constexpr float kPressedScale = 0.9f;
constexpr Size kBoxSize{555, 90};
constexpr Size kAddressBoxSize{555, 200};
// Fifteen digits stay well inside a 64-bit integer, so numberOf can convert them without overflow.
// The same limit holds for the name, which is counted as text.
constexpr int kMaxDigits = 15;
constexpr int kMaxAddress = 200;

/// Every box of the form: its kind, its key, and how it takes text.
struct Field {
    MENU_IPUTBOX kind;
    const char* key;
    int maxLength;
    EditBox::InputMode mode;
};
// Ties a box's kind to its key and limits. The first row also serves as the answer for a kind that
// is not listed, so its place matters.
constexpr Field kFields[] = {
    {IPUTBOX_QQ, keys::kQq, kMaxDigits, EditBox::InputMode::Numeric},
    {IPUTBOX_QQ_SURE, keys::kQqSure, kMaxDigits, EditBox::InputMode::Numeric},
    {IPUTBOX_PHONE, keys::kPhoneCharge, kMaxDigits, EditBox::InputMode::Numeric},
    {IPUTBOX_PHONE_SURE, keys::kPhoneChangeSure, kMaxDigits, EditBox::InputMode::Numeric},
    {IPUTBOX_EXCHANGE_NAME, keys::kExchangeName, kMaxDigits, EditBox::InputMode::SingleLine},
    {IPUTBOX_EXCHANGE_PHONE, keys::kExchangePhone, kMaxDigits, EditBox::InputMode::PhoneNumber},
    {IPUTBOX_EXCHANGE_MAIL, keys::kExchangeMail, kMaxDigits, EditBox::InputMode::PhoneNumber},
    {IPUTBOX_EXCHANGE_ADDRESS, keys::kExchangeAddress, kMaxAddress, EditBox::InputMode::SingleLine},
};
/// The keys that every new form empties, in this order.
constexpr const char* kFormKeys[] = {
    keys::kQq,           keys::kQqSure,        keys::kPhoneCharge,     keys::kPhoneChangeSure,
    keys::kExchangeName, keys::kExchangePhone, keys::kExchangeAddress, keys::kExchangeMail};

const Field& fieldOf(int kind) {
    for (const Field& field : kFields) {
        if (field.kind == kind) {
            return field;
        }
    }
    return kFields[0];
}

std::string stored(const char* key) {
    return DataManagement::getXmlString(key);
}

/// A number the player typed: digits only, so that nothing is cut short or sent as 0 once the tickets are spent.
/// Leading zeros are not kept, as the number goes as a JSON integer.
std::optional<std::int64_t> numberOf(const std::string& text) {
    // The length is checked as well as the characters, since std::stoll throws on a number too
    // large for it. "12a", "-5" and an empty text all give no value.
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxDigits) ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// Read from the store at each call, so that the digits and the check in ProduceJson follow a count
// that changes while the form is open.
std::int64_t ownTickets() {
    return DataManagement::getInstance()->getUserInfo()._OwnInformation._ticket;
}

} // namespace

ExchangeBord::ExchangeBord() {
    for (const char* name : {kUpdateTicket, kNotificationUpdateAddress}) {
        observe(name, [this](const Value& object) { MessageCallBack(object); });
    }
}

// The result of InitTheExchangeTip is not looked at, as its one path returns true; the caller
// always gets a form.
Handle<ExchangeBord> ExchangeBord::createExchengeTipFrame(int type, int commodityId, std::int64_t price) {
    auto form = std::make_shared<ExchangeBord>();
    form->InitTheExchangeTip(type, commodityId, price);
    return form;
}

bool ExchangeBord::InitTheExchangeTip(int type, int commodityId, std::int64_t price) {
    addBlocker(*this);
    // ProduceJson reads these keys, so without this an earlier form's text could be sent although
    // the new boxes are blank.
    for (const char* key : kFormKeys) {
        DataManagement::setXmlString(key, "");
    }
    m_commodityId = commodityId;
    m_price = price;

    auto background = Sprite::create(type == EXCHANGE_GOODS ? kGoodsBackground : kSmallBackground);
    background->setPosition(VisibleRect::center());
    addChild(background);
    // Set before the first addField, which takes its measures from the background and adds the
    // boxes to it.
    m_background = background.get();
    const Size size = m_background->contentSize();

    if (type == EXCHANGE_GOODS) {
        addField(IPUTBOX_EXCHANGE_NAME, "Exchange/name.png", 0.78f, 0.78f);
        addField(IPUTBOX_EXCHANGE_PHONE, "Exchange/phonenum.png", 0.66f, 0.66f);
        addField(IPUTBOX_EXCHANGE_MAIL, "Exchange/email.png", 0.53f, 0.53f);
        addField(IPUTBOX_EXCHANGE_ADDRESS, "Exchange/adr.png", 0.43f, 0.365f);
        // Only the goods form has this label. For the other kinds the pointer stays null, and
        // MessageCallBack tests it before use.
        m_addressLabel = addLabel(*m_background, "", 38, {0.35f * size.width, 0.4f * size.height},
                                  {.colour = kGrey, .anchor = {0, 0.5f}, .wrapWidth = 500})
                             .get();
    } else {
        // The label for the second box is drawn here for both small forms, at the same height of
        // 0.455, which is why the repeat boxes below pass no label.
        addSprite(*m_background, kRepeatLabel, {0.17f * size.width, 0.455f * size.height});
        if (type == EXCHANGE_QCOIN) {
            addField(IPUTBOX_QQ, "Exchange/qq.png", 0.66f, 0.66f);
            addField(IPUTBOX_QQ_SURE, nullptr, 0, 0.455f);
        } else {
            addField(IPUTBOX_PHONE, "Exchange/phonenum.png", 0.66f, 0.66f);
            addField(IPUTBOX_PHONE_SURE, nullptr, 0, 0.455f);
        }
    }

    addSprite(*m_background, kTipUp, {0.5f * size.width, 0.9f * size.height});
    addSprite(*m_background, kTipDown, {0.5f * size.width, 50});
    addSprite(*m_background, kTicketIcon, {50, 110});
    // The picture holds the digits side by side from '0' on, each 29 by 41, so the text may
    // consist of digits only.
    auto digits = DigitLabel::create(std::to_string(ownTickets()), kDigits, kDigitWidth, kDigitHeight, '0');
    digits->setAnchorPoint({0, 0.5f});
    digits->setPosition(80, 110);
    m_background->addChild(digits);
    m_ticketDigits = digits.get();

    auto menu = addMenu(*m_background);
    const auto callback = [this](MenuItem& item) { ExchangeCallBack(item); };
    // The type is the button's tag and comes back in ExchangeCallBack, so the form needs no field
    // for it. kCloseTag must therefore differ from the three kinds.
    addButton(*menu, kActionButton, kExchangeText, {0.75f * size.width, 160}, callback,
              {.fontSize = 60, .pressedFontSize = 54, .scale = 0.8f, .slot = {.tag = type}})
        ->setRole(ButtonRole::Main);
    auto close = MenuItemSprite::create(menuSprite(" ", 60, kCloseButton, 1.0f),
                                        menuSprite(" ", 54, kCloseButton, kPressedScale), callback);
    close->setPosition(size.width - 50, size.height - 50);
    close->setRole(buttonRole(kCloseButton, ""));
    menu->addItem(close, 0, kCloseTag);
    return true;
}

// Adds one box and, if a label picture is given, the label on its left; with a null label labelY
// is not used. The heights are shares of the background. They differ for the address, 0.43 against
// 0.365, whose box is 200 high instead of 90.
void ExchangeBord::addField(int kind, const char* label, float labelY, float boxY) {
    const Size size = m_background->contentSize();
    if (label) {
        addSprite(*m_background, label, {0.17f * size.width, labelY * size.height});
    }
    const Field& field = fieldOf(kind);
    auto box = InputBox::getInstace()->createEditbox(
        kBoxBackground, kind == IPUTBOX_EXCHANGE_ADDRESS ? kAddressBoxSize : kBoxSize, " ", kGrey, kGrey,
        field.maxLength, EditBox::ReturnType::Done, field.mode, EditBox::InputFlag::Sensitive, 38, field.kind);
    box->setPosition(0.64f * size.width, boxY * size.height);
    m_background->addChild(box);
}

void ExchangeBord::ExchangeCallBack(MenuItem& sender) {
    const int tag = sender.tag();
    if (tag == EXCHANGE_QCOIN || tag == EXCHANGE_PHONE_CREDIT || tag == EXCHANGE_GOODS) {
        ProduceJson(tag);
    } else if (tag == kCloseTag) {
        removeFromParent();
    }
}

void ExchangeBord::showTip(const char* text) {
    if (auto tip = GameCapacity::createTipFrame(text)) {
        tip->setPosition(0, 0);
        addChild(tip, kTipZ);
    }
}

// Checks the entries and writes the order. Any failed check shows a tip and returns before m_json
// is touched, and the half-written text goes with the local buffer. A Q coin order for 12345
// becomes {"QQ":12345}; a phone credit order has the key Tel instead.
void ExchangeBord::ProduceJson(int type) {
    // Exchange compared the tickets when it opened the form; the count may have changed since, so
    // it is compared again at the press.
    if (ownTickets() < m_price) {
        showTip(kShortText);
        return;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    if (type == EXCHANGE_GOODS) {
        const std::string name = stored(keys::kExchangeName);
        const std::string phone = stored(keys::kExchangePhone);
        const std::string postcode = stored(keys::kExchangeMail);
        const std::string address = stored(keys::kExchangeAddress);
        const auto tel = numberOf(phone);
        const auto code = numberOf(postcode);
        // An empty entry and one that is not a plain number get the same tip.
        if (name.empty() || !tel || !code || address.empty()) {
            showTip(kMissingText);
            return;
        }
        writer.Key("Name");
        // The writer escapes quotes and backslashes, so whatever is typed stays one JSON string;
        // the length is given, so it need not search for the end.
        writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Key("Tel");
        writer.Int64(*tel);
        writer.Key("Postcode");
        writer.Int64(*code);
        writer.Key("Address");
        writer.String(address.c_str(), static_cast<rapidjson::SizeType>(address.size()));
    } else {
        const bool isQq = type == EXCHANGE_QCOIN;
        const std::string first = stored(isQq ? keys::kQq : keys::kPhoneCharge);
        const std::string again = stored(isQq ? keys::kQqSure : keys::kPhoneChangeSure);
        // Compared as text and before conversion, so "0123" and "123" do not match though both
        // would be sent as 123. Two empty boxes do match and are caught by numberOf below.
        if (first != again) {
            showTip(kMismatchText);
            return;
        }
        const auto number = numberOf(first);
        if (!number) {
            showTip(kMissingText);
            return;
        }
        writer.Key(isQq ? "QQ" : "Tel");
        writer.Int64(*number);
    }
    writer.EndObject();
    // Copied out, because the buffer ends with this method while the text must last until the
    // player answers the question.
    m_json.assign(text.GetString(), text.GetSize());
    isSureExchange();
}

// Asks before anything is sent. All its parts are children of the form, so removing the form takes
// them along. At 15 they stay below a tip, which is shown at 20.
void ExchangeBord::isSureExchange() {
    const Vec2 centre = VisibleRect::center();
    addBlocker(*this);
    auto dimmer = addPanel(*this, {1280, 1920}, centre, kDimmer, {.z = kConfirmZ});
    dimmer->setOpacity(200);
    auto frame = addPanel(*this, {750, 460}, centre + Vec2{0, 80}, kPopupFrame, {.z = kConfirmZ});
    const Size size = frame->contentSize();
    addLabel(*frame, kQuestion, 40, {0.5f * size.width, 0.5f * size.height},
             {.wrapWidth = 400, .align = TextAlign::Center});
    auto menu = addMenu(*frame);
    const auto callback = [this](MenuItem& item) { buttonCallBack(item); };
    addButton(*menu, kActionButton, "确  定", {0.22f * size.width, -80}, callback,
              {.fontSize = 60, .pressedFontSize = 54, .scale = 0.8f, .slot = {.tag = kConfirmTag}});
    addButton(*menu, kActionButton, "取  消", {0.78f * size.width, -80}, callback,
              {.fontSize = 60, .pressedFontSize = 54, .scale = 0.8f, .slot = {.tag = kCancelTag}});
}

void ExchangeBord::buttonCallBack(MenuItem& sender) {
    if (sender.tag() == kConfirmTag) {
        // Nothing is taken from the tickets here; the shown count changes when kUpdateTicket
        // arrives. The word that the exchange went through comes from the Exchange screen, as this
        // form is gone by then.
        DataManagement::getInstance()->sendDataToServerBuyProp(m_commodityId, m_json);
    }
    // Either way the whole form goes; the next one starts blank.
    removeFromParent();
}

// The object gives only the name of what changed. The new ticket count is read from the store and
// the address from its key, so both must be saved before the notification is posted.
void ExchangeBord::MessageCallBack(const Value& object) {
    const std::string name = object.asString();
    if (name == kUpdateTicket) {
        m_ticketDigits->setText(std::to_string(ownTickets()));
    } else if (name == kNotificationUpdateAddress && m_addressLabel) {
        m_addressLabel->setText(stored(keys::kExchangeAddress));
    }
}

} // namespace mirvo
