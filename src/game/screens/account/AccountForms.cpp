/*
 * Builds the parts that the account forms have in common and screens typed values before a form
 * sends them. A form calls addFormBackground first and passes the frame it gets back to
 * addFormBox, while captions go on the form itself and the back button on the form's menu. No
 * state is kept here between calls, and checkWarning looks only at the values handed to it.
 */
#include "game/screens/account/AccountForms.h"

#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kLogo[] = "Register/logo.png";
constexpr char kBoxPicture[] = "Register/w_inputBottom.png";
constexpr char kFormBackButton[] = "PublicUI/go_back.png";
constexpr float kLogoScale = 0.65f;
constexpr int kLogoZ = 2;
constexpr int kBoxZ = 2;
constexpr Size kBoxSize{506, 84};
constexpr Color3B kBoxGrey{166, 166, 166};
constexpr int kBoxCharacters = 15;
constexpr int kBoxFontSize = 38;

} // namespace

// The returned pointer does not own the frame. The form holds it as a child, so the pointer is
// good only while the frame stays there.
Node* addFormBackground(Node& form) {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    addSprite(form, kBackground, VisibleRect::center(), {.scale = kBackdropScale});
    auto frame = GameCapacity::createSmallFrame();
    form.addChild(frame);
    // Centred, as on the login screen: the planet and the title are one picture, its name clear of the form's cap.
    addSprite(form, kLogo, {0.5f * w, 0.792f * h}, {.scale = kLogoScale, .slot = {.z = kLogoZ}});
    return frame.get();
}

void addFormLabel(Node& form, const char* text, float fontSize, Vec2 position) {
    // Under a form opened over this one, as the registration form is over the account form.
    addLabel(form, text, fontSize, position);
}

Handle<EditBox> addFormBox(Node& frame, const char* placeholder, EditBox::InputFlag flag, MENU_IPUTBOX kind,
                           Vec2 position) {
    auto box = InputBox::getInstace()->createEditbox(kBoxPicture, kBoxSize, placeholder, kBoxGrey, kBoxGrey,
                                                     kBoxCharacters, EditBox::ReturnType::Done,
                                                     EditBox::InputMode::SingleLine, flag, kBoxFontSize, kind);
    box->setPosition(position);
    // The frame keeps the box as its child, so a caller may drop the returned handle, as the
    // account-login form does.
    frame.addChild(box, kBoxZ);
    return box;
}

// The tag lets one callback serve several items of a menu, which then tells them apart by it.
void addFormBackButton(Menu& menu, MenuItem::Callback callback, int tag) {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    addButton(menu, kFormBackButton, "", {0.1f * w, 0.95f * h}, std::move(callback), {.slot = {.tag = tag}});
}

std::optional<std::string> checkWarning(std::initializer_list<std::string> values) {
    for (const auto& value : values) {
        // The first refused value wins: if account and password both hold a message,
        // checkWarning({account, password}) returns the account's, and the password's turn comes
        // at a later try.
        if (InputBox::isCheckMessage(value)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace mirvo
