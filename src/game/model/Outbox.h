#pragma once

#include "engine/Singleton.h"
#include "wire/MessageCatalogue.h"

#include <google/protobuf/message_lite.h>

namespace mirvo {

/// The three servers the game talks to, each over a connection of its own.
enum class ConnectionKind : int { Login = 0, Platform = 1, Battle = 2 };

/// Where requests leave the model: the connection layer frames the message, covers the running scene with the
/// wait overlay unless the id is a quiet one on that connection, and queues the frame. A send on a connection
/// that is down is dropped without a word. Connected through `Seam<Outbox>` by the application.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void send(ConnectionKind connection, MessageId id, const google::protobuf::MessageLite& message) = 0;
};

/// Sends through the connected outbox; without one (in a tool or a test that wants none), drops the message.
void sendRequest(ConnectionKind connection, MessageId id, const google::protobuf::MessageLite& message);

} // namespace mirvo
