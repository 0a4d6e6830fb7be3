#pragma once

#include "server/Connection.h"
#include "server/Handlers.h"

#include <asio/ip/tcp.hpp>

#include <memory>
#include <unordered_map>

namespace mirvo::server {

struct Server;

/// One of the TCP servers: accepts its clients and hands their frames to its handlers, each frame in one
/// transaction.
class Listener final : public ConnectionHost {
public:
    /// Listens on a free port of the address. Throws asio's system_error.
    Listener(Server& server, Role role, const Handlers& handlers, const asio::ip::address_v4& address,
             std::size_t maxQueuedBytes);
    ~Listener() override;

    std::uint16_t port() const { return m_port; }
    /// Closes every connection, as the server stops.
    void closeAll();

    void received(Connection& connection, const FrameSplitter::Frame& frame) override;
    void closed(Connection& connection) override;
    Database& database() override;
    std::size_t maxQueuedBytes() const override { return m_maxQueuedBytes; }

private:
    void acceptMore();

    Server& m_server;
    Role m_role;
    const Handlers& m_handlers;
    std::size_t m_maxQueuedBytes;
    asio::ip::tcp::acceptor m_acceptor;
    std::uint16_t m_port = 0;
    std::unordered_map<const Connection*, std::shared_ptr<Connection>> m_connections;
};

} // namespace mirvo::server
