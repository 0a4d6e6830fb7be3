/*
 * Plays the game without a window: the picture is drawn in memory, sound is silent, and touches,
 * typed text and shakes come from calls or from text commands answered in JSON. Driver::command
 * parses a line and calls the same methods that C++ callers use, and whatever makes time pass goes
 * through State::frame. With no server address given, the game's servers run in this process under
 * a stepped clock; otherwise frames keep to real time. The constructor sets up profile, devices,
 * clock, servers and game in that order, and ~State takes the game, servers and clock down before
 * the profile folder.
 */
#include "drive/Driver.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Http.h"
#include "engine/Layer.h"
#include "engine/MissingAssets.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"
#include "engine/Touch.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlGlyphSource.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/app/Application.h"
#include "host/desktop/DesktopBridge.h"
#include "host/desktop/InProcessServer.h"
#include "host/desktop/Options.h"
#include "host/desktop/Profile.h"
#include "host/desktop/SealedFileStore.h"
#include "tables/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>

namespace mirvo::drive {
namespace {

/// A tap holds the finger down this many frames; a drag moves it over this many.
constexpr int kTapFrames = 4;
/// In a long step, one frame of so many is drawn.
constexpr long kFramesPerDrawing = 6;
// The press and the release each add a frame, so a whole drag plays fourteen.
constexpr int kDragFrames = 12;
// One day in seconds. Driver::step clamps to it, which also bounds the frame count, while the
// `step` command refuses anything longer.
constexpr double kLongestStep = 24 * 3600;
/// How long one stepped frame waits, in real time, for the HTTP answers still to come.
constexpr auto kHttpPatience = std::chrono::seconds(5);

/// The system's keyboard as the driver plays it: it only notes whether an edit box asked for it.
class DriverTextInput final : public TextInput {
public:
    // The rectangle is ignored, as no keyboard is drawn; Driver::type reads the flag to decide
    // whether text may be sent.
    void start(Rect) override { m_active = true; }
    void stop() override { m_active = false; }
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

// Keeps copied text inside the process, so a run neither reads nor changes the system's clipboard.
// The game and the desktop bridge are given the same object.
class MemoryClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override { m_text = text; }
    std::string text() const override { return m_text; }

private:
    std::string m_text;
};

// Makes a new, uniquely named folder for a driver that was given no data folder. State::ownFolder
// remembers it for removal.
std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirvo-drive-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in the string's own buffer, so after
    // success the pattern is the real path.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary profile");
    }
    return pattern;
}

/// The node's content rectangle in the scene, as the axis-aligned box around its four corners.
Rect sceneBox(const Node& node) {
    const Transform toScene = node.toSceneTransform();
    const Size size = node.contentSize();
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    // The search starts from the opposite extremes so that the first corner replaces all four. It
    // is lowest() and not min(), since min() of a float is the smallest positive value and would
    // hide negative corners.
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    // All four corners are needed because a rotation can make any of them the outermost: a node of
    // 10 by 20 turned a quarter gives a box of 20 by 10.
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
        const Vec2 point = toScene.apply(corner);
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// Reads a finite number that fills the whole text, whatever the locale. "1.5" gives 1.5; "1.5x",
// an empty text, a leading plus and "inf" give nothing.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits at runs of spaces and tabs, so "tap  10 20" gives three words and a blank line none. The
// words are views into the text and must not outlive it.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it; find_first_of then returns npos, which the minimum
        // turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        found.push_back(text.substr(start, end - start));
        at = end;
    }
    return found;
}

/// The text with every byte that is not part of well-formed UTF-8 replaced, so that the answer stays JSON.
std::string wellFormed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell how long the character is: 0xE4 begins with 1110,
        // so three bytes. A byte that cannot begin a character gets 0 and is replaced.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        // The length check comes first and stops the loop below from reading past the end when the
        // text breaks off inside a character.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            // Each following byte must have 10 as its top two bits.
            valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // These bytes are U+FFFD, the replacement character. Skipping a single byte keeps what
            // follows: 0xE4 and then "A" gives the replacement and "A".
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

