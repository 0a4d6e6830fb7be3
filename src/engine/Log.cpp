#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace mirvo::log {
namespace {

spdlog::level::level_enum native(Level level) {
    switch (level) {
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    case Level::Off:
        break;
    }
    return spdlog::level::off;
}

Level levelFromEnvironment() {
    const char* name = std::getenv("MIRVO_LOG");
    if (!name) {
        return Level::Info;
    }
    for (const auto& [text, level] :
         {std::pair{"debug", Level::Debug}, std::pair{"info", Level::Info}, std::pair{"warning", Level::Warning},
          std::pair{"error", Level::Error}, std::pair{"off", Level::Off}}) {
        if (std::strcmp(name, text) == 0) {
            return level;
        }
    }
    return Level::Info;
}

/// The terminal has its own level, from MIRVO_LOG; the file, once there is one, keeps every line down to debug.
struct Sinks {
    Sinks() { setTerminalLevel(levelFromEnvironment()); }

    void setTerminalLevel(Level level) {
        const auto wanted = native(level);
        terminal->set_level(wanted);
        // What code outside the game writes, the servers inside it, reaches the terminal only from warnings on,
        // unless debug lines are asked for.
        const bool all = level == Level::Debug || level == Level::Off;
        libraryTerminal->set_level(all ? wanted : std::max(wanted, spdlog::level::warn));
    }
    /// What a logger writing to this terminal must let through: all of it while there is a file.
    spdlog::level::level_enum loggerLevel(const spdlog::sinks::sink& ownTerminal) const {
        return file ? spdlog::level::debug : ownTerminal.level();
    }

    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> terminal =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> libraryTerminal =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> file;
};

/// Built on first use and never destroyed, as the loggers are.
Sinks& sinks() {
    static Sinks* instance = new Sinks;
    return *instance;
}

spdlog::logger* makeLogger(const char* name, const std::shared_ptr<spdlog::sinks::sink>& terminal) {
    // Standard output belongs to the driver's answers, so the log stays on standard error.
    auto* created = new spdlog::logger(name, terminal);
    created->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    created->set_level(sinks().loggerLevel(*terminal));
    // What the file holds is there to read while the game runs, up to the last line that mattered.
    created->flush_on(spdlog::level::info);
    return created;
}

/// Built on first use and never destroyed, so that a line written while the process ends still has a place to go.
spdlog::logger& logger() {
    static spdlog::logger* instance = makeLogger("mirvo", sinks().terminal);
    return *instance;
}

/// The lines of code outside the game, with a terminal of their own.
spdlog::logger& libraryLogger() {
    static spdlog::logger* instance = makeLogger("library", sinks().libraryTerminal);
    return *instance;
}

void applyLevels() {
    logger().set_level(sinks().loggerLevel(*sinks().terminal));
    libraryLogger().set_level(sinks().loggerLevel(*sinks().libraryTerminal));
}

std::mutex fileMutex;

} // namespace

void write(Level level, std::string_view text) {
    logger().log(native(level), text);
}

bool enabled(Level level) {
    return level != Level::Off && logger().should_log(native(level));
}

void setLevel(Level level) {
    const std::scoped_lock lock(fileMutex);
    sinks().setTerminalLevel(level);
    applyLevels();
}

void takeOverLibraryLines() {
    // The logger is never destroyed, so the handle owns nothing.
    spdlog::set_default_logger(std::shared_ptr<spdlog::logger>(&libraryLogger(), [](spdlog::logger*) {}));
}

bool toFile(const std::filesystem::path& file) {
    const std::scoped_lock lock(fileMutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        sink->set_level(spdlog::level::debug);
        // The file sink, if any, comes after the terminal's; a new one takes its place.
        for (spdlog::logger* each : {&logger(), &libraryLogger()}) {
            auto& held = each->sinks();
            held.resize(1);
            held.push_back(sink);
        }
        sinks().file = std::move(sink);
        applyLevels();
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

} // namespace mirvo::log
