#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mirvo {

/// Posted for every server message but the heartbeat, just before its handler runs, and when the login
/// connection comes up. The wait overlay ends on it.
inline constexpr char kReceiveNetData[] = "ReceiveNetData";

/// Maps a message id to the handler that takes its body. One dispatcher serves all three connections, so
/// a message is handled alike whichever connection brings it.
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

private:
    std::map<std::uint32_t, Handler> m_handlers;
};

} // namespace mirvo