/// A JSON string, quoted and escaped.
std::string jsonText(std::string_view text) {
    std::string out = "\"";
    // The loop keeps the repaired copy alive until it ends, so iterating over the temporary is
    // fine.
    for (const char c : wellFormed(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: bytes of Chinese text would be negative there
            // and would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

/// A number as JSON has it: at most two decimals, and no "-0".
std::string decimal(float value) {
    // 1.239 becomes 1.24, and -0.001 becomes -0.0, which equals 0 and is therefore printed as
    // plain zero below.
    const double rounded = std::round(static_cast<double>(value) * 100) / 100;
    return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
}

// The message is escaped, since it may repeat parts of the command line as they were typed.
std::string failure(std::string_view error) {
    return R"({"ok":false,"error":)" + jsonText(error) + "}";
}

std::string success() {
    return R"({"ok":true})";
}

/// The answer to `dump`: the running screen's class and the visible nodes in drawing order.
std::string dumpAnswer(std::string_view scene, const std::vector<Driver::NodeInfo>& nodes) {
    std::string out = R"({"ok":true,"scene":)" + jsonText(scene) + R"(,"nodes":[)";
    bool first = true;
    for (const Driver::NodeInfo& node : nodes) {
        out += first ? "" : ",";
        first = false;
        // Doubled braces are literal ones to fmt. The box is left, bottom or top edge as the scene
        // counts y, width and height; text and picture are left out below when empty.
        out += fmt::format(R"({{"class":{},"tag":{},"box":[{},{},{},{}])", jsonText(node.className), node.tag,
                           decimal(node.box.origin.x), decimal(node.box.origin.y), decimal(node.box.size.width),
                           decimal(node.box.size.height));
        if (!node.text.empty()) {
            out += R"(,"text":)" + jsonText(node.text);
        }
        if (!node.picture.empty()) {
            out += R"(,"picture":)" + jsonText(node.picture);
        }
        out += "}";
    }
    return out + "]}";
}

/// The answer to `stats`.
std::string statsAnswer(const Driver::Stats& now) {
    std::string out =
        fmt::format(R"({{"ok":true,"live_nodes":{},"texture_bytes":{},"missing":[)", now.liveNodes, now.textureBytes);
    for (std::size_t i = 0; i < now.missing.size(); ++i) {
        out += (i ? "," : "") + jsonText(now.missing[i]);
    }
    return out + "]}";
}

} // namespace

// All that one driver owns. It lives on the heap and stays put, because the game, the bridge and
// the installed clock are given pointers or references to its members.
struct Driver::State {
    Options options;
    std::filesystem::path ownFolder; ///< removed at the end, when the driver made the profile
    std::optional<desktop::Profile> profile;
    // Installed by address with setClock, so it must stay alive until ~State uninstalls it.
    SteppedClock clock;
    // True when the driver runs its own servers; it chooses in frame() between moving the clock
    // and sleeping.
    bool stepped = true;
    std::unique_ptr<SdlRenderer> renderer;
    std::optional<SdlImageCodec> images;
    std::optional<SdlGlyphSource> glyphs;
    std::optional<SdlAudioDevice> audio;
    DriverTextInput textInput;
    MemoryClipboard clipboard;
    std::optional<desktop::SealedFileStore> credentials;
    std::unique_ptr<desktop::InProcessServer> server;
    std::string servers; ///< HOST:PORT of the configuration server
    std::unique_ptr<Application> app;
    std::optional<desktop::DesktopBridge> bridge;
    // Adds up the nominal length of the frames, not measured time, so waits for HTTP answers do
    // not count.
    double elapsed = 0;
    int frames = 0;

    // Plays one frame. The clock moves first, then outstanding answers and pictures are brought
    // in, so the game sees the new time and the finished loads together.
    void frame() {
        if (stepped) {
            clock.advance(options.frameSeconds);
            awaitHttp();
            // Pictures loaded in the background are ready by the next frame, for the same reason.
            if (TextureCache* textures = TextureCache::existingInstance(); textures && textures->pendingLoads() > 0) {
                textures->finishLoading();
            }
        } else {
            // Real servers answer in real time, so the frames keep to it.
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(options.frameSeconds * 1e6)));
        }
        app->frame(static_cast<float>(options.frameSeconds));
        if (server) {
            // What the game sent in this frame is answered before the next one, however fast the frames run.
            server->settle();
        }
        elapsed += options.frameSeconds;
        ++frames;
    }

    /// The configuration server answers on a thread of its own, in real time. On the stepped clock the game
    /// waits for it, as it waits for the other servers, so that an answer takes no stepped time and a journey
    /// plays the same however busy the machine is.
    static void awaitHttp() {
        HttpClient* http = HttpClient::existingInstance();
        // The deadline is taken from the real steady clock, because the stepped one stands still
        // during this wait. When it passes, the frame goes on with requests still pending.
        const auto deadline = std::chrono::steady_clock::now() + kHttpPatience;
        while (http && http->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http->deliver();
            // The count is read again after delivery, so the last answer does not cost another
            // millisecond of sleep.
            if (http->pendingCount() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // Hands the event over without playing a frame; the callers play at least one afterwards. The
    // same 0 goes with each event, so the driver has one finger.
    void touch(TouchPhase phase, Vec2 point) { Director::getInstance()->handleTouch(phase, 0, point); }

    // Also runs when the Driver constructor throws, since the state is complete by then; a
    // temporary folder is thus removed after a failed start too.
    ~State() {
        // The order is the reverse of the setup: bridge and game go before the servers, and the
        // stepped clock is uninstalled once those users are gone. The folder is removed last,
        // after the stores opened on it are closed.
        bridge.reset();
        app.reset();
        server.reset();
        setClock(nullptr);
        credentials.reset();
        profile.reset();
        if (!ownFolder.empty()) {
            std::error_code ignored;
            // The overload with an error code reports failure without a filesystem_error, which
            // must not escape a destructor.
            std::filesystem::remove_all(ownFolder, ignored);
        }
    }
};

Driver::Driver() : Driver(Options{}) {}

// Throws std::runtime_error when the address is malformed or when the profile, fonts, renderer or
// servers cannot be had.
Driver::Driver(Options options) : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.options = std::move(options);
    if (state.options.dataDir.empty()) {
        state.ownFolder = freshFolder();
        state.options.dataDir = state.ownFolder;
    }
    if (!state.options.server.empty() && !desktop::isServerAddress(state.options.server)) {
        throw std::runtime_error("not HOST:PORT with a port from 1 to 65535: " + state.options.server);
    }
    // The folder depends on the server as well as on the data folder. Profile, credentials,
    // servers, game and bridge all get this same one.
    const std::filesystem::path folder = desktop::profileFolder(state.options.dataDir, state.options.server);
    std::string error;
    state.profile = desktop::Profile::open(folder, error);
    if (!state.profile) {
        throw std::runtime_error(error);
    }
    auto fonts = FontSet::find();
    if (!fonts) {
        throw std::runtime_error("no font for Chinese text was found; install Noto Sans CJK SC");
    }
    state.renderer = SdlRenderer::offscreen(state.options.outputWidth, state.options.outputHeight);
    if (!state.renderer) {
        throw std::runtime_error("cannot draw in memory");
    }
    state.images.emplace();
    state.glyphs.emplace(*fonts);
    state.audio.emplace(SdlAudioDevice::Output::Silent);
    state.credentials.emplace(folder);
    // An empty address means the driver runs the servers itself and may set the pace; a given
    // address means real time.
    state.stepped = state.options.server.empty();
    state.servers = state.options.server;
    if (state.stepped) {
        // Alone, the driver plays on the game's own servers, under the same stepped clock.
        if (state.options.startMilliseconds != 0) {
            state.clock = SteppedClock(state.options.startMilliseconds);
        }
        // Installed before the servers and the game are created, so both start on stepped time.
        setClock(&state.clock);
        try {
            state.server = std::make_unique<desktop::InProcessServer>(folder, state.options.competitionEverySeconds);
        } catch (const server::StartError& failure) {
            // Rethrown so that callers meet the same exception type as for the other failures
            // here.
            throw std::runtime_error(std::string("cannot start the game's servers: ") + failure.what());
        }
        state.servers = state.server->configurationServer();
    }
    // A wrapper may stand between the game and the renderer. State keeps owning the real one, and
    // shot() reads its pixels directly.
    Renderer* renderer =
        state.options.wrapRenderer ? state.options.wrapRenderer(*state.renderer) : state.renderer.get();
    const Backend backend{renderer,         &*state.images,   &*state.glyphs,     &*state.audio,
                          &state.textInput, &state.clipboard, &*state.credentials};
    Application::Config config{folder, bakedAssetsDirectory(), state.servers, {}, {}};
    if (state.server) {
        // The servers fill in the configuration before it is moved into the game.
        state.server->tellGame(config);
    }
    state.app = std::make_unique<Application>(backend, std::move(config));
    state.bridge.emplace(state.clipboard, folder);
    state.bridge->reportDevice();
    // Seeded right before the start, so that the random numbers drawn from start() on follow from
    // the seed.
    random().seed(state.options.seed);
    Director::getInstance()->setDrawing(state.options.draw);
    // Forgets what was noted earlier, so that stats() lists the assets missed from this start on.
    clearMissingAssets();
    state.app->start();
}

// Defined here because unique_ptr needs the complete State to delete it.
Driver::~Driver() = default;

// Rounds to whole frames: at 60 frames a second, 0.1 plays six and 0.001 plays none.
void Driver::step(double seconds) {
    const auto count =
        static_cast<long>(std::llround(std::clamp(seconds, 0.0, kLongestStep) / m_state->options.frameSeconds));
    // Drawing takes most of a frame's time; a long step draws every few frames, and always its last one, whose
    // picture a shot reads. Frames played unseen are never drawn.
    Director& director = *Director::getInstance();
    const bool seen = director.drawing();
    for (long i = 0; i < count; ++i) {
        // In six frames, i = 0 and i = 5 are drawn; in sixty, every sixth from 0 to 54 and then
        // 59. If drawing was off before the step, none is.
        director.setDrawing(seen && (i + 1 == count || i % kFramesPerDrawing == 0));
        m_state->frame();
    }
    // Puts the caller's setting back, which the loop has overwritten.
    director.setDrawing(seen);
}

// Five frames in all: four with the finger down and one in which the game handles the release.
void Driver::tap(Vec2 point) {
    m_state->touch(TouchPhase::Began, point);
    for (int i = 0; i < kTapFrames; ++i) {
        m_state->frame();
    }
    m_state->touch(TouchPhase::Ended, point);
    m_state->frame();
}

// Leaves the finger down until release() is called, so frames can be played in between with
// step().
void Driver::press(Vec2 point) {
    m_state->touch(TouchPhase::Began, point);
    m_state->frame();
}

void Driver::release(Vec2 point) {
    m_state->touch(TouchPhase::Ended, point);
    m_state->frame();
}

void Driver::drag(Vec2 from, Vec2 to) {
    m_state->touch(TouchPhase::Began, from);
    m_state->frame();
    for (int i = 1; i <= kDragFrames; ++i) {
        // From x = 0 to x = 120, the first move goes to 10 and the twelfth to 120 exactly, so the
        // finger is lifted where it last moved.
        const float part = static_cast<float>(i) / kDragFrames;
        m_state->touch(TouchPhase::Moved, from + (to - from) * part);
        m_state->frame();
    }
    m_state->touch(TouchPhase::Ended, to);
    m_state->frame();
}

// Taps the centre of the topmost shown node whose whole text or tag matches. Returns false, with
// no frame played, when there is none.
bool Driver::tap(std::string_view textOrTag) {
    int tag = Node::kNoTag;
    const auto [end, error] = std::from_chars(textOrTag.data(), textOrTag.data() + textOrTag.size(), tag);
    // The whole text must be a number to count as a tag. "12" matches a node with text "12" or tag
    // 12, while "12a" is compared as text.
    const bool isTag = error == std::errc() && end == textOrTag.data() + textOrTag.size();
    const auto shown = nodes();
    // The last one drawn is the one on top.
    const auto found = std::find_if(shown.rbegin(), shown.rend(), [&](const NodeInfo& node) {
        return node.text == textOrTag || (isTag && node.tag == tag);
    });
    if (found == shown.rend()) {
        return false;
    }
    // A box at (100, 40) of 60 by 20 is tapped at (130, 50).
    tap({found->box.origin.x + found->box.size.width / 2, found->box.origin.y + found->box.size.height / 2});
    return true;
}

// Looks before each frame and once more after the last, so text already shown costs no time and
// zero seconds still means one look. The node's whole text must be equal.
bool Driver::waitFor(std::string_view text, double seconds) {
    const auto frames = static_cast<long>(std::llround(std::max(seconds, 0.0) / m_state->options.frameSeconds));
    for (long i = 0;; ++i) {
        const auto shown = nodes();
        if (std::any_of(shown.begin(), shown.end(), [&](const NodeInfo& node) { return node.text == text; })) {
            return true;
        }
        if (i >= frames) {
            return false;
        }
        m_state->frame();
    }
}

bool Driver::type(const std::string& text) {
    Director& director = *Director::getInstance();
    // Both are required: the edit box has asked for the keyboard and the director has a focus to
    // send the text to.
    if (!m_state->textInput.active() || !director.textFocus()) {
        return false;
    }
    director.handleTextInput(text);
    m_state->frame();
    return true;
}

// Plays no frame itself; the caller steps on to see what the game makes of it.
void Driver::shake() {
    m_state->bridge->shake();
}

std::string Driver::sceneClass() const {
    const Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return {};
    }
    // A screen is usually a layer in a plain scene; the layer's class names it.
    if (scene->className() == "Scene") {
        for (const auto& child : scene->children()) {
            // The first child that is a layer gives the name. A plain scene without one is
            // reported as "Scene".
            if (dynamic_cast<const Layer*>(child.get())) {
                return child->className();
            }
        }
    }
    return scene->className();
}

// Returns a snapshot taken in drawing order, later entries lying on top; tap() relies on that
// order. Without a running scene it is empty.
std::vector<Driver::NodeInfo> Driver::nodes() const {
    std::vector<NodeInfo> shown;
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return shown;
    }
    scene->walkInDrawingOrder([&](Node& node) {
        if (node.isShown()) {
            shown.push_back({node.className(), node.tag(), sceneBox(node), node.shownText(), node.shownPicture()});
        }
    });
    return shown;
}

