/*
 * Groups database transactions into turns of the event loop, and keeps track of each account's
 * connection and the local date. A turn is opened, requests and deferred work run through
 * `transact`, and one commit ends it. A body that throws costs only its own connection, while a
 * failed group commit closes every connection the group worked for.
 */
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>

namespace mirvo::server {

// The map holds weak pointers and may keep stale entries, so the connection must still exist, be
// open, belong to this account and have entered.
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
        // When a player has entered again, the older connection may close after the newer one was
        // bound; comparing identities keeps the newer binding in place.
        if (!bound || bound.get() == &connection) {
            m_connections.erase(found);
        }
    }
}

std::int64_t Server::today() const {
    const auto time = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&time, &local);
    // 5 March 2024 gives 20240305. The numbers sort by date, but their differences are not days:
    // 20240301 - 20240229 is 72.
    return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday;
}

std::string Server::addressFor(const Connection& connection) const {
    return publicAddress.empty() ? connection.localAddress() : publicAddress;
}

namespace {

/// What a turn gathers before it commits: a commit costs about as much as a few transactions, and every reply
/// of the turn waits for it, so a busy turn commits every so many transactions or milliseconds.
constexpr std::size_t kTransactionsPerCommit = 128;
constexpr auto kLongestUncommitted = std::chrono::milliseconds(2);

} // namespace

void Server::defer(std::function<void()> work) {
    m_deferred.push_back(std::move(work));
}

bool Server::runDeferred(std::chrono::microseconds budget) {
    if (m_deferred.empty()) {
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + budget;
    // At least one piece of work runs even with a budget of 0, so the queue always moves on.
    do {
        // Taken off the queue before it runs, so work may itself defer more, which goes to the
        // back. Work that fails is logged and not tried again.
        const auto work = std::move(m_deferred.front());
        m_deferred.pop_front();
        transact(nullptr, work);
    } while (!m_deferred.empty() && std::chrono::steady_clock::now() < until);
    return true;
}

void Server::beginTurn() {
    m_inTurn = true;
    database.openGroup();
}

void Server::commitTurn() {
    if (!m_inTurn) {
        return;
    }
    m_inTurn = false;
    // Emptied before the commit, so the next group starts with no connections of this one, even if
    // the commit throws.
    auto connections = std::exchange(m_turnConnections, {});
    try {
        database.commitGroup();
    } catch (const std::exception& error) {
        spdlog::error("{} requests failed together and changed nothing: {}", connections.size(), error.what());
        for (const auto& weak : connections) {
            if (const auto connection = weak.lock()) {
                connection->close("the server could not complete its request");
            }
        }
    }
}

void Server::transact(Connection* connection, const std::function<void()>& body) {
    // A full or old group is committed only between transactions, never from a call nested in one.
    // The age is checked when the next transaction arrives, so one long body is not cut short.
    if (m_inTurn && !database.inTransaction() && database.groupSize() > 0 &&
        (database.groupSize() >= kTransactionsPerCommit ||
         std::chrono::steady_clock::now() - m_groupStarted >= kLongestUncommitted)) {
        commitTurn();
        beginTurn();
    }
    // The time runs from the group's first transaction, not from the start of the turn.
    if (m_inTurn && database.groupSize() == 0) {
        m_groupStarted = std::chrono::steady_clock::now();
    }
    try {
        database.transaction(body);
        // Reached only when the body succeeded; the connection of a failed one is closed below
        // instead.
        if (connection && m_inTurn) {
            m_turnConnections.push_back(connection->weak_from_this());
        }
    } catch (const std::exception& error) {
        spdlog::error("a request failed and changed nothing: {}", error.what());
        if (const auto* failure = dynamic_cast<const DatabaseError*>(&error); failure && failure->damaged()) {
            databaseDamaged = true;
        }
        if (connection) {
            connection->close("the server could not complete its request");
        }
    }
}

} // namespace mirvo::server
