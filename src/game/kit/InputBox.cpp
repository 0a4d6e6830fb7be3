/*
 * Makes the game's text fields and handles the end of their editing by the kind that
 * createEditbox() puts in the box's tag. editingDidEnd() copies that tag into _lastEditKind,
 * checks the text and hands what the box then shows to saveMessage(), which picks the key or the
 * friend search by _lastEditKind. _lastEditBox is separate state: it follows creation, not
 * editing, and serves RandomInput(). The kind's number is also the index into kKeys, so the enum
 * and the table must keep the same order.
 */
#include "game/kit/InputBox.h"

#include "engine/Director.h"
#include "engine/NotificationCentre.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "tables/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace mirvo {
namespace {

/// The stored-settings key of each kind; null for the kinds that store nothing.
constexpr std::array<const char*, 16> kKeys = {
    keys::kInputAccount,
    keys::kInputPasswordOne,
    keys::kInputPasswordTwo,
    keys::kPlayerName,
    nullptr,
    keys::kFeedback,
    nullptr,
    keys::kQq,
    keys::kQqSure,
    keys::kPhoneCharge,
    keys::kPhoneChangeSure,
    keys::kExchangeName,
    keys::kExchangePhone,
    keys::kExchangeMail,
    keys::kExchangeAddress,
    keys::kExchangeGift,
};

// Counted in bytes: five Chinese characters of three UTF-8 bytes each make 15 and just fit, as do
// fifteen ASCII letters.
constexpr std::size_t kMaxNicknameBytes = 15;
// A Latin-only field is checked only at these lengths, in bytes.
constexpr std::size_t kLatinCheckFrom = 6;
constexpr std::size_t kLatinCheckTo = 20;
constexpr std::size_t kMinPlayerIdDigits = 8;
constexpr int kTipZ = 10;

/// The messages of the checks, by which a form knows a stored value that is none.
constexpr std::array<std::string_view, 5> kCheckMessages = {kNicknameTooLong, kNicknameBanned, kNotLatin, kWrongLength,
                                                            kNotLatinOfForms};

// A kind outside the table gives null, as -1 does, the value of _lastEditKind before any editing
// has ended.
const char* keyOf(int kind) {
    return kind >= 0 && kind < static_cast<int>(kKeys.size()) ? kKeys[static_cast<std::size_t>(kind)] : nullptr;
}

/// Whether the kind's text must be Latin letters, digits and signs.
bool isLatinOnly(int kind) {
    switch (kind) {
    case IPUTBOX_NICKNAME:
    case IPUTBOX_TEXT:
    case IPUTBOX_FEEDBACK:
    case IPUTBOX_SEARCH_FRIEND:
    case IPUTBOX_EXCHANGE_NAME:
    case IPUTBOX_EXCHANGE_ADDRESS:
        return false;
    default:
        return true;
    }
}

// Shows nothing when there is no frame or no running scene to carry it.
void tip(const std::string& text) {
    Scene* scene = Director::getInstance()->runningScene();
    if (auto box = routes().tipFrame(text); box && scene) {
        box->setPosition(0, 0);
        scene->addChild(box, kTipZ);
    }
}

} // namespace

Handle<EditBox> InputBox::createEditbox(const std::string& background, Size size, const char* placeholder,
                                        Color3B textColour, Color3B placeholderColour, int maxLength,
                                        EditBox::ReturnType returnType, EditBox::InputMode mode,
                                        EditBox::InputFlag flag, int fontSize, MENU_IPUTBOX kind) {
    auto box = EditBox::create(size, background);
    // Held weakly, so that this singleton does not keep a box alive after its screen has gone.
    _lastEditBox = box;
    box->setFontSize(static_cast<float>(fontSize));
    box->setFontColor(textColour);
    if (placeholder) {
        box->setPlaceholder(placeholder);
    }
    box->setPlaceholderFontColor(placeholderColour);
    box->setMaxLength(maxLength);
    box->setReturnType(returnType);
    box->setInputFlag(flag);
    box->setInputMode(mode);
    box->setDelegate(this);
    // The placeholder shows at the text's size, so that the prompts stay readable.
    box->setPlaceholderFontSize(static_cast<float>(fontSize));
    // editingDidEnd() has only the tag to tell the boxes apart, so it must not be changed later.
    box->setTag(kind);

    // An account or a password given in place of the prompt is the saved one: it is kept and shown.
    const std::string given = placeholder ? placeholder : "";
    if (kind == IPUTBOX_ACCOUNT && placeholder && given != kAccountPrompt && given != kRegisterPrompt) {
        DataManagement::setXmlString(keys::kInputAccount, given);
        // The saved value was set as the placeholder above; the prompt takes its place, so that an
        // emptied box does not show the account again.
        box->setPlaceholder(kAccountPrompt);
        box->setText(given);
    } else if (kind == IPUTBOX_PASSWORD && placeholder && given != kPasswordPrompt && given != kRegisterPrompt) {
        DataManagement::setXmlString(keys::kInputPasswordOne, given);
        box->setPlaceholder(kPasswordPrompt);
        box->setText(given);
    }
    return box;
}

// Clears a prompt or message that stands in the box as real text, so that the player does not have
// to delete it before typing.
void InputBox::editingDidBegin(EditBox& box) {
    const std::string& text = box.text();
    if (text == kWrongLength || text == kNotLatinOfForms || text == kAccountPrompt || text == kPasswordPrompt) {
        box.setText("");
    }
}

