#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string_view>
#include <utility>

/// The game's diagnostic log. The terminal (standard error) gets the lines from MIRVO_LOG's level on, info by
/// default: what a player needs, the start, the servers, the errors. Once the host names a file, every line down to
/// debug goes there too: the per-message lines, the heartbeats and the rest. They carry no behaviour. Safe from
/// any thread. Never put a password into a line.
namespace mirvo::log {

enum class Level { Debug, Info, Warning, Error, Off };

void write(Level level, std::string_view text);
/// Whether lines of this level are kept, on the terminal or in the file.
bool enabled(Level level);
/// The terminal's level; MIRVO_LOG (debug, info, warning, error, off) sets it at start.
void setLevel(Level level);
/// Also writes every line to this file, which is started afresh. False when it cannot be opened. Called at start,
/// before other threads log.
bool toFile(const std::filesystem::path& file);
/// Makes the lines that code outside the game writes straight through spdlog, as the servers' do, go to the
/// game's file, and to the terminal from warnings on (all of them under MIRVO_LOG=debug), instead of to standard
/// output.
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
