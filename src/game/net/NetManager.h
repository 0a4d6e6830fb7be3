#pragma once

#include "engine/Singleton.h"
#include "game/model/Outbox.h"
#include "game/net/MessageDispatcher.h"
#include "game/net/NetDelegate.h"
#include "game/net/SequenceCounter.h"
#include "wire/FrameSplitter.h"
#include "wire/Messages.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace mirvo {

/// One of the three server connections, with what all three share: it cuts the bytes it reads into frames,
/// answers the server's heartbeats itself, hands every other message to the dispatcher, and frames and queues
/// what the game sends on it.
class NetManager : public NetDelegate {
public:
    /// Frames the message behind a header with the connection's next sequence word and the player's account
    /// id, and queues it while the connection is up; a send on a connection that is down is dropped without
    /// a word. Unless the id is quiet on this connection, the running scene waits for an answer under the
    /// wait overlay. The id is the catalogue's id of the message's type.
    template <class Msg>
    void sendUnknownID(const Msg& message, std::int32_t id) {
        sendMessage(message, static_cast<std::uint32_t>(id));
    }
    void sendMessage(const google::protobuf::MessageLite& message, std::uint32_t id);

    /// The dispatcher that takes the messages this connection receives; the session owns it.
    void setDispatcher(const MessageDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    /// The counter of this connection's sequence words; the session owns it. Without one, frames carry 0.
    void setSequenceCounter(SequenceCounter* counter) { m_sequence = counter; }

    ConnectionKind kind() const { return m_kind; }
    /// How the connection appears in log lines.
    const std::string& name() const { return m_name; }
    bool isQuiet(std::uint32_t id) const { return m_quietIds.contains(id); }

protected:
    NetManager(ConnectionKind kind, std::initializer_list<MessageId> quietIds);

    void onMessageReceived(NetBuffer& buffer) override;
    void onConnected() override;
    void onConnectTimeout() override;
    void onDisconnected() override;
    void onExceptionCaught(NetSocketStatus status) override;

private:
    void handleFrame(const FrameSplitter::Frame& frame);
    void answerHeartbeat(std::string_view body);

    ConnectionKind m_kind;
    std::string m_name;
    std::set<std::uint32_t> m_quietIds;
    FrameSplitter m_splitter;
    const MessageDispatcher* m_dispatcher = nullptr;
    SequenceCounter* m_sequence = nullptr;
};

/// The connection to the login server. Its frames always carry the sequence word 0.
class NetManager0 final : public NetManager, public Singleton<NetManager0> {
public:
    NetManager0();
    using Singleton<NetManager0>::getInstance;
};

/// The connection to the platform server, which carries every feature of the lobby.
class NetManager1 final : public NetManager, public Singleton<NetManager1> {
public:
    NetManager1();
    using Singleton<NetManager1>::getInstance;

    /// Asks for the task lists again, a while after a new day began.
    void TaskDely();
};

/// The connection to the battle server of a live duel.
class NetManager2 final : public NetManager, public Singleton<NetManager2> {
public:
    NetManager2();
    using Singleton<NetManager2>::getInstance;
};

/// The connection manager of a kind.
NetManager& connectionOf(ConnectionKind kind);

/// The way requests leave the model: each goes to the connection it names.
class NetOutbox final : public Outbox {
public:
    void send(ConnectionKind connection, MessageId id, const google::protobuf::MessageLite& message) override {
        connectionOf(connection).sendMessage(message, toWire(id));
    }
};

} // namespace mirvo
