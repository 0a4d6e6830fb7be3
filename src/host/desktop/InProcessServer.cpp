/*
 * Runs the servers on the game's own clock, random stream and log, and hands the game what they
 * know of its profile. The options built here carry pointers to m_clock and m_chance, which the
 * server uses for its time and its draws.
 */
#include "host/desktop/InProcessServer.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <fmt/format.h>

namespace mirvo::desktop {

std::int64_t InProcessServer::GameClock::wallMilliseconds() const {
    return clock().wallMilliseconds();
}

std::uint32_t InProcessServer::GameChance::below(std::uint32_t bound) {
    return static_cast<std::uint32_t>(random().below(static_cast<int>(bound)));
}

// m_sharedLog is the first member, so this runs before m_server is constructed and can log.
InProcessServer::SharedLog::SharedLog() {
    log::takeOverLibraryLines();
}

// m_clock and m_chance are declared before m_server, so they exist when their addresses are taken
// and are destroyed after it.
InProcessServer::InProcessServer(const std::filesystem::path& profile, std::int64_t competitionEverySeconds)
    : m_server(options(profile, m_clock, m_chance, competitionEverySeconds)) {}

void InProcessServer::tellGame(Application::Config& config) const {
    if (const auto account = newestAccount()) {
        config.keptAccount = Application::KeptAccount{account->name, account->visitor};
    }
    // The callback holds this, so the object must outlive every use of the config's damagedData.
    config.damagedData = [this] { return damagedData(); };
}

server::ServerOptions InProcessServer::options(const std::filesystem::path& profile, const server::Clock& clock,
                                               server::Chance& chance, std::int64_t competitionEverySeconds) {
    server::ServerOptions options;
    // Nobody else may reach the accounts of a game played alone, and fixed ports would clash with a second
    // profile, or with a mirvo-server, on the same machine.
    options.listenAddress = "127.0.0.1";
    // Port 0 lets the system pick a free one; configurationServer asks the running server which it
    // got.
    options.configPort = 0;
    options.dataDir = dataFolder(profile);
    options.clock = &clock;
    options.chance = &chance;
    options.competitionEverySeconds = competitionEverySeconds;
    return options;
}

std::string InProcessServer::configurationServer() const {
    return fmt::format("{}:{}", m_server.address(), m_server.configPort());
}

std::filesystem::path InProcessServer::dataFolder(const std::filesystem::path& profile) {
    return profile / "local-server";
}

} // namespace mirvo::desktop
