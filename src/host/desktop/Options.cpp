#include "host/desktop/Options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdlib>

namespace mirvo::desktop {

std::filesystem::path defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') {
        return std::filesystem::path(dataHome) / "mirvo";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "mirvo";
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    CLI::App app("Mirvo, a quiz game of Chinese characters.", "mirvo");
    app.set_version_flag("--version", MIRVO_VERSION);
    Options options;
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   fmt::format("Where the profile is kept (default {})", defaultDataDir().string()))
        ->type_name("DIR");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {std::nullopt, 0, fmt::format("mirvo {}\n", MIRVO_VERSION)};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, 2, fmt::format("mirvo: {} (see mirvo --help)\n", error.what())};
    }
    options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::absolute(dataDir);
    return {options, 0, {}};
}

} // namespace mirvo::desktop
