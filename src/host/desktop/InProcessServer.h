#pragma once

#include "game/app/Application.h"
#include "server/Chance.h"
#include "server/Clock.h"
#include "server/LocalServer.h"

#include <filesystem>
#include <string>

namespace mirvo::desktop {

/// The game's servers inside the game's own process, so that a player needs no set-up: they listen on free
/// ports of the loopback address only, keep their accounts inside the profile, and run on the thread of the
/// frames, on the game's clock, so that a stepped clock steps them too.
class InProcessServer {
public:
    /// Throws server::StartError, with one line.
    /// `competitionEverySeconds` other than 0 holds a competition session that often instead of at the set times.
    explicit InProcessServer(const std::filesystem::path& profile, std::int64_t competitionEverySeconds = 0);
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    /// HOST:PORT of the configuration server, where the game learns of every other server.
    std::string configurationServer() const;

    /// Handles what has arrived, without waiting: once a frame.
    void poll() { m_server.poll(); }
    /// Answers everything sent so far before returning, passwords hashed and all, so that answering takes no
    /// time on a stepped clock.
    void settle() { m_server.settle(); }

    /// The profile's database, once a request has found it damaged.
    std::optional<std::filesystem::path> damagedData() const { return m_server.damagedDatabase(); }
    /// The account created last on the profile's database.
    std::optional<server::LocalServer::StoredAccount> newestAccount() const { return m_server.newestAccount(); }

    /// Tells the game what only the profile's own servers know: the account they hold, and any damage to their data.
    void tellGame(Application::Config& config) const;

    /// The folder inside a profile where the accounts of its own server are kept.
    static std::filesystem::path dataFolder(const std::filesystem::path& profile);

private:
    /// The server's time is the game's.
    class GameClock final : public server::Clock {
    public:
        std::int64_t wallMilliseconds() const override;
    };

    /// The server draws from the game's own stream, so that the driver's seed replays its draws too.
    class GameChance final : public server::Chance {
    public:
        std::uint32_t below(std::uint32_t bound) override;
    };

    static server::ServerOptions options(const std::filesystem::path& profile, const server::Clock& clock,
                                         server::Chance& chance, std::int64_t competitionEverySeconds);

    /// The servers' lines join the game's log from their first one on: standard output belongs to the
    /// driver's answers.
    struct SharedLog {
        SharedLog();
    };

    SharedLog m_sharedLog;
    GameClock m_clock;
    GameChance m_chance;
    server::LocalServer m_server;
};

} // namespace mirvo::desktop
