#include "host/desktop/InProcessServer.h"

#include "engine/Clock.h"

#include <fmt/format.h>

namespace mirvo::desktop {

std::int64_t InProcessServer::GameClock::wallMilliseconds() const {
    return clock().wallMilliseconds();
}

InProcessServer::InProcessServer(const std::filesystem::path& profile) : m_server(options(profile, m_clock)) {}

server::ServerOptions InProcessServer::options(const std::filesystem::path& profile, const server::Clock& clock) {
    server::ServerOptions options;
    // Nobody else may reach the accounts of a game played alone, and fixed ports would clash with a second
    // profile, or with a mirvo-server, on the same machine.
    options.listenAddress = "127.0.0.1";
    options.configPort = 0;
    options.dataDir = dataFolder(profile);
    options.clock = &clock;
    return options;
}

std::string InProcessServer::configurationServer() const {
    return fmt::format("{}:{}", m_server.address(), m_server.configPort());
}

std::filesystem::path InProcessServer::dataFolder(const std::filesystem::path& profile) {
    return profile / "local-server";
}

} // namespace mirvo::desktop
