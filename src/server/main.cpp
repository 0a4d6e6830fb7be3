// mirvo-server: the game's servers on their own, for players who join with `mirvo --server HOST:PORT`.

#include "server/LocalServer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

std::filesystem::path defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') {
        return std::filesystem::path(dataHome) / "mirvo-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "mirvo-server";
}

/// Starts the servers on the options given and runs them until a signal ends them.
int serve(int argc, char** argv) {
    CLI::App app("The servers of Mirvo, a quiz game of Chinese characters.", "mirvo-server");
    app.set_version_flag("--version", MIRVO_VERSION);
    mirvo::server::ServerOptions options;
    std::string dataDir;
    app.add_option("--listen", options.listenAddress, "The IPv4 address to listen on (0.0.0.0 for every one)")
        ->capture_default_str()
        ->type_name("ADDRESS");
    app.add_option("--port", options.configPort,
                   "The configuration port that clients join; the login, platform and battle servers take the three "
                   "after it unless set one by one. 0 picks free ports for all")
        ->capture_default_str()
        ->type_name("PORT");
    app.add_option("--login-port", options.loginPort, "The login server's port (default: --port + 1)")
        ->type_name("PORT");
    app.add_option("--platform-port", options.platformPort, "The platform server's port (default: --port + 2)")
        ->type_name("PORT");
    app.add_option("--battle-port", options.battlePort, "The battle server's port (default: --port + 3)")
        ->type_name("PORT");
    app.add_option("--data-dir", dataDir,
                   fmt::format("Where the accounts are kept (default {})", defaultDataDir().string()))
        ->type_name("DIR");
    app.add_option("--competition-every", options.competitionEverySeconds,
                   "Hold a competition session every so many seconds instead of at the set times")
        ->check(CLI::Range(std::int64_t{1}, mirvo::server::kLongestCompetitionInterval).description(""))
        ->type_name("SECONDS");
    CLI11_PARSE(app, argc, argv);
    options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::absolute(dataDir);
    // A server of many players spends most of its time in the kernel's TCP: a few threads read and write the
    // sockets, while the game and its database keep one thread of their own.
    options.socketThreads = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u);

    spdlog::set_pattern("%Y-%m-%d %H:%M:%S %l %v");
    try {
        mirvo::server::LocalServer server(options);
        // The first port is the one that games join; the others must be open to them too.
        std::printf("listening on %s:%u, login %u, platform %u, battle %u\n", server.address().c_str(),
                    unsigned(server.configPort()), unsigned(server.loginPort()), unsigned(server.platformPort()),
                    unsigned(server.battlePort()));
        std::fflush(stdout);
        server.runUntilSignalled();
    } catch (const mirvo::server::StartError& error) {
        std::fprintf(stderr, "mirvo-server: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return serve(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mirvo-server: %s\n", error.what());
        return 1;
    }
}
