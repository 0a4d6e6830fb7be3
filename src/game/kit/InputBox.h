#pragma once

#include "engine/EditBox.h"
#include "engine/Singleton.h"

#include <string>
#include <string_view>

namespace mirvo {

/// What an edit box holds; the kind is the box's tag and chooses the checks and where the text goes when
/// editing ends.
enum MENU_IPUTBOX : int {
    IPUTBOX_ACCOUNT = 0,
    IPUTBOX_PASSWORD = 1,
    IPUTBOX_PASSWORD_AGAIN = 2,
    IPUTBOX_NICKNAME = 3,
    IPUTBOX_TEXT = 4, ///< free text that goes nowhere
    IPUTBOX_FEEDBACK = 5,
    IPUTBOX_SEARCH_FRIEND = 6, ///< a player id: starts a friend search
    IPUTBOX_QQ = 7,
    IPUTBOX_QQ_SURE = 8,
    IPUTBOX_PHONE = 9,
    IPUTBOX_PHONE_SURE = 10,
    IPUTBOX_EXCHANGE_NAME = 11,
    IPUTBOX_EXCHANGE_PHONE = 12,
    IPUTBOX_EXCHANGE_MAIL = 13, ///< the postcode
    IPUTBOX_EXCHANGE_ADDRESS = 14,
    IPUTBOX_EXCHANGE_GIFT = 15
};

/// Posted when a feedback text was stored; the object is the name itself.
inline constexpr char kNotificationUpdateFeedback[] = "notification_update_feedback";
/// Posted when a delivery address was stored; the object is the name itself.
inline constexpr char kNotificationUpdateAddress[] = "notification_update_adrss";

// The prompts that a box shows as its text, and the messages of the checks that replace a typed text.
inline constexpr char kAccountPrompt[] = "请输入账号";
inline constexpr char kPasswordPrompt[] = "请输入密码";
inline constexpr char kRegisterPrompt[] = "请输入6至12位英文或数字";
inline constexpr char kSearchPrompt[] = "请输入需要查找的玩家ID";
inline constexpr char kNicknameTooLong[] = "昵称不能超过5个字";
inline constexpr char kNicknameBanned[] = "含有敏感词";
inline constexpr char kNotLatin[] = "含有中文或未知字符";
inline constexpr char kWrongLength[] = "长度在6到12之间";
inline constexpr char kNotLatinOfForms[] = "含中文或者未知字符";
inline constexpr char kBadPlayerId[] = "您输入的玩家ID有误,请重新输入";
inline constexpr char kSearchSelf[] = "您不能搜索自己";
inline constexpr char kSearchFriend[] = "该用户已经是您的好友";

/// Every text field of the game is an edit box made here, and reports here when the player has finished with
/// it: the text is checked by the box's kind, may be replaced by a message, and is stored under the kind's key
/// (passwords in the credential store), or, for a player id, starts a friend search. The screens that own the
/// boxes read the stored keys when the player confirms a form.
///
/// A check that fails stores its message in place of the text, as earlier versions did; a form must refuse any
/// stored value for which isCheckMessage() holds.
class InputBox : public Singleton<InputBox>, public EditBoxDelegate {
public:
    static InputBox* getInstace() { return getInstance(); }

    /// A box of the size on a stretched background, with its placeholder, colours, limits and modes, reporting
    /// here; its tag is the kind. For an account or a password, a placeholder that is not one of the prompts is
    /// the saved value: it is kept under the kind's key and becomes the box's text. The caller places and adds
    /// the box.
    Handle<EditBox> createEditbox(const std::string& background, Size size, const char* placeholder, Color3B textColour,
                                  Color3B placeholderColour, int maxLength, EditBox::ReturnType returnType,
                                  EditBox::InputMode mode, EditBox::InputFlag flag, int fontSize, MENU_IPUTBOX kind);

    void editingDidBegin(EditBox& box) override;
    void editingDidEnd(EditBox& box) override;

    /// Stores or acts on a text as the kind of the box whose editing ended last says.
    void saveMessage(const std::string& text);
    /// Whether a stored value is a check's message rather than what the player typed.
    static bool isCheckMessage(std::string_view value);

    /// True when the text holds a character outside ASCII.
    static bool IncludeChinese(const char* text);
    /// True when the text is all digits, at least 8 of them.
    static bool IsNum(const char* text);
    /// Whether the player's friend list holds the account.
    static bool isFriend(int accountId);
    /// Puts a random nickname in the box made last and stores it, unchecked.
    void RandomInput();
    /// Twelve random letters and digits.
    static std::string getStrElem();
    /// As many stars as the text has bytes.
    static std::string ChanggePassWord(const std::string& text);

    int lastEditKind() const { return _lastEditKind; }

private:
    void searchFriend(const std::string& text);

    int _lastEditKind = -1;
    WeakHandle<EditBox> _lastEditBox;
};

} // namespace mirvo
