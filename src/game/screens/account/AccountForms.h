#pragma once

// What the account-login and registration forms share: their backdrop with the logo, their captions and
// edit boxes, their back button, and the test that nothing a box refused is sent.

#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "game/kit/InputBox.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace mirvo {

/// The backdrop, the small frame and the logo over the whole form; hands back the frame, which holds the boxes.
Node* addFormBackground(Node& form);
/// A caption of the form, centred on its position.
void addFormLabel(Node& form, const char* text, float fontSize, Vec2 position);
/// An edit box of the forms on the frame, at most 15 characters.
Handle<EditBox> addFormBox(Node& frame, const char* placeholder, EditBox::InputFlag flag, MENU_IPUTBOX kind,
                           Vec2 position);
/// The round back button in the top-left corner.
void addFormBackButton(Menu& menu, MenuItem::Callback callback, int tag = Node::kNoTag);
/// The message that a box stored in place of one of these values when it refused what was typed; nothing when
/// every value is what the player typed. A form shows it and sends nothing.
std::optional<std::string> checkWarning(std::initializer_list<std::string> values);

} // namespace mirvo
