#include "host/desktop/DesktopHost.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlGlyphSource.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/app/Application.h"
#include "host/desktop/DesktopBridge.h"
#include "host/desktop/DesktopKeys.h"
#include "host/desktop/InProcessServer.h"
#include "host/desktop/KeyStore.h"
#include "host/desktop/Options.h"
#include "host/desktop/Profile.h"
#include "host/desktop/ScreenDensity.h"
#include "host/desktop/SdlInput.h"
#include "host/desktop/StartFailure.h"
#include "tables/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace mirvo::desktop {
namespace {

constexpr int kWindowHeight = 960;
/// The smallest window, 9:16 as the game is.
constexpr SDL_Point kSmallestWindow{180, 320};
/// Room left on the screen for the window's title bar, in points.
constexpr int kTitleBarRoom = 40;
/// How often a minimised game looks for the events that bring it back, in seconds.
constexpr double kBackgroundPoll = 0.1;
constexpr double kFrameSeconds = 1.0 / 60.0;
/// A longer frame is counted as this long, so that a stall does not make the game jump.
constexpr double kLongestFrame = 0.25;

bool hasValue(const char* variable) {
    return variable && *variable;
}

constexpr char kWindowTitle[] = "答题星球 (Mirvo)";
constexpr char kWindowIcon[] = "Icon/mirvo.png";
constexpr int kWindowIconSize = 64;

/// The largest 9:16 size of at most this height that fits the window's screen (the first before there is a
/// window) with room for the title bar, in points. 540 × 960 where it fits.
SDL_Point fittingWindowSize(SDL_Window* window, int height) {
    SDL_Rect usable{};
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.h > 0) {
        height = std::min(height, usable.h - kTitleBarRoom);
        height = std::min(height, usable.w * 16 / 9);
    }
    height = std::max(height, kSmallestWindow.y);
    return {static_cast<int>(std::lround(height * 9.0 / 16.0)), height};
}

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// Turns the window's events into the game's: the mouse is the finger, minimising is the background, and the keys
/// and the wheel stand for touches.
class EventPump {
public:
    EventPump(SDL_Window* window, Application& app, DesktopKeys& keys) : m_window(window), m_app(app), m_keys(keys) {
        SDL_GetWindowSize(window, &m_width, &m_height);
    }

