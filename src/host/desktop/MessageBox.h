#pragma once

#include <string>

namespace mirvo::desktop {

/// Shows a message in a small window of its own, in the game's Chinese font, with an OK button, and returns when
/// the player closes it: OK, Enter, Escape or the window's own close. Where the Chinese font is missing, any font
/// of the desktop sets the English alone. False, and nothing shown, when no window can open.
bool showMessageBox(const std::string& title, const std::string& chinese, const std::string& english);

} // namespace mirvo::desktop
