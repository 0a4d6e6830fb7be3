#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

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

/// Built on first use and never destroyed, so that a line written while the process ends still has a place to go.
spdlog::logger& logger() {
    static spdlog::logger* instance = [] {
        // Standard output belongs to the driver's answers, so the log stays on standard error.
        auto* created = new spdlog::logger("mirvo", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        created->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        created->set_level(native(levelFromEnvironment()));
        created->flush_on(spdlog::level::warn);
        return created;
    }();
    return *instance;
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
    logger().set_level(native(level));
}

void takeOverLibraryLines() {
    // The logger is never destroyed, so the handle owns nothing.
    spdlog::set_default_logger(std::shared_ptr<spdlog::logger>(&logger(), [](spdlog::logger*) {}));
}

bool toFile(const std::filesystem::path& file) {
    const std::scoped_lock lock(fileMutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        auto& sinks = logger().sinks();
        // The file sink, if any, comes after the terminal's; a new one takes its place.
        sinks.resize(1);
        sinks.push_back(std::move(sink));
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

} // namespace mirvo::log
