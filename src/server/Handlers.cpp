#include "server/Handlers.h"

#include <fmt/format.h>

namespace mirvo::server {
namespace {

bool mayUse(const Connection& connection, Access access) {
    switch (access) {
    case Access::Anyone:
        return true;
    case Access::Verified:
        return connection.stage() == Stage::Verified || connection.stage() == Stage::Entered;
    case Access::Entered:
        return connection.stage() == Stage::Entered;
    }
    return false;
}

} // namespace

void Handlers::dispatch(Connection& connection, std::uint32_t messageId, std::string_view body) const {
    const MessageEntry* known = findMessage(messageId);
    // A listed id that no client sends is still answered when a feature serves it.
    const bool listedAndServed = known && known->direction == Direction::Listed && m_entries.count(messageId) != 0;
    if (!known ||
        (known->direction != Direction::ToServer && known->direction != Direction::Both && !listedAndServed)) {
        connection.close(fmt::format("message {:#06x} is no request", messageId));
        return;
    }
    const auto found = m_entries.find(messageId);
    if (found == m_entries.end()) {
        // A request for another of the servers: the client is confused or hostile, and either way would
        // otherwise cost a log line a frame.
        connection.close(fmt::format("{}, which this server does not handle", known->typeName));
        return;
    }
    if (!mayUse(connection, found->second.access)) {
        connection.close(fmt::format("{} before entry", known->typeName));
        return;
    }
    if (!found->second.handle(connection, body)) {
        connection.close(fmt::format("{} whose body does not parse", known->typeName));
    }
}

} // namespace mirvo::server
