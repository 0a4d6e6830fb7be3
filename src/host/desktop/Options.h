#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirvo::desktop {

/// What the command line asks of the game.
struct Options {
    std::filesystem::path dataDir;
};

/// Either options to run with, or an exit: `--help` and `--version` print and exit with 0, a bad option prints
/// one line and exits with 2.
struct ParsedOptions {
    std::optional<Options> options;
    int exitCode = 0;
    std::string output; ///< for standard output when the exit code is 0, for standard error otherwise
};

ParsedOptions parseOptions(int argc, const char* const* argv);

/// $XDG_DATA_HOME/mirvo, or ~/.local/share/mirvo where that is not set.
std::filesystem::path defaultDataDir();

} // namespace mirvo::desktop
