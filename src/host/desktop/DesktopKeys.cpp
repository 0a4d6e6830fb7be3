/*
 * Turns SDL key and wheel events into touches and edits of the game, and switches and remembers
 * full screen. A key passes through a fixed order: the full-screen keys, Escape and Tab come
 * first, then editKey may claim it for the text box in use, and what is left shakes, presses the
 * main button or scrolls. Wheel movement gathers in m_wheel until it makes a whole notch.
 */
#include "host/desktop/DesktopKeys.h"

#include "engine/Director.h"
#include "engine/KeyInput.h"
#include "engine/Log.h"
#include "host/desktop/DesktopBridge.h"
#include "host/desktop/Files.h"

#include <cmath>

namespace mirvo::desktop {
namespace {

constexpr char kWindowModeFile[] = "window-mode";
constexpr char kFullScreen[] = "fullscreen";
constexpr char kWindowed[] = "window";

bool isReturn(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

} // namespace

Vec2 windowToDesign(SDL_Window* window, int x, int y) {
    // Window positions are in points; on a HiDPI screen the renderer has more pixels than that.
    int points = 0;
    int pixels = 0;
    int unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &pixels, &unused);
    // A window 450 points wide drawn with 900 pixels gives 2, so x = 100 becomes pixel 200. The
    // ratio of the widths serves for y as well, and 1 stands in when either width is unknown.
    const float ratio = points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    return Director::getInstance()->outputToDesign({static_cast<float>(x) * ratio, static_cast<float>(y) * ratio});
}

WindowMode::WindowMode(SDL_Window* window, std::filesystem::path dataDir)
    : m_window(window), m_dataDir(std::move(dataDir)) {}

bool WindowMode::remembered(const std::filesystem::path& dataDir) {
    const auto kept = readFile(dataDir / kWindowModeFile);
    // Only the start is compared, because setFullScreen ends the word with a newline. A missing or
    // unreadable file means the window.
    return kept && kept->starts_with(kFullScreen);
}

bool WindowMode::fullScreen() const {
    // This SDL flag has more than one bit and shares one with the full screen that changes the
    // display mode, so the whole mask is compared.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowMode::setFullScreen(bool on) {
    // The choice is written only after the switch has worked, so a refused one leaves the
    // remembered mode alone.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning("Full screen could not be {} ({})", on ? "entered" : "left", SDL_GetError());
        return;
    }
    if (!writePrivateFile(m_dataDir / kWindowModeFile, std::string(on ? kFullScreen : kWindowed) + "\n")) {
        log::warning("The choice of full screen could not be kept in {}", m_dataDir.string());
    }
}

void DesktopKeys::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool repeat = event.repeat != 0;
    // Alt+Enter has to be caught before editKey, which would take it as a Return. Repeats are
    // swallowed too, or a held key would flip the window back and forth.
    if (key == SDLK_F11 || (isReturn(key) && (event.keysym.mod & KMOD_ALT))) {
        if (!repeat) {
            m_mode.toggle();
        }
        return;
    }
    if (key == SDLK_ESCAPE) {
        // Held down, it would go back through screen after screen.
        if (!repeat) {
            keys::pressButton(ButtonRole::Back);
        }
        return;
    }
    if (key == SDLK_TAB) {
        keys::moveTextFocus((event.keysym.mod & KMOD_SHIFT) != 0);
        return;
    }
    // With a text box in use every remaining key stops here, so a space does not shake and the
    // arrows do not scroll.
    if (editKey(event)) {
        return;
    }
    switch (key) {
    case SDLK_SPACE:
        // Outside a text box the space bar is the shake of the phone.
        if (!repeat) {
            m_bridge.shake();
        }
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (!repeat) {
            keys::pressButton(ButtonRole::Main);
        }
        break;
    case SDLK_UP:
        keys::scrollFront({0, -1});
        break;
    case SDLK_DOWN:
        keys::scrollFront({0, 1});
        break;
    case SDLK_LEFT:
        keys::scrollFront({-1, 0});
        break;
    case SDLK_RIGHT:
        keys::scrollFront({1, 0});
        break;
    default:
        break;
    }
}

bool DesktopKeys::editKey(const SDL_KeyboardEvent& event) {
    Director& director = *Director::getInstance();
    TextReceiver* box = director.textFocus();
    if (!box || !SDL_IsTextInputActive()) {
        return false;
    }
    switch (event.keysym.sym) {
    case SDLK_BACKSPACE:
        director.handleEditKey(EditKey::Backspace);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
        // A line of a form ends, and the form's main button is pressed; a text of many lines takes a new one.
        const bool endsLine = !box->takesNewLines();
        director.handleEditKey(EditKey::Return);
        // A held Enter goes on repeating as an edit but presses the button once.
        if (endsLine && !event.repeat) {
            keys::pressButton(ButtonRole::Main);
        }
        break;
    }
    // A plain v needs nothing here, since SDL delivers typed letters as text input events.
    case SDLK_v:
        if (event.keysym.mod & KMOD_CTRL) {
            director.handleEditKey(EditKey::Paste);
        }
        break;
    default:
        break;
    }
    return true;
}

void DesktopKeys::wheel(const SDL_MouseWheelEvent& event) {
    const float flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // Turned away from the player, the wheel goes back up a list.
    m_wheel = m_wheel + Vec2{event.preciseX * flip, -event.preciseY * flip};
    // Three events of 0.4 add up to 1.2: the third scrolls one notch and leaves 0.2. Truncating
    // treats both directions alike, where rounding down would turn -0.4 into a full notch.
    const Vec2 notches{std::trunc(m_wheel.x), std::trunc(m_wheel.y)};
    if (notches.x == 0 && notches.y == 0) {
        return;
    }
    m_wheel = m_wheel - notches;
    keys::scrollAt(windowToDesign(m_window, event.mouseX, event.mouseY), notches);
}

} // namespace mirvo::desktop
