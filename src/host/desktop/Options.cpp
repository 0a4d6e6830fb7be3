/*
 * Turns the command line into options or an exit, and works out the folders where the game keeps
 * its data. parseOptions passes each --server value through isServerAddress, and profileFolder
 * relies on that check when it makes a folder name from the address. Both read the port through
 * portOf, so they agree on what a port is.
 */
#include "host/desktop/Options.h"

#include "server/LocalServer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace mirvo::desktop {

std::filesystem::path defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask. Without a usable HOME
    // either, the result is relative to the current directory.
    if (dataHome && *dataHome == '/') {
        return std::filesystem::path(dataHome) / "mirvo";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "mirvo";
}

namespace {

/// The port of HOST:PORT, or 0 when it is none.
unsigned portOf(std::string_view text) {
    unsigned port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The number has to fill the whole text, so "80x", "-1", "65536" and an empty text all give 0.
    // Port 0 itself is refused too, which is why 0 can stand for "none".
    return error == std::errc() && end == text.data() + text.size() && port <= 65535 ? port : 0;
}

} // namespace

bool isServerAddress(std::string_view text) {
    // Splits at the last colon. Any earlier colon stays in the host and fails the character check,
    // so "a:b:80" is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || portOf(text.substr(colon + 1)) == 0) {
        return false;
    }
    // The host becomes part of a folder name and of an address to fetch, so it holds nothing but what host
    // names and dotted addresses are made of.
    const std::string_view host = text.substr(0, colon);
    // 253 characters is the longest a DNS name can be. Refusing a leading dot also keeps out ".."
    // as a host.
    return !host.empty() && host.size() <= 253 && host.front() != '.' && host.front() != '-' &&
           std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

// Expects an empty server or one that isServerAddress accepts. Lower case and the port written
// anew from its number bring different spellings together: "Quiz:0080" and "quiz:80" both give
// servers/quiz_80.
std::filesystem::path profileFolder(const std::filesystem::path& dataDir, std::string_view server) {
    if (server.empty()) {
        return dataDir;
    }
    const std::size_t colon = server.rfind(':');
    std::string host(server.substr(0, colon));
    std::transform(host.begin(), host.end(), host.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return dataDir / "servers" / fmt::format("{}_{}", host, portOf(server.substr(colon + 1)));
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    CLI::App app("Mirvo, a quiz game of Chinese characters.", "mirvo");
    app.set_version_flag("--version", MIRVO_VERSION);
    Options options;
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   fmt::format("Where the profile is kept (default {})", defaultDataDir().string()))
        ->type_name("DIR");
    app.add_option("--server", options.server, "Play on a running mirvo-server instead of the game's own servers")
        ->type_name("HOST:PORT")
        ->check(
            [](const std::string& text) {
                // CLI11 takes an empty string as a pass and anything else as the error message.
                return isServerAddress(text) ? std::string() : "not HOST:PORT with a port from 1 to 65535: " + text;
            },
            "");
    app.add_option("--competition-every", options.competitionEverySeconds,
                   "Hold a competition session every so many seconds on the game's own servers, instead of at the "
                   "set times")
        ->check(CLI::Range(std::int64_t{1}, mirvo::server::kLongestCompetitionInterval).description(""))
        ->type_name("SECONDS");
    app.add_flag("--fullscreen", options.fullScreen,
                 "Start in full screen; F11 or Alt+Enter switches, and the game starts as it last ended");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {std::nullopt, 0, fmt::format("mirvo {}\n", MIRVO_VERSION)};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, 2, fmt::format("mirvo: {} (see mirvo --help)\n", error.what())};
    }
    // A folder given by the player is fixed against the current directory here, so a later change
    // of directory does not move it.
    options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::absolute(dataDir);
    return {options, 0, {}};
}

} // namespace mirvo::desktop