// Each check reads the text as typed, while the messages go into the box, so a later check never
// examines an earlier one's message.
void InputBox::editingDidEnd(EditBox& box) {
    _lastEditKind = box.tag();
    const std::string typed = box.text();
    if (_lastEditKind == IPUTBOX_NICKNAME) {
        if (typed.size() > kMaxNicknameBytes) {
            box.setText(kNicknameTooLong);
        }
        // Runs for a name that is too long as well; when both checks fail, this message replaces
        // the other and is the one stored.
        if (DataManagement::getInstance()->verifyTheWords(typed)) {
            box.setText(kNicknameBanned);
        }
    } else if (isLatinOnly(_lastEditKind) && typed.size() >= kLatinCheckFrom && typed.size() <= kLatinCheckTo &&
               IncludeChinese(typed.c_str())) {
        box.setText(kNotLatin);
    }
    // Saves what the box shows now, which may be a message. It must come before the resets below,
    // or the search prompt would be taken for an id and an empty text would overwrite the feedback
    // or address.
    saveMessage(box.text());
    if (_lastEditKind == IPUTBOX_SEARCH_FRIEND && box.text().empty()) {
        // An empty search has already shown the tip for a bad id by now, since IsNum() refuses an
        // empty text.
        box.setText(kSearchPrompt);
    }
    if (_lastEditKind == IPUTBOX_FEEDBACK || _lastEditKind == IPUTBOX_EXCHANGE_ADDRESS) {
        box.setText("");
    }
}

// Takes the kind from _lastEditKind, not from an argument, so a direct call acts for the field
// edited last. The friend search goes first because its key is null and the test below would drop
// it.
void InputBox::saveMessage(const std::string& text) {
    if (_lastEditKind == IPUTBOX_SEARCH_FRIEND) {
        searchFriend(text);
        return;
    }
    const char* key = keyOf(_lastEditKind);
    if (!key) {
        return;
    }
    // Stored before the notification is posted, so that an observer reading the key finds the new
    // text.
    DataManagement::setXmlString(key, text);
    if (_lastEditKind == IPUTBOX_FEEDBACK) {
        NotificationCentre::getInstance()->post(kNotificationUpdateFeedback, Value(kNotificationUpdateFeedback));
    } else if (_lastEditKind == IPUTBOX_EXCHANGE_ADDRESS) {
        NotificationCentre::getInstance()->post(kNotificationUpdateAddress, Value(kNotificationUpdateAddress));
    }
}

// Asks the server only for an id that is well formed, in range, not the player's own and not a
// friend's; the other cases end in a tip.
void InputBox::searchFriend(const std::string& text) {
    if (!IsNum(text.c_str())) {
        tip(kBadPlayerId);
        return;
    }
    // The box takes fifteen digits, and an id is a signed 32-bit number: a larger one names no player.
    std::uint64_t value = 0;
    // IsNum() sets no upper limit: 3000000000 passes it, parses, and is refused for exceeding
    // 2147483647. The test of the end also refuses a string with a zero byte inside, where IsNum()
    // stops reading.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() ||
        value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        tip(kBadPlayerId);
        return;
    }
    const int id = static_cast<int>(value);
    if (id == DataManagement::getInstance()->getUserInfo()._OwnInformation._accid) {
        tip(kSearchSelf);
    } else if (isFriend(id)) {
        tip(kSearchFriend);
    } else {
        DataManagement::getInstance()->setDateToServerSearFriends(id);
    }
}

// Compares whole strings by content, so a new check message must be added to kCheckMessages before
// forms can recognise it.
bool InputBox::isCheckMessage(std::string_view value) {
    return std::find(kCheckMessages.begin(), kCheckMessages.end(), value) != kCheckMessages.end();
}

bool InputBox::IncludeChinese(const char* text) {
    // The namespace must be named: a plain call would find this member first and recurse without
    // end.
    return mirvo::IncludeChinese(text);
}

// The text must not be null. An empty one has 0 digits and fails, 1234567 fails with seven, and
// 00000123 passes, since leading zeros count.
bool InputBox::IsNum(const char* text) {
    std::size_t digits = 0;
    for (; text[digits] != '\0'; ++digits) {
        if (text[digits] < '0' || text[digits] > '9') {
            return false;
        }
    }
    return digits >= kMinPlayerIdDigits;
}

bool InputBox::isFriend(int accountId) {
    const auto& friends = DataManagement::getInstance()->getUserInfo()._friendVec;
    return std::any_of(friends.begin(), friends.end(), [accountId](const FriendData& one) {
        // Compared in 64 bits, so that an unsigned 32-bit id above the int range cannot equal a
        // negative accountId by wrapping.
        return static_cast<std::int64_t>(one._accid) == accountId;
    });
}

// Fills the box made last, whatever its kind, so the nickname box must be the latest one created.
// It does nothing once that box is gone, and it stores under the name's key directly, without
// regard to _lastEditKind.
void InputBox::RandomInput() {
    if (auto box = _lastEditBox.lock()) {
        box->setText(DataManagement::getInstance()->RandomName());
        DataManagement::setXmlString(keys::kPlayerName, box->text());
    }
}

std::string InputBox::getStrElem() {
    static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text;
    for (int i = 0; i < 12; ++i) {
        // The remainder keeps the index within the 62 characters: a draw of 75 gives 13, the
        // letter D.
        text += kAlphabet[static_cast<std::size_t>(random().next()) % kAlphabet.size()];
    }
    return text;
}

// Counts bytes, so a Chinese character of three UTF-8 bytes becomes three stars.
std::string InputBox::ChanggePassWord(const std::string& text) {
    return std::string(text.size(), '*');
}

} // namespace mirvo
