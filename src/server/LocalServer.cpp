#include "server/LocalServer.h"

#include "server/Clock.h"
#include "server/ConfigServer.h"
#include "server/Features.h"
#include "server/IoThreads.h"
#include "server/Listener.h"
#include "server/Server.h"
#include "tables/Resources.h"

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <fmt/format.h>
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <future>
#include <map>
#include <system_error>

namespace mirvo::server {

/// Database file inside the data folder.
constexpr char kDatabaseFile[] = "mirvo-server.sqlite";
/// The part of a turn given to deferred work, once the requests that came are handled.
constexpr auto kDeferredSlice = std::chrono::microseconds(500);

namespace {

/// Makes the data folder where it is missing, open to its owner alone: it holds password hashes, feedback and
/// delivery addresses. A folder that is there already keeps its permissions, since it may be the operator's.
void makePrivateFolder(const std::filesystem::path& folder, std::error_code& error) {
    if (std::filesystem::is_directory(folder, error) || folder.empty()) {
        return;
    }
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), error);
        if (error) {
            return;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error.assign(errno, std::generic_category());
    }
}

} // namespace

struct LocalServer::Impl {
    explicit Impl(ServerOptions given);
    ~Impl();

    void handleDue();
    std::size_t pollOnce();

    /// Whether every socket thread has handed over what its clients sent so far.
    bool socketsQuiet();

    ServerOptions options;
    /// Before the loop, so that it goes after it: what waits in the loop holds sockets of the socket threads.
    std::unique_ptr<IoThreads> sockets;
    asio::io_context loop;
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{loop.get_executor()};
    SystemClock systemClock;
    const Clock* clock;
    SystemChance systemChance;
    Chance* chance;
    std::unique_ptr<Database> database;
    GameData data;
    Settings settings;
    Timers timers;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<Server> server;
    std::unique_ptr<Listener> login;
    std::unique_ptr<Listener> platform;
    std::unique_ptr<Listener> battle;
    std::unique_ptr<ConfigServer> config;
    bool stopped = false;
};

LocalServer::Impl::Impl(ServerOptions given)
    : options(std::move(given)), clock(options.clock ? options.clock : &systemClock),
      chance(options.chance ? options.chance : &systemChance) {
    if (sodium_init() < 0) {
        throw StartError("cannot start: libsodium does not work on this machine");
    }
    // A reader of the log, or a client, that goes away must not end the process with a signal: the write fails
    // instead, and the servers go on.
    std::signal(SIGPIPE, SIG_IGN);
    asio::error_code addressError;
    const auto address = asio::ip::make_address_v4(options.listenAddress, addressError);
    if (addressError) {
        throw StartError(fmt::format("cannot listen on {}: it is no dotted IPv4 address", options.listenAddress));
    }

    std::error_code folderError;
    makePrivateFolder(options.dataDir, folderError);
    const auto databasePath = options.dataDir / kDatabaseFile;
    try {
        if (folderError) {
            throw DatabaseError(folderError.message());
        }
        database = Database::open(databasePath);
    } catch (const DatabaseError& error) {
        throw StartError(fmt::format("cannot open the database {}: {}", databasePath.string(), error.what()));
    }

    data = GameData::load(options.assetDirectories.empty() ? resourceDirectories() : options.assetDirectories);
    settings.visitorPassword = options.visitorPassword;
    settings.competitionEverySeconds = options.competitionEverySeconds;
    hasher = std::make_unique<PasswordHasher>(loop);
    server = std::make_unique<Server>(loop, *database, *clock, timers, *hasher, data, settings, *chance);
    sockets = std::make_unique<IoThreads>(loop, options.socketThreads);
    try {
        database->transaction([&] { installFeatures(*server); });
    } catch (const DatabaseError& error) {
        throw StartError(fmt::format("cannot open the database {}: {}", databasePath.string(), error.what()));
    }

    // A port left at 0 takes its place beside the configuration port, or a free one when that is free too.
    const auto portOf = [&](std::uint16_t port, int besideConfig) {
        if (port != 0 || options.configPort == 0) {
            return port;
        }
        const int beside = options.configPort + besideConfig;
        if (beside > 65535) {
            throw StartError(fmt::format("cannot listen on {}:{}: no such port; choose the servers' ports one by one",
                                         options.listenAddress, beside));
        }
        return static_cast<std::uint16_t>(beside);
    };
    const auto listen = [&](Role role, const Handlers& handlers, std::uint16_t port) {
        try {
            return std::make_unique<Listener>(*server, *sockets, role, handlers, asio::ip::tcp::endpoint(address, port),
                                              options.maxQueuedBytes);
        } catch (const std::system_error& error) {
            throw StartError(
                fmt::format("cannot listen on {}:{}: {}", options.listenAddress, port, error.code().message()));
        }
    };
    const std::uint16_t loginPort = portOf(options.loginPort, 1);
    // The port that games join is tried first, so that a second server on it says so.
    if (loginPort != 0) {
        config = std::make_unique<ConfigServer>(options.listenAddress, options.configPort, loginPort);
    }
    login = listen(Role::Login, server->login, loginPort);
    platform = listen(Role::Platform, server->platform, portOf(options.platformPort, 2));
    battle = listen(Role::Battle, server->battle, portOf(options.battlePort, 3));
    server->platformPort = platform->port();
    server->battlePort = battle->port();
    if (!address.is_unspecified()) {
        server->publicAddress = options.listenAddress;
    }
    if (!config) {
        config = std::make_unique<ConfigServer>(options.listenAddress, options.configPort, login->port());
    }
    server->beginTurn();
}

