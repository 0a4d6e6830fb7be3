#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string_view>
#include <utility>

/// The game's diagnostic log. Lines go to standard error and, once the host names one, to a file; they carry no
/// behaviour. Safe from any thread. Never put a password into a line.
namespace mirvo::log {

enum class Level { Debug, Info, Warning, Error, Off };

void write(Level level, std::string_view text);
/// Whether lines of this level are kept; MIRVO_LOG (debug, info, warning, error, off) sets it at start.
bool enabled(Level level);
void setLevel(Level level);
/// Also writes every line to this file, which is started afresh. False when it cannot be opened. Called at start,
/// before other threads log.
bool toFile(const std::filesystem::path& file);
/// Makes the lines that code outside the game writes straight through spdlog, as the servers' do, follow the
/// game's level and go where the game's go, instead of to standard output.
void takeOverLibraryLines();

template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Debug)) {
        write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
}

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Info)) {
        write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
    }
}

template <class... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Warning)) {
        write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
}

template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    if (enabled(Level::Error)) {
        write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
    }
}

} // namespace mirvo::log
