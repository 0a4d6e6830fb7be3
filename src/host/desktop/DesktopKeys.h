#pragma once

#include "engine/Geometry.h"

#include <SDL.h>

#include <filesystem>

namespace mirvo::desktop {

class DesktopBridge;

/// Where a point of the window, in its points, lies in the game's design area.
Vec2 windowToDesign(SDL_Window* window, int x, int y);

/// Full screen on the desktop, as the desktop's own (no change of mode), with bars beside the 9:16 picture, or the
/// window; the choice is kept in the data folder for the next start.
class WindowMode {
public:
    WindowMode(SDL_Window* window, std::filesystem::path dataDir);
    /// Whether the last game ended in full screen.
    static bool remembered(const std::filesystem::path& dataDir);
    void setFullScreen(bool on);
    void toggle() { setFullScreen(!fullScreen()); }
    bool fullScreen() const;

private:
    SDL_Window* m_window;
    std::filesystem::path m_dataDir;
};

/// The desktop's keys and wheel, each as the touch it stands for: Escape presses the screen's back or close
/// button, Tab and Shift+Tab move between a form's text boxes, Enter presses its main button, the arrows and the
/// wheel scroll lists and page the paged views, the space bar shakes the phone, and F11 or Alt+Enter switch full
/// screen.
class DesktopKeys {
public:
    DesktopKeys(SDL_Window* window, DesktopBridge& bridge, WindowMode& mode)
        : m_window(window), m_bridge(bridge), m_mode(mode) {}

    void key(const SDL_KeyboardEvent& event);
    void wheel(const SDL_MouseWheelEvent& event);

private:
    /// The keys that edit rather than type while a text box is in use; the input method keeps those it needs while
    /// composing. Whether the key was one.
    bool editKey(const SDL_KeyboardEvent& event);

    SDL_Window* m_window;
    DesktopBridge& m_bridge;
    WindowMode& m_mode;
    /// A touchpad's scroll comes in parts of a notch; they add up to whole ones.
    Vec2 m_wheel;
};

} // namespace mirvo::desktop
