#pragma once

#include "server/Connection.h"
#include "wire/MessageCatalogue.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace mirvo::server {

/// Who may send a message: anybody, a connection that has shown a valid session id, or an entered one.
enum class Access { Anyone, Verified, Entered };

/// The handlers of one server, by message id. Each feature adds its own; a frame that no handler takes,
/// that the sender may not send yet or whose body does not parse costs the sender its connection.
class Handlers {
public:
    template <class Message, class Function>
    void on(Access access, Function handle) {
        m_entries[toWire(messageIdOf<Message>)] = {
            access, [handle = std::move(handle)](Connection& connection, std::string_view body) {
                Message message;
                if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
                    return false;
                }
                handle(connection, message);
                return true;
            }};
    }

    /// Whether a handler takes this id.
    bool handles(MessageId id) const { return m_entries.contains(toWire(id)); }

    /// Hands one frame to its handler, or closes the connection that sent what it should not.
    void dispatch(Connection& connection, std::uint32_t messageId, std::string_view body) const;

private:
    struct Entry {
        Access access;
        std::function<bool(Connection&, std::string_view)> handle;
    };
    std::unordered_map<std::uint32_t, Entry> m_entries;
};

} // namespace mirvo::server