bool Driver::shot(const std::filesystem::path& file) {
    // Before the first frame there is no picture to read, so one is played, which also moves the
    // time on.
    if (m_state->frames == 0) {
        m_state->frame();
    }
    if (Director& director = *Director::getInstance(); !director.drawing()) {
        // Frames played unseen left an older picture on the surface.
        Renderer& renderer = *platform().renderer;
        renderer.setTarget(nullptr);
        director.draw();
        renderer.present();
    }
    // The last frame is still on the surface: the renderer in memory only has the one picture.
    const Image picture = m_state->renderer->readPixels();
    // False both when the pixels could not be read and when the file could not be written.
    return !picture.empty() && m_state->images->writePng(picture, file.string());
}

Driver::Stats Driver::stats() const {
    return {Node::liveCount(), liveTextureBytes(), missingAssets()};
}

double Driver::elapsedSeconds() const {
    return m_state->elapsed;
}

const std::string& Driver::configurationServer() const {
    return m_state->servers;
}

// Runs one command line and answers with one JSON object; bad input gives "ok":false and a
// message, not an exception.
std::string Driver::command(std::string_view line) {
    const auto parts = words(line);
    if (parts.empty()) {
        return failure("empty command");
    }
    const std::string_view name = parts.front();
    const auto numbers = [&](std::size_t count) -> std::optional<std::vector<double>> {
        // The count must match exactly: "tap 10" and "tap 10 20 30" are both refused.
        if (parts.size() != count + 1) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (std::size_t i = 1; i <= count; ++i) {
            const auto value = number(parts[i]);
            if (!value) {
                return std::nullopt;
            }
            values.push_back(*value);
        }
        return values;
    };
    // The text of `type` and the file of `shot` are the rest of the line, spaces and all.
    const auto rest = [&]() -> std::string {
        // Blanks alone can stand before the first word, so the first match is the command itself.
        // For "type  a b" the rest is "a b".
        const std::size_t start = line.find(name) + name.size();
        const std::size_t first = line.find_first_not_of(" \t", start);
        return first == std::string_view::npos ? std::string() : std::string(line.substr(first));
    };

    if (name == "step") {
        const auto values = numbers(1);
        // A length out of range is refused here, where Driver::step would clamp it silently.
        if (!values || (*values)[0] < 0 || (*values)[0] > kLongestStep) {
            return failure("usage: step SECONDS");
        }
        step((*values)[0]);
        return success();
    }
    if (name == "tap") {
        const auto values = numbers(2);
        if (!values) {
            return failure("usage: tap X Y");
        }
        tap(Vec2{static_cast<float>((*values)[0]), static_cast<float>((*values)[1])});
        return success();
    }
    if (name == "drag") {
        const auto values = numbers(4);
        if (!values) {
            return failure("usage: drag X1 Y1 X2 Y2");
        }
        const auto& v = *values;
        drag({static_cast<float>(v[0]), static_cast<float>(v[1])},
             {static_cast<float>(v[2]), static_cast<float>(v[3])});
        return success();
    }
    if (name == "type") {
        return type(rest()) ? success() : failure("no edit box is in use");
    }
    if (name == "shake") {
        shake();
        return success();
    }
    if (name == "shot") {
        const std::string file = rest();
        if (file.empty()) {
            return failure("usage: shot FILE");
        }
        return shot(file) ? success() : failure("cannot write " + file);
    }
    // A word too many, as in "dump all", falls through to the unknown command answer.
    if (name == "dump" && parts.size() == 1) {
        return dumpAnswer(sceneClass(), nodes());
    }
    if (name == "stats" && parts.size() == 1) {
        return statsAnswer(stats());
    }
    return failure("unknown command: " + std::string(line));
}

} // namespace mirvo::drive
