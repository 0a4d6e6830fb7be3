#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mirvo::server {

class Chance;
class Clock;

/// Why the server could not start, in one line for the player or operator.
class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The longest interval between competition sessions that an operator may ask for: the timetable's own gaps are
/// shorter than a week.
inline constexpr std::int64_t kLongestCompetitionInterval = 7 * 24 * 3600;

struct ServerOptions {
    /// The dotted IPv4 address to listen on; "0.0.0.0" listens on every address.
    std::string listenAddress = "127.0.0.1";
    /// The configuration server's port, which clients are given; 0 picks a free one for every server.
    std::uint16_t configPort = 9011;
    /// The login, platform and battle servers' ports, which the configuration server and the login server tell;
    /// 0 takes the configuration port's next first, second and third, so that they stay put from one start to
    /// the next and a firewall can let them in.
    std::uint16_t loginPort = 0;
    std::uint16_t platformPort = 0;
    std::uint16_t battlePort = 0;
    /// Where the database is kept; created when missing.
    std::filesystem::path dataDir;
    /// Where the baked data files are looked for, in order; empty for the game's own.
    std::vector<std::filesystem::path> assetDirectories;
    /// The clock to follow, which must outlive the server; null for the system's.
    const Clock* clock = nullptr;
    /// The chances to draw, which must outlive the server; null for the system's.
    Chance* chance = nullptr;
    /// The password of visitor accounts, which their clients send at every login.
    std::string visitorPassword = "908172";
    /// A competition session every so many seconds in place of the timetable; 0 keeps the timetable.
    std::int64_t competitionEverySeconds = 0;
    /// Bytes that may wait for a client to read them before the server gives up on the client.
    std::size_t maxQueuedBytes = 1 << 20;
    /// Threads that read and write the clients' sockets beside the server's own; 0 serves them on the server's
    /// thread, as inside the game, where a few players never keep it busy.
    unsigned socketThreads = 0;
};

/// The game's servers in one: configuration over HTTP, and the login, platform and battle servers over TCP.
/// Everything but the configuration server, password hashing and, when it has socket threads, the reading and
/// writing of the sockets runs on the thread that drives it, through `run` or, inside a game loop, through `poll`.
class LocalServer {
public:
    /// Opens the database and listens on every port. Throws StartError.
    explicit LocalServer(ServerOptions options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    const std::string& address() const;
    std::uint16_t configPort() const;
    std::uint16_t loginPort() const;
    std::uint16_t platformPort() const;
    std::uint16_t battlePort() const;

    /// Handles what has arrived and what the clock has made due, without waiting.
    void poll();
    /// As `poll`, but first waits up to `timeout` for something to arrive.
    void pollFor(std::chrono::milliseconds timeout);
    /// Polls until nothing is left to do and no password is being hashed: what clients sent before the call
    /// has been answered. A stepped clock does not move meanwhile, so hashing takes no time on it.
    void settle();

    /// The database file, once a request has found it damaged.
    std::optional<std::filesystem::path> damagedDatabase() const;
    /// The account created last that the database holds: its name and whether it is a visitor's.
    struct StoredAccount {
        std::string name;
        bool visitor = false;
    };
    std::optional<StoredAccount> newestAccount() const;

    /// Runs until `stop`, following the clock in real time.
    void run();
    /// Runs until `stop` or an interrupt or termination signal.
    void runUntilSignalled();
    /// Makes `run` return; callable from any thread.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace mirvo::server
