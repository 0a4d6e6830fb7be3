#pragma once

struct SDL_Window;

namespace mirvo::desktop {

/// How many pixels the window should give each of its points: 2 on a screen of 192 dots an inch where the window
/// system counts in pixels and leaves the window at its size in pixels; 1 on a plain screen, and where the system
/// scales windows itself, their drawable then being larger than the window already. The density is the screen's
/// own, or on an X display the desktop's setting for it (Xft.dpi) when it has one.
int pixelsPerPoint(SDL_Window* window);

} // namespace mirvo::desktop
