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

} // namespace mirvo
