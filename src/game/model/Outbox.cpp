/*
 * Hands each request to the outbox connected through the seam, or logs its id and drops it.
 */
#include "game/model/Outbox.h"

#include <spdlog/spdlog.h>

namespace mirvo {

void sendRequest(ConnectionKind connection, MessageId id, const google::protobuf::MessageLite& message) {
    if (!Seam<Outbox>::isConnected()) {
        spdlog::warn("no connection layer: request {:#06x} dropped", toWire(id));
        return;
    }
    Seam<Outbox>::get().send(connection, id, message);
}

} // namespace mirvo
