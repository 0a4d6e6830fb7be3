#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <ctime>

namespace mirvo::server {

std::shared_ptr<Connection> Presence::find(std::uint32_t accid) const {
    const auto found = m_connections.find(accid);
    if (found == m_connections.end()) {
        return nullptr;
    }
    auto connection = found->second.lock();
    return connection && connection->isOpen() && connection->accid() == accid && connection->stage() == Stage::Entered
               ? connection
               : nullptr;
}

void Presence::bind(std::uint32_t accid, const std::shared_ptr<Connection>& connection) {
    m_connections[accid] = connection;
}

void Presence::unbind(std::uint32_t accid, const Connection& connection) {
    const auto found = m_connections.find(accid);
    if (found != m_connections.end()) {
        const auto bound = found->second.lock();
        if (!bound || bound.get() == &connection) {
            m_connections.erase(found);
        }
    }
}

std::int64_t Server::today() const {
    const auto time = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&time, &local);
    return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday;
}

std::string Server::addressFor(const Connection& connection) const {
    return publicAddress.empty() ? connection.localAddress() : publicAddress;
}

void Server::transact(Connection* connection, const std::function<void()>& body) {
    try {
        database.transaction(body);
    } catch (const std::exception& error) {
        spdlog::error("a request failed and changed nothing: {}", error.what());
        if (connection) {
            connection->close("the server could not complete its request");
        }
    }
}

} // namespace mirvo::server
