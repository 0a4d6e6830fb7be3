#pragma once

#include "game/model/Outbox.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace mirvo {

/// Posted for every server message but the heartbeat, just before its handler runs, and when the login
/// connection comes up. The wait overlay ends on it.
inline constexpr char kReceiveNetData[] = "ReceiveNetData";

/// Maps a message id to the handler that takes its body. One dispatcher serves all three connections, so
/// a message is handled alike whichever of the connections that may bring it brings it.
class MessageDispatcher {
public:
    /// Takes the body's length and the body.
    using Handler = std::function<void(int length, const std::string& body)>;

    /// Replaces any handler registered earlier for the id.
    void registerReceiveMessageHandler(std::uint32_t id, Handler handler);

    /// Tells the screens that the network answered ("ReceiveNetData", which ends the wait overlay), then
    /// gives the handler of the id, empty when it has none. The handler is a copy, so that it may replace
    /// itself while it runs.
    Handler getReceiveHandler(std::uint32_t id) const;

    /// Lets only these connections bring messages of the id: each server speaks for itself alone, and a
    /// battle server, whose address comes over the network, must not log the player in elsewhere or pay out
    /// gold. Without a restriction every connection may bring it.
    void acceptFrom(std::uint32_t id, std::initializer_list<ConnectionKind> connections);
    /// Whether the connection may bring messages of the id.
    bool accepts(std::uint32_t id, ConnectionKind connection) const;

private:
    static unsigned bitOf(ConnectionKind connection) { return 1u << static_cast<unsigned>(connection); }

    std::map<std::uint32_t, Handler> m_handlers;
    std::map<std::uint32_t, unsigned> m_sources;
};

} // namespace mirvo