LocalServer::Impl::~Impl() {
    config.reset();
    if (server) {
        server->runDeferred(std::chrono::hours(1));
        server->commitTurn();
        server->beginTurn();
    }
    // Connections hold timers, which must go before the timer queue does.
    for (Listener* listener : {login.get(), platform.get(), battle.get()}) {
        if (listener) {
            listener->closeAll();
        }
    }
    if (server) {
        server->commitTurn();
    }
    // The socket threads close the sockets they were handed, then stop.
    if (sockets) {
        sockets->stop();
    }
}

bool LocalServer::Impl::socketsQuiet() {
    if (!sockets->threaded()) {
        return true;
    }
    if (sockets->inFlight() > 0) {
        return false;
    }
    // A read and the hand-over of its frames happen in one go on the socket's thread, so a probe run there finds
    // each read either handed over, and counted in flight, or still in the socket. Counted after the probes, what
    // was in flight before them is seen either way.
    std::map<asio::io_context*, std::vector<std::shared_ptr<Connection>>> byThread;
    for (const Listener* listener : {login.get(), platform.get(), battle.get()}) {
        for (auto& connection : listener->connections()) {
            byThread[&connection->socketLoop()].push_back(std::move(connection));
        }
    }
    std::vector<std::future<bool>> answers;
    for (auto& [context, connections] : byThread) {
        auto answer = std::make_shared<std::promise<bool>>();
        answers.push_back(answer->get_future());
        asio::post(*context, [answer, connections = std::move(connections)] {
            answer->set_value(std::none_of(connections.begin(), connections.end(),
                                           [](const auto& connection) { return connection->unread(); }));
        });
    }
    bool quiet = true;
    for (auto& answer : answers) {
        quiet = answer.get() && quiet;
    }
    return quiet && sockets->inFlight() == 0;
}

void LocalServer::Impl::handleDue() {
    timers.runDue(clock->wallMilliseconds());
}

std::size_t LocalServer::Impl::pollOnce() {
    std::size_t handled = loop.poll();
    handleDue();
    handled += loop.poll();
    // What the turn's handlers changed is committed at once, and only then do their replies go out.
    server->commitTurn();
    server->beginTurn();
    // Then deferred work, in a slice and a commit of its own, so that no reply of the turn waits for it.
    if (server->runDeferred(kDeferredSlice)) {
        ++handled;
        server->commitTurn();
        server->beginTurn();
    }
    return handled;
}

LocalServer::LocalServer(ServerOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

LocalServer::~LocalServer() = default;

const std::string& LocalServer::address() const {
    return m_impl->options.listenAddress;
}

std::uint16_t LocalServer::configPort() const {
    return m_impl->config->port();
}

std::uint16_t LocalServer::loginPort() const {
    return m_impl->login->port();
}

std::uint16_t LocalServer::platformPort() const {
    return m_impl->platform->port();
}

std::uint16_t LocalServer::battlePort() const {
    return m_impl->battle->port();
}

std::optional<std::filesystem::path> LocalServer::damagedDatabase() const {
    if (!m_impl->server->databaseDamaged) {
        return std::nullopt;
    }
    return m_impl->options.dataDir / kDatabaseFile;
}

std::optional<LocalServer::StoredAccount> LocalServer::newestAccount() const {
    try {
        auto row = m_impl->database->query(
            "SELECT accname, is_visitor FROM accounts ORDER BY created_at DESC, accid DESC LIMIT 1");
        if (row.next()) {
            return StoredAccount{row.text(0), row.integer(1) != 0};
        }
    } catch (const DatabaseError& error) {
        spdlog::error("the accounts cannot be read: {}", error.what());
    }
    return std::nullopt;
}

void LocalServer::poll() {
    m_impl->pollOnce();
}

void LocalServer::pollFor(std::chrono::milliseconds timeout) {
    m_impl->loop.run_one_for(timeout);
    m_impl->pollOnce();
}

void LocalServer::settle() {
    for (;;) {
        if (m_impl->pollOnce() > 0) {
            continue;
        }
        if (m_impl->hasher->outstanding() == 0 && m_impl->socketsQuiet()) {
            return;
        }
        m_impl->loop.run_one_for(std::chrono::milliseconds(1));
    }
}

void LocalServer::run() {
    Impl& impl = *m_impl;
    impl.stopped = false;
    constexpr std::int64_t kLongestWaitMilliseconds = 200;
    while (!impl.stopped) {
        std::int64_t wait = kLongestWaitMilliseconds;
        if (const auto due = impl.timers.nextDue()) {
            wait = std::clamp<std::int64_t>(*due - impl.clock->wallMilliseconds(), 0, kLongestWaitMilliseconds);
        }
        // Deferred work goes on at once, between whatever arrives.
        if (impl.server->hasDeferred()) {
            wait = 0;
        }
        impl.loop.run_one_for(std::chrono::milliseconds(wait));
        impl.pollOnce();
    }
}

void LocalServer::runUntilSignalled() {
    asio::signal_set signals(m_impl->loop, SIGINT, SIGTERM);
    signals.async_wait([this](const asio::error_code& error, int) {
        if (!error) {
            m_impl->stopped = true;
        }
    });
    run();
}

void LocalServer::stop() {
    asio::post(m_impl->loop, [impl = m_impl.get()] { impl->stopped = true; });
}

} // namespace mirvo::server
