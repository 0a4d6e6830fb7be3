#pragma once

#include "server/Connection.h"
#include "server/Handlers.h"
#include "server/Timers.h"

#include <asio/ip/tcp.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace mirvo::server {

struct Server;
class IoThreads;

/// Whether accepting failed for the one client alone, who gave up or whose network failed before it was
/// accepted, so that the next may be accepted at once. Any other failure, such as running out of open files,
/// would come back at once, in a loop.
bool failedForOneClient(const asio::error_code& error);

/// One of the TCP servers: accepts its clients and hands their frames to its handlers, each frame in one
/// transaction.
class Listener final : public ConnectionHost {
public:
    /// Listens on the port of the address, 0 for a free one. Throws asio's system_error.
    /// Its connections' sockets are served by `threads`.
    Listener(Server& server, IoThreads& threads, Role role, const Handlers& handlers,
             const asio::ip::tcp::endpoint& endpoint, std::size_t maxQueuedBytes);
    ~Listener() override;

    std::uint16_t port() const { return m_port; }
    /// Closes every connection, as the server stops.
    void closeAll();
    /// The connections open.
    std::vector<std::shared_ptr<Connection>> connections() const;

    void received(Connection& connection, const FrameSplitter::Frame& frame) override;
    void closed(Connection& connection) override;
    Database& database() override;
    std::size_t maxQueuedBytes() const override { return m_maxQueuedBytes; }

private:
    void acceptMore();
    /// Waits a moment before accepting again, when the server has run out of what a connection needs or accepting
    /// fails for another reason that no client can mend.
    void pauseAccepting(const asio::error_code& error);
    /// Drops the connections that have been silent too long, and comes back in a while.
    void dropSilent();

    Server& m_server;
    IoThreads& m_threads;
    Role m_role;
    const Handlers& m_handlers;
    std::size_t m_maxQueuedBytes;
    asio::ip::tcp::acceptor m_acceptor;
    std::uint16_t m_port = 0;
    std::unordered_map<const Connection*, std::shared_ptr<Connection>> m_connections;
    Timer m_acceptAgain;
    bool m_acceptPaused = false;
    Timer m_nextSweep;
    std::int64_t m_lastSweep = 0;
};

} // namespace mirvo::server
