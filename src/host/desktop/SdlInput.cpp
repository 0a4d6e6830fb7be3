#include "host/desktop/SdlInput.h"

#include <SDL.h>

#include <cmath>

namespace mirvo::desktop {

SdlTextInput::SdlTextInput() {
    // SDL starts with text input on; typing means nothing until an edit box asks for it.
    SDL_StopTextInput();
}

void SdlTextInput::start(Rect area) {
    // The area comes in pixels of the renderer, the input method wants window points.
    SDL_Rect rect{static_cast<int>(std::lround(area.minX())), static_cast<int>(std::lround(area.minY())),
                  static_cast<int>(std::lround(area.size.width)), static_cast<int>(std::lround(area.size.height))};
    if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        int pixels = 0;
        int points = 0;
        int unused = 0;
        SDL_GetWindowSize(window, &points, &unused);
        if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
            SDL_GetRendererOutputSize(renderer, &pixels, &unused);
        }
        if (pixels > 0 && points > 0 && pixels != points) {
            const double ratio = static_cast<double>(points) / pixels;
            rect = {static_cast<int>(rect.x * ratio), static_cast<int>(rect.y * ratio),
                    static_cast<int>(rect.w * ratio), static_cast<int>(rect.h * ratio)};
        }
    }
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
    m_active = true;
}

void SdlTextInput::stop() {
    SDL_StopTextInput();
    m_active = false;
}

void SdlClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

std::string SdlClipboard::text() const {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

} // namespace mirvo::desktop
