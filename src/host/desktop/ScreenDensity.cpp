/*
 * Works out a whole-number scale for a window. pixelsPerPoint first checks whether the drawable is
 * already larger than the window, and otherwise divides a density by 96. That density comes from
 * the X resources through desktopDpi, or from SDL's figure for the display when desktopDpi returns
 * 0.
 */
#include "host/desktop/ScreenDensity.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mirvo::desktop {
namespace {

constexpr float kPlainDpi = 96;

/// The Xft.dpi of the display's resources, which desktops set for their scale; 0 without one.
float desktopDpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL needs its version filled in before the call, or it refuses to give the window's details.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (!resources) {
        return 0;
    }
    // One resource a line, "name:<tabs or spaces>value".
    constexpr std::string_view kName = "Xft.dpi:";
    for (std::string_view rest = resources; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // The last line may have no newline, so both the end and the step past it are held to what
        // is left.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.starts_with(kName)) {
            const std::string value(line.substr(kName.size()));
            const float dpi = std::strtof(value.c_str(), nullptr);
            return std::isfinite(dpi) && dpi > 0 ? dpi : 0;
        }
    }
    return 0;
}

} // namespace

int pixelsPerPoint(SDL_Window* window) {
    int points = 0;
    int pixels = 0;
    int unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &pixels, &unused);
    if (pixels > points) {
        return 1;
    }
    float dpi = desktopDpi(window);
    if (dpi <= 0 && SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window)), nullptr, &dpi, nullptr) != 0) {
        return 1;
    }
    // Halves round up: 144 / 96 = 1.5 gives 2, while 120 / 96 = 1.25 gives 1. Very low densities
    // would round to 0 and are raised to 1.
    return std::max(1, static_cast<int>(std::lround(dpi / kPlainDpi)));
}

} // namespace mirvo::desktop