    bool running() const { return m_running; }
    bool inBackground() const { return m_background; }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            m_running = false;
            break;
        case SDL_WINDOWEVENT:
            window(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The graphics driver dropped what was drawn into textures, the picture of what stays still among it.
            Director::getInstance()->targetsLost();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_pressed) {
                m_pressed = true;
                touch(TouchPhase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_pressed) {
                touch(TouchPhase::Moved, event.motion.x, event.motion.y);
            }
            break;
        case SDL_TEXTINPUT:
            Director::getInstance()->handleTextInput(event.text.text);
            break;
        case SDL_TEXTEDITING:
            Director::getInstance()->handleTextComposition(event.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            Director::getInstance()->handleTextComposition(event.editExt.text ? event.editExt.text : "");
            SDL_free(event.editExt.text);
            break;
        case SDL_KEYDOWN:
            // Not while the mouse holds a touch, which a tap of the key's would end.
            if (!m_pressed) {
                m_keys.key(event.key);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (!m_pressed && !m_background) {
                m_keys.wheel(event.wheel);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // SDL keeps the mouse while a button is held, so the release comes even outside the window.
            if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
                m_pressed = false;
                touch(TouchPhase::Ended, event.button.x, event.button.y);
            }
            break;
        default:
            break;
        }
    }

private:
    void window(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!m_background) {
                m_background = true;
                m_pressed = false; // the director cancels the touch it had
                m_app.enterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The game draws only what changed, and the desktop may have lost the window's picture meanwhile.
            Director::getInstance()->redraw();
            if (m_background && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) {
                m_background = false;
                m_app.enterForeground();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::getInstance()->redraw();
            keepShape(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus is no background, but a press whose release goes elsewhere must still end.
            if (m_pressed) {
                m_pressed = false;
                touch(TouchPhase::Cancelled, m_lastX, m_lastY);
            }
            break;
        default:
            break;
        }
    }

    /// Brings a window that the player resized back to 9:16, following the side that changed most. A maximised or
    /// full-screen window keeps the shape the desktop gives it, with bars beside the picture.
    void keepShape(int width, int height) {
        if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) {
            m_width = width;
            m_height = height;
            return;
        }
        const double widthChange = m_width > 0 ? std::abs(width - m_width) / static_cast<double>(m_width) : 0;
        const double heightChange = m_height > 0 ? std::abs(height - m_height) / static_cast<double>(m_height) : 1;
        int wantedWidth = width;
        int wantedHeight = height;
        if (widthChange > heightChange) {
            wantedHeight = static_cast<int>(std::lround(width * 16.0 / 9.0));
        } else {
            wantedWidth = static_cast<int>(std::lround(height * 9.0 / 16.0));
        }
        // Never past the screen: the largest 9:16 size that fits it is as far as a window grows.
        const SDL_Point largest = fittingWindowSize(m_window, std::numeric_limits<int>::max());
        if (wantedHeight > largest.y) {
            wantedWidth = largest.x;
            wantedHeight = largest.y;
        }
        m_width = wantedWidth;
        m_height = wantedHeight;
        // Within a pixel is the shape already; asking again would only start a tug with the window manager.
        if (std::abs(wantedWidth - width) > 1 || std::abs(wantedHeight - height) > 1) {
            SDL_SetWindowSize(m_window, wantedWidth, wantedHeight);
        }
    }

    void touch(TouchPhase phase, int x, int y) {
        m_lastX = x;
        m_lastY = y;
        Director::getInstance()->handleTouch(phase, 0, windowToDesign(m_window, x, y));
    }

    SDL_Window* m_window;
    Application& m_app;
    DesktopKeys& m_keys;
    bool m_running = true;
    bool m_background = false;
    bool m_pressed = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_width = 0; ///< the window's size as last kept, in points
    int m_height = 0;
};

void runFrames(SDL_Window* window, Application& app, DesktopKeys& keys, InProcessServer* server) {
    EventPump pump(window, app, keys);
    double last = now();
    double next = last;
    while (pump.running()) {
        // Asleep until the next frame is due, or an event comes.
        SDL_Event event;
        for (double wait = next - now(); wait > 0; wait = next - now()) {
            if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(wait * 1000))))) {
                pump.handle(event);
            }
            if (!pump.running()) {
                return;
            }
        }
        while (SDL_PollEvent(&event)) {
            pump.handle(event);
        }
        // The game's own servers go on while the game is minimised, as servers elsewhere would.
        if (server) {
            server->poll();
        }
        const double start = now();
        if (pump.inBackground()) {
            // Nothing runs while minimised; the time spent so is not counted when the game comes back.
            last = start;
            next = start + kBackgroundPoll;
            continue;
        }
        app.frame(static_cast<float>(std::min(start - last, kLongestFrame)));
        last = start;
        next += kFrameSeconds;
        if (next < start) {
            next = start + kFrameSeconds; // after a stall, one frame at a time again rather than a burst
        }
    }
}

/// Lets SDL open a desktop's windows only: without them it would take over the console's screen. Says why
/// there is no display to open the window on, or nothing; SDL_VIDEODRIVER, when set, still chooses.
std::optional<std::string> chooseVideoDriver() {
    if (hasValue(std::getenv("SDL_VIDEODRIVER"))) {
        return std::nullopt;
    }
    const bool x11 = hasValue(std::getenv("DISPLAY"));
    const bool wayland = hasValue(std::getenv("WAYLAND_DISPLAY"));
    if (!x11 && !wayland) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    return std::nullopt;
}

/// What the game needs of the desktop once SDL has started.
struct Desktop {
    const std::filesystem::path& folder;
    const FontSet& fonts;
    KeyStore& keys;
    /// Set once the key store has stopped answering.
    const bool& keyStoreLost;
    std::string servers;
    InProcessServer* server;
    const Options& options;
};

/// Gives the window the game's icon, from the baked pictures.
void setWindowIcon(SDL_Window* window) {
    const auto file = bakedAssetsDirectory() / kWindowIcon;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        log::warning("The window has no icon: {} ({})", file.string(), IMG_GetError());
        return;
    }
    // The whole picture would be larger than a request to the X server may be; a desktop shows icons far smaller.
    SDL_Surface* small =
        SDL_CreateRGBSurfaceWithFormat(0, kWindowIconSize, kWindowIconSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (small && SDL_BlitScaled(icon, nullptr, small, nullptr) == 0) {
        SDL_SetWindowIcon(window, small);
    } else {
        log::warning("The window has no icon: {}", SDL_GetError());
    }
    SDL_FreeSurface(small);
    SDL_FreeSurface(icon);
}

