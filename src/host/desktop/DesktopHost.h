#pragma once

namespace mirvo::desktop {

/// Runs the game in a window of the desktop until the player closes it; returns the exit code. Every reason not
/// to start is one line on standard error and, where a display can show one, a message box.
int runDesktop(int argc, const char* const* argv);

} // namespace mirvo::desktop
