#include "server/Listener.h"

#include "server/IoThreads.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace mirvo::server {
namespace {

/// How long the listener waits before it accepts again when accepting fails, say for want of open files.
constexpr std::int64_t kAcceptPauseMilliseconds = 1000;
/// How often silent connections are looked for.
constexpr std::int64_t kSweepMilliseconds = 5000;

} // namespace

bool failedForOneClient(const asio::error_code& error) {
    if (error.category() != asio::system_category()) {
        return false;
    }
    switch (error.value()) {
    case ECONNABORTED:
    case EINTR:
    case EAGAIN:
    case EPERM:
    case EPROTO:
    case ENOPROTOOPT:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENONET:
    case EOPNOTSUPP:
        return true;
    default:
        return false;
    }
}

Listener::Listener(Server& server, IoThreads& threads, Role role, const Handlers& handlers,
                   const asio::ip::tcp::endpoint& endpoint, std::size_t maxQueuedBytes)
    : m_server(server), m_threads(threads), m_role(role), m_handlers(handlers), m_maxQueuedBytes(maxQueuedBytes),
      m_acceptor(server.loop) {
    m_acceptor.open(endpoint.protocol());
    m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    m_acceptor.bind(endpoint);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    acceptMore();
    m_lastSweep = m_server.clock.wallMilliseconds();
    dropSilent();
}

Listener::~Listener() {
    closeAll();
}

void Listener::closeAll() {
    m_acceptAgain.cancel();
    m_nextSweep.cancel();
    asio::error_code ignored;
    m_acceptor.close(ignored);
    // Closing a connection takes it off the map, so the map is emptied first.
    auto connections = std::exchange(m_connections, {});
    for (auto& [key, connection] : connections) {
        connection->close("the server stops");
    }
}

std::vector<std::shared_ptr<Connection>> Listener::connections() const {
    std::vector<std::shared_ptr<Connection>> open;
    open.reserve(m_connections.size());
    for (const auto& [key, connection] : m_connections) {
        open.push_back(connection);
    }
    return open;
}

void Listener::acceptMore() {
    // Accepted here, on the server's thread; the socket belongs to one of the socket threads from the start.
    const asio::any_io_executor socketThread = m_threads.next().get_executor();
    m_acceptor.async_accept(socketThread, [this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !m_acceptor.is_open()) {
            return;
        }
        if (!error) {
            if (std::exchange(m_acceptPaused, false)) {
                spdlog::info("{} connections are accepted again", roleName(m_role));
            }
            auto connection = std::make_shared<Connection>(std::move(socket), m_role, *this, m_threads);
            m_connections.emplace(connection.get(), connection);
            connection->start();
        } else if (!failedForOneClient(error)) {
            return pauseAccepting(error);
        }
        acceptMore();
    });
}

void Listener::pauseAccepting(const asio::error_code& error) {
    // Retried at once, the same failure would come back at once, in a loop that takes a whole core and a log
    // line each time. The connections that are open close meanwhile and give back what they hold.
    if (!std::exchange(m_acceptPaused, true)) {
        spdlog::warn("{} connections are not accepted for now: {}; trying again every {} ms", roleName(m_role),
                     error.message(), kAcceptPauseMilliseconds);
    }
    m_acceptAgain =
        Timer(m_server.timers, m_server.timers.at(m_server.clock.wallMilliseconds() + kAcceptPauseMilliseconds,
                                                  [this] { acceptMore(); }));
}

void Listener::dropSilent() {
    // Silence is counted in steps no longer than a few sweeps, so that a clock that jumps ahead, as a stepped one
    // does, drops nobody at once.
    const std::int64_t now = m_server.clock.wallMilliseconds();
    const std::int64_t silence = std::clamp<std::int64_t>(now - m_lastSweep, 0, 2 * kSweepMilliseconds);
    m_lastSweep = now;
    std::vector<std::shared_ptr<Connection>> silent;
    for (const auto& [key, connection] : m_connections) {
        if (connection->outstays(silence)) {
            silent.push_back(connection);
        }
    }
    for (const auto& connection : silent) {
        connection->close("it sent nothing for too long");
    }
    m_nextSweep = Timer(m_server.timers, m_server.timers.at(now + kSweepMilliseconds, [this] { dropSilent(); }));
}

void Listener::received(Connection& connection, const FrameSplitter::Frame& frame) {
    connection.heard();
    if (connection.busy()) {
        spdlog::debug("connection {} sent more while its request is worked on; dropped", connection.number());
        return;
    }
    const QuietLog quiet(connection.logAllowance(), connection.number(), m_server.clock.wallMilliseconds());
    m_server.transact(&connection, [&] { m_handlers.dispatch(connection, frame.header.messageId, frame.body); });
}

void Listener::closed(Connection& connection) {
    for (const auto& step : m_server.onClosed) {
        m_server.transact(nullptr, [&] { step(connection); });
    }
    if (connection.accid() != 0) {
        m_server.presence.unbind(connection.accid(), connection);
    }
    m_connections.erase(&connection);
}

Database& Listener::database() {
    return m_server.database;
}

} // namespace mirvo::server
