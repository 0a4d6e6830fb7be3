#include "server/Listener.h"

#include "server/Server.h"

#include <spdlog/spdlog.h>

namespace mirvo::server {

Listener::Listener(Server& server, Role role, const Handlers& handlers, const asio::ip::address_v4& address,
                   std::size_t maxQueuedBytes)
    : m_server(server), m_role(role), m_handlers(handlers), m_maxQueuedBytes(maxQueuedBytes), m_acceptor(server.loop) {
    const asio::ip::tcp::endpoint endpoint(address, 0);
    m_acceptor.open(endpoint.protocol());
    m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    m_acceptor.bind(endpoint);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    acceptMore();
}

Listener::~Listener() {
    closeAll();
}

void Listener::closeAll() {
    asio::error_code ignored;
    m_acceptor.close(ignored);
    // Closing a connection takes it off the map, so the map is emptied first.
    auto connections = std::exchange(m_connections, {});
    for (auto& [key, connection] : connections) {
        connection->close("the server stops");
    }
}

void Listener::acceptMore() {
    m_acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !m_acceptor.is_open()) {
            return;
        }
        if (!error) {
            auto connection = std::make_shared<Connection>(std::move(socket), m_role, *this);
            m_connections.emplace(connection.get(), connection);
            connection->start();
        } else {
            spdlog::warn("a connection could not be accepted: {}", error.message());
        }
        acceptMore();
    });
}

void Listener::received(Connection& connection, const FrameSplitter::Frame& frame) {
    if (connection.busy()) {
        spdlog::debug("connection {} sent more while its request is worked on; dropped", connection.number());
        return;
    }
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