/// Opens the window and plays in it until the player closes it; gives the exit code and leaves SDL running.
int playInWindow(const Desktop& desktop) {
    const SDL_Point size = fittingWindowSize(nullptr, kWindowHeight);
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        return reportStartFailure(noDisplay(std::string("no window could be opened: ") + SDL_GetError()));
    }
    SDL_SetWindowMinimumSize(window, kSmallestWindow.x, kSmallestWindow.y);
    setWindowIcon(window);
    WindowMode mode(window, desktop.options.dataDir);
    if (desktop.options.fullScreen || WindowMode::remembered(desktop.options.dataDir)) {
        mode.setFullScreen(true);
    }
    // Shown once it has its icon and its size, so that the desktop never shows it without them.
    SDL_ShowWindow(window);
    int exitCode = 0;
    {
        auto renderer = SdlRenderer::forWindow(window);
        if (!renderer) {
            const std::string why = SDL_GetError();
            SDL_DestroyWindow(window);
            return reportStartFailure(otherFailure("cannot draw in the window (" + why + ")"));
        }
        log::debug("Drawing {}", renderer->accelerated() ? "on the graphics card" : "in software");
        // On a dense screen the window is as large as elsewhere, in pixels enough to draw it sharp.
        if (const int density = pixelsPerPoint(window); density > 1) {
            const SDL_Point dense = fittingWindowSize(window, kWindowHeight * density);
            SDL_SetWindowMinimumSize(window, kSmallestWindow.x * density, kSmallestWindow.y * density);
            SDL_SetWindowSize(window, dense.x, dense.y);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            log::debug("{} pixels a point: the window is {} × {} pixels", density, dense.x, dense.y);
        }
        log::debug("Pictures, sounds and tables from {}", bakedAssetsDirectory().string());
        SdlImageCodec images;
        SdlGlyphSource glyphs(desktop.fonts);
        SdlAudioDevice audio;
        if (!audio.audible()) {
            log::info("No sound device; the game plays silently");
        }
        SdlTextInput textInput;
        SdlClipboard clipboard;
        auto* secrets = desktop.keys.store.get();
        const Backend backend{renderer.get(), &images, &glyphs, &audio, &textInput, &clipboard, secrets};
        {
            Application::Config config{desktop.folder, bakedAssetsDirectory(), desktop.servers, {}, {}};
            if (desktop.server) {
                desktop.server->tellGame(config);
            }
            Application app(backend, std::move(config));
            DesktopBridge bridge(clipboard, desktop.folder);
            bridge.reportDevice();
            DesktopKeys keys(window, bridge, mode);
            app.start();
            runFrames(window, app, keys, desktop.server);
        }
        if (desktop.keyStoreLost) {
            exitCode = reportStartFailure({"The desktop's key store stopped answering: start it and play again",
                                           "桌面的密钥库不再响应：请启动它后再玩。"});
        }
    }
    SDL_DestroyWindow(window);
    return exitCode;
}

} // namespace

int runDesktop(int argc, const char* const* argv) {
    const ParsedOptions parsed = parseOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const Options& options = *parsed.options;
    // Chosen first, so that a message box saying why the game does not start opens where the window would.
    const auto displayMissing = chooseVideoDriver();

    const std::filesystem::path folder = profileFolder(options.dataDir, options.server);
    std::string error;
    bool inUse = false;
    auto profile = Profile::open(folder, error, &inUse);
    if (!profile) {
        return reportStartFailure(inUse ? profileInUse(folder) : profileUnwritable(folder, error));
    }
    if (!log::toFile(folder / "mirvo.log")) {
        return reportStartFailure(profileUnwritable(folder, "Cannot write " + (folder / "mirvo.log").string()));
    }

    auto fonts = FontSet::find();
    if (!fonts) {
        return reportStartFailure(noChineseFont());
    }
    // Long compositions of the input method come whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (displayMissing) {
        return reportStartFailure(noDisplay(*displayMissing));
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return reportStartFailure(noDisplay(SDL_GetError()));
    }

    bool keyStoreLost = false;
    KeyStore keys = openKeyStore(folder, SecretServiceStore::reachable, [&](const std::string& why) {
        if (!keyStoreLost) {
            keyStoreLost = true;
            log::error("The desktop's key store stopped answering ({}); the game ends so as not to lose the account",
                       why);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    if (!keys.store) {
        const int exitCode = reportStartFailure(keyStoreUnreachable(keys.error));
        SDL_Quit();
        return exitCode;
    }

    std::unique_ptr<InProcessServer> server;
    std::string servers = options.server;
    if (servers.empty()) {
        try {
            server = std::make_unique<InProcessServer>(folder, options.competitionEverySeconds);
        } catch (const server::StartError& failure) {
            const int exitCode =
                reportStartFailure(otherFailure(std::string("cannot start the game's servers: ") + failure.what()));
            SDL_Quit();
            return exitCode;
        }
        servers = server->configurationServer();
    }

    log::info("Mirvo {} starts with the data in {}; the whole log is in mirvo.log there", MIRVO_VERSION,
              folder.string());
    const int exitCode = playInWindow({folder, *fonts, keys, keyStoreLost, servers, server.get(), options});
    SDL_Quit();
    return exitCode;
}

} // namespace mirvo::desktop
