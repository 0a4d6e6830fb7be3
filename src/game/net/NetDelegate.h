#pragma once

#include "game/net/NetBuffer.h"
#include "game/net/NetSocket.h"

#include <array>
#include <deque>
#include <string>

namespace mirvo {

/// One TCP connection to one server, polled once a frame on the main thread. It never blocks and has no
/// thread of its own: connection events and received bytes are reported from inside the poll, through the
/// virtual operations below. It knows nothing of frames; the connection managers above it do.
class NetDelegate {
public:
    static constexpr std::size_t kReadChunk = 8192;
    static constexpr float kConnectTimeout = 30.0f;

    NetDelegate() = default;
    NetDelegate(const NetDelegate&) = delete;
    NetDelegate& operator=(const NetDelegate&) = delete;
    virtual ~NetDelegate();

    /// Takes effect at the next connect.
    void setInetAddress(const InetAddress& address) { m_address = address; }
    const InetAddress& getInetAddress() const { return m_address; }

    /// Starts connecting. False, and nothing changes, when already connected or connecting, or when the
    /// connect could not start.
    bool connect();
    /// Ends a connected connection from our side; does nothing in any other state.
    void disconnect();
    /// Queues a copy of the bytes while connected; otherwise drops them without a word.
    void send(NetBuffer& buffer);

    bool isConnected() const { return m_state == NetSocketStatus::Connected; }
    NetSocketStatus state() const { return m_state; }
    std::size_t queuedBlocks() const { return m_sendQueue.size(); }

    /// One poll, with the frame's time. The engine's scheduler calls it once a frame while the connection is
    /// connecting or connected.
    void runSchedule(float dt);
    bool isPolling() const { return m_polling; }

protected:
    /// The bytes of one read, cut wherever the stream happened to be. The buffer lives only for the call.
    virtual void onMessageReceived(NetBuffer& buffer) = 0;
    virtual void onConnected() {}
    virtual void onConnectTimeout() {}
    /// The connection ended: the peer closed it, it failed, or `disconnect` ended it.
    virtual void onDisconnected() {}
    virtual void onExceptionCaught(NetSocketStatus) {}

private:
    struct QueuedBlock {
        std::string data;
        std::size_t offset = 0;
    };

    void registerScheduler();
    void unregisterScheduler();
    /// Stops polling, closes the socket and forgets unsent bytes, which would otherwise open the next
    /// connection with half a frame.
    void end(NetSocketStatus state);

    enum class Progress { Moved, Idle, Closed };
    Progress runRead();
    Progress runWrite();

    bool m_polling = false;
    float m_connectElapsed = 0;
    std::deque<QueuedBlock> m_sendQueue;
    NetBuffer m_receiveBuffer;
    InetAddress m_address;
    NetSocket m_socket;
    std::array<char, kReadChunk> m_readChunk{};
    NetSocketStatus m_state = NetSocketStatus::Closed;
};

} // namespace mirvo
