/*
 * Keeps two independent maps keyed by message id, one of handlers and one of connection bits.
 * Looking up a handler does not check the source, so a caller has to ask accepts first and fetch
 * the handler after.
 */
#include "game/net/MessageDispatcher.h"

#include "engine/NotificationCentre.h"

#include <utility>

namespace mirvo {

void MessageDispatcher::registerReceiveMessageHandler(std::uint32_t id, Handler handler) {
    m_handlers[id] = std::move(handler);
}

MessageDispatcher::Handler MessageDispatcher::getReceiveHandler(std::uint32_t id) const {
    NotificationCentre::getInstance()->post(kReceiveNetData);
    const auto found = m_handlers.find(id);
    return found != m_handlers.end() ? found->second : Handler();
}

void MessageDispatcher::acceptFrom(std::uint32_t id, std::initializer_list<ConnectionKind> connections) {
    unsigned sources = 0;
    for (const ConnectionKind connection : connections) {
        sources |= bitOf(connection);
    }
    // A second call replaces the earlier restriction. An empty list stores 0 and so refuses every
    // connection, unlike an id with no entry.
    m_sources[id] = sources;
}

bool MessageDispatcher::accepts(std::uint32_t id, ConnectionKind connection) const {
    const auto found = m_sources.find(id);
    return found == m_sources.end() || (found->second & bitOf(connection)) != 0;
}

} // namespace mirvo
