/*
 * Puts a notice on screen with SDL alone and blocks the calling thread until the player closes it.
 * showMessageBox chooses the font, starts SDL's video and SDL_ttf where they are not yet running,
 * and afterwards shuts down just the parts it started itself. In between, runBox sets the text
 * first, because the height of the window follows from the height of the wrapped text. It then
 * draws the whole box again after each event until one of them closes it.
 */
#include "host/desktop/MessageBox.h"

#include "engine/Log.h"
#include "engine/sdl/SdlGlyphSource.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace mirvo::desktop {
namespace {

constexpr int kWidth = 560;
constexpr int kPadding = 28;
constexpr int kFontSize = 20;
// Only w and h are read. runBox works out the position once it knows the height of the box.
constexpr SDL_Rect kButtonSize{0, 0, 140, 46};
constexpr SDL_Color kPanel{0x26, 0x37, 0x7f, 255};
constexpr SDL_Color kRim{0x5f, 0x86, 0xe8, 255};
constexpr SDL_Color kText{255, 255, 255, 255};
constexpr SDL_Color kButton{0xee, 0x6f, 0x12, 255};
constexpr char kOkCaption[] = "好 OK";
constexpr char kOkCaptionLatin[] = "OK";

/// Any font the desktop has, for the English where the Chinese font is missing.
std::optional<std::filesystem::path> anyFont() {
    if (!FcInit()) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the match, so it is copied into the path before
            // FcPatternDestroy frees it.
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();
    return found;
}

// One deleter with an overload for each SDL type, so that Owned works for all four. In runBox the
// owners are released in reverse order of declaration: textures, renderer, window, font. The
// textures have to go before the renderer, since SDL frees a renderer's remaining textures along
// with it.
struct Closer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
template <class T>
using Owned = std::unique_ptr<T, Closer>;

/// The text set once, wrapped to the box's width.
Owned<SDL_Texture> setText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int wrap, SDL_Rect& size) {
    // Lines break at the wrap width and at each newline in the text. On failure the result is null
    // and, when no surface could be made, size is left as it was.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kText, static_cast<Uint32>(wrap));
    if (!surface) {
        return nullptr;
    }
    size = {0, 0, surface->w, surface->h};
    Owned<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer, surface));
    // The texture has its own copy of the pixels, so the surface can go whether or not the texture
    // was made.
    SDL_FreeSurface(surface);
    return texture;
}

void fill(SDL_Renderer* renderer, SDL_Rect rect, SDL_Color colour) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, &rect);
}

/// The box, from its opening to its closing, with SDL's video running.
bool runBox(const std::string& title, const std::string& text, const std::filesystem::path& fontFile, bool chinese) {
    Owned<TTF_Font> font(TTF_OpenFont(fontFile.c_str(), kFontSize));
    if (!font) {
        return false;
    }
    // The window starts hidden with a provisional height of 200, so the player does not see it
    // change size once the text has been measured.
    Owned<SDL_Window> window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                              200, SDL_WINDOW_HIDDEN));
    if (!window) {
        return false;
    }
    Owned<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        return false;
    }
    SDL_Rect textSize{};
    SDL_Rect captionSize{};
    // The text may take 560 - 2 * 28 = 504 pixels, which leaves the padding free on both sides.
    auto message = setText(renderer.get(), font.get(), text, kWidth - 2 * kPadding, textSize);
    auto caption = setText(renderer.get(), font.get(), chinese ? kOkCaption : kOkCaptionLatin, kWidth, captionSize);
    if (!message || !caption) {
        return false;
    }
    // Padding above the text, between text and button, and below the button. A text 100 pixels
    // high gives 28 + 100 + 28 + 46 + 28 = 230, and the button then sits at x = (560 - 140) / 2 =
    // 210 and y = 230 - 28 - 46 = 156.
    const int height = kPadding + textSize.h + kPadding + kButtonSize.h + kPadding;
    SDL_SetWindowSize(window.get(), kWidth, height);
    SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    const SDL_Rect button{(kWidth - kButtonSize.w) / 2, height - kPadding - kButtonSize.h, kButtonSize.w,
                          kButtonSize.h};
    SDL_ShowWindow(window.get());
    SDL_RaiseWindow(window.get());
    for (bool open = true; open;) {
        // The rim colour covers the whole window and the panel is laid over it 2 pixels further
        // in, which leaves a border 2 pixels wide.
        fill(renderer.get(), {0, 0, kWidth, height}, kRim);
        fill(renderer.get(), {2, 2, kWidth - 4, height - 4}, kPanel);
        const SDL_Rect textAt{kPadding, kPadding, textSize.w, textSize.h};
        SDL_RenderCopy(renderer.get(), message.get(), nullptr, &textAt);
        fill(renderer.get(), button, kButton);
        const SDL_Rect captionAt{button.x + (button.w - captionSize.w) / 2, button.y + (button.h - captionSize.h) / 2,
                                 captionSize.w, captionSize.h};
        SDL_RenderCopy(renderer.get(), caption.get(), nullptr, &captionAt);
        SDL_RenderPresent(renderer.get());

        SDL_Event event;
        // Waiting keeps the box idle between events. A failed wait ends the loop, and the box
        // still counts as shown.
        if (!SDL_WaitEvent(&event)) {
            break;
        }
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            // Other window events, such as being uncovered, leave the box open and so lead to a
            // fresh drawing at the top of the loop.
            open = event.window.event != SDL_WINDOWEVENT_CLOSE;
            break;
        case SDL_KEYDOWN:
            open = !(event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                     event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_SPACE);
            break;
        case SDL_MOUSEBUTTONUP: {
            const SDL_Point at{event.button.x, event.button.y};
            open = !(event.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&at, &button));
            break;
        }
        default:
            break;
        }
    }
    return true;
}

} // namespace

bool showMessageBox(const std::string& title, const std::string& chinese, const std::string& english) {
    std::optional<std::filesystem::path> fontFile;
    if (const auto fonts = FontSet::find()) {
        fontFile = fonts->regular.path;
    }
    // Has to be noted before the fallback below fills fontFile, because it decides whether the
    // Chinese text and caption are used.
    const bool hasChinese = fontFile.has_value();
    if (!fontFile) {
        fontFile = anyFont();
    }
    if (!fontFile) {
        return false;
    }
    // A caller may already have video running with windows of its own, so its state is remembered
    // and left as it was found.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::debug("No message box: {}", SDL_GetError());
        return false;
    }
    const bool ttfWasUp = TTF_WasInit() > 0;
    bool shown = false;
    if (ttfWasUp || TTF_Init() == 0) {
        shown = runBox(title, hasChinese ? chinese + "\n\n" + english : english, *fontFile, hasChinese);
        if (!ttfWasUp) {
            TTF_Quit();
        }
    }
    if (!videoWasUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return shown;
}

} // namespace mirvo::desktop
