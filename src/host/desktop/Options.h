#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::desktop {

/// What the command line asks of the game.
struct Options {
    /// The player's data, with one profile in it for each server played on.
    std::filesystem::path dataDir;
    /// HOST:PORT of a running mirvo-server; empty to play on servers inside the game.
    std::string server;
    /// A competition session every so many seconds on the servers inside the game; 0 keeps the timetable.
    std::int64_t competitionEverySeconds = 0;
    /// Starts in full screen, whatever the last game ended in.
    bool fullScreen = false;
};

/// Either options to run with, or an exit: `--help` and `--version` print and exit with 0, a bad option prints
/// one line and exits with 2.
struct ParsedOptions {
    std::optional<Options> options;
    int exitCode = 0;
    std::string output; ///< for standard output when the exit code is 0, for standard error otherwise
};

ParsedOptions parseOptions(int argc, const char* const* argv);

/// Whether `text` is HOST:PORT: a host name or dotted address, and a port from 1 to 65535.
bool isServerAddress(std::string_view text);

/// The folder of the profile for a server: the data folder itself for the servers inside the game, and a folder
/// of its own inside it for each other server, so that the accounts of different servers never mix.
std::filesystem::path profileFolder(const std::filesystem::path& dataDir, std::string_view server);

/// $XDG_DATA_HOME/mirvo, or ~/.local/share/mirvo where that is not set.
std::filesystem::path defaultDataDir();

} // namespace mirvo::desktop
