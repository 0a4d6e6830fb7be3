#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {
class Renderer;
} // namespace mirvo

namespace mirvo::drive {

/// Runs the real game without a display, through the same frame loop as the desktop, and acts on it as a player
/// would: by touch and by typing. Points are design points, y upwards. One driver at a time in a process, since
/// the game's services are the process's own.
class Driver {
public:
    struct Options {
        /// The player's data, as the game's --data-dir; empty for fresh data that is removed with the driver.
        std::filesystem::path dataDir;
        /// HOST:PORT of a running mirvo-server, played in real time; empty for the game's own servers, under the
        /// stepped clock.
        std::string server;
        std::uint32_t seed = 0;
        /// A competition session every so many seconds on the game's own servers; 0 keeps the timetable.
        std::int64_t competitionEverySeconds = 0;
        /// Given the renderer that draws into memory, the one that the game is to draw with: a wrapper that
        /// watches the draw calls, for a benchmark. It must outlive the driver. Empty for the renderer itself.
        std::function<Renderer*(Renderer&)> wrapRenderer;
        /// Where the stepped clock starts, in milliseconds since 1970; 0 for its usual start. A journey that comes
        /// back on a later day, or at a given hour, starts there.
        std::int64_t startMilliseconds = 0;
        /// The length of one frame. Longer frames play a long journey in fewer of them.
        double frameSeconds = 1.0 / 60.0;
        /// Whether every frame is drawn; a shot draws the screen in any case.
        bool draw = true;
        /// The size of the picture drawn in memory, in pixels: a window's, at one or two pixels a point.
        int outputWidth = 540;
        int outputHeight = 960;
    };

    /// One node that the player can see.
    struct NodeInfo {
        std::string className;
        int tag = -1;
        Rect box; ///< in design points, from its lower-left corner
        std::string text;
        std::string picture;
    };

    struct Stats {
        std::size_t liveNodes = 0;
        std::size_t textureBytes = 0;
        std::vector<std::string> missing; ///< assets asked for and not found
    };

    /// Starts the game and shows its first scene; throws std::runtime_error with one line when it cannot.
    explicit Driver(Options options);
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Runs frames of 1/60 s for this long.
    void step(double seconds);
    /// A finger put down and lifted again a few frames later.
    void tap(Vec2 point);
    /// A finger put down at one point, moved to another over a few frames, and lifted.
    void drag(Vec2 from, Vec2 to);
    /// A finger put down and held there, and the same finger lifted: a touch that lasts as long as the steps
    /// between the two.
    void press(Vec2 point);
    void release(Vec2 point);
    /// Taps the middle of the topmost shown node whose text is `textOrTag`, or, for a number, whose tag it is.
    /// False when there is none.
    bool tap(std::string_view textOrTag);
    /// Runs frames until a node with this text is shown, for at most `seconds`.
    bool waitFor(std::string_view text, double seconds = 10);
    /// Text for the edit box in use; false when none is.
    bool type(const std::string& text);
    /// A shake of the phone.
    void shake();

    /// The class of the running screen.
    std::string sceneClass() const;
    /// The shown nodes in drawing order.
    std::vector<NodeInfo> nodes() const;
    /// Writes the screen as a PNG.
    bool shot(const std::filesystem::path& file);
    Stats stats() const;
    double elapsedSeconds() const;
    /// HOST:PORT of the configuration server that the game was given: its own, or the one of --server.
    const std::string& configurationServer() const;

    /// Runs one command line of `mirvo-drive` and gives its answer, one line of JSON.
    std::string command(std::string_view line);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace mirvo::drive
