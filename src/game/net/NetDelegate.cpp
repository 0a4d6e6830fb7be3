/*
 * Runs a non-blocking socket through its connection states from a per-frame poll. A successful
 * connect registers the poll, which first waits for the connect to finish and from then on reads
 * before it writes. Whatever ends the connection goes through end, which tears everything down
 * before the matching virtual operation is called. An override therefore finds the final state
 * already set and may start a new connect from inside the call.
 */
#include "game/net/NetDelegate.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace mirvo {
namespace {

constexpr char kPollKey[] = "net.poll";

} // namespace

NetDelegate::~NetDelegate() {
    // The scheduled callback holds this object's pointer, so it has to go before the object does.
    // No event is reported here, as the derived part is already destroyed.
    unregisterScheduler();
    m_socket.ccClose();
}

bool NetDelegate::connect() {
    if (m_state == NetSocketStatus::Connected || m_state == NetSocketStatus::Connecting) {
        return false;
    }
    m_connectElapsed = 0;
    m_socket.setInetAddress(m_address);
    if (!m_socket.ccConnect()) {
        return false;
    }
    registerScheduler();
    m_state = NetSocketStatus::Connecting;
    return true;
}

void NetDelegate::disconnect() {
    if (m_state != NetSocketStatus::Connected) {
        return;
    }
    end(NetSocketStatus::Disconnected);
    onDisconnected();
}

void NetDelegate::send(NetBuffer& buffer) {
    if (buffer.empty() || m_state != NetSocketStatus::Connected) {
        return;
    }
    buffer.moveReaderIndexToFront();
    m_sendQueue.push_back({buffer.readWholeData()});
    buffer.moveReaderIndexToFront();
}

void NetDelegate::registerScheduler() {
    if (!m_polling) {
        // Every frame and across scene changes: the connection is no node of any scene.
        Director::getInstance()->scheduler().schedule(
            this, kPollKey, [this](float dt) { runSchedule(dt); }, 0);
        m_polling = true;
    }
}

void NetDelegate::unregisterScheduler() {
    if (m_polling) {
        // The director may already have gone when the process ends.
        if (Director* director = Director::existingInstance()) {
            director->scheduler().unschedule(this, kPollKey);
        }
        m_polling = false;
    }
}

void NetDelegate::runSchedule(float dt) {
    switch (m_state) {
    case NetSocketStatus::Connected:
        // Drain everything the socket holds first, then write until the socket or the queue is full.
        while (m_state == NetSocketStatus::Connected && m_socket.ccIsReadable()) {
            // Handling the bytes may end the connection from inside this call, which is why the
            // loop tests the state again before each read.
            if (runRead() != Progress::Moved) {
                break;
            }
        }
        // Messages queued by handlers during the reads above can leave in this same poll.
        while (m_state == NetSocketStatus::Connected && !m_sendQueue.empty() && m_socket.ccIsWritable()) {
            if (runWrite() != Progress::Moved) {
                break;
            }
        }
        break;
    case NetSocketStatus::Connecting:
        switch (m_socket.ccIsConnected()) {
        case NetSocketStatus::ConnectFailed:
            end(NetSocketStatus::ConnectFailed);
            onExceptionCaught(NetSocketStatus::ConnectFailed);
            break;
        case NetSocketStatus::Connecting:
            // The time is tested before this frame's share is added. With frames of 0.5 seconds,
            // 61 polls bring it to 30.5 and the 62nd reports the timeout.
            if (m_connectElapsed > kConnectTimeout) {
                end(NetSocketStatus::Disconnected);
                m_connectElapsed = 0;
                onConnectTimeout();
            } else {
                m_connectElapsed += dt;
            }
            break;
        default:
            m_state = NetSocketStatus::Connected;
            onConnected();
            break;
        }
        break;
    default:
        break;
    }
}

NetDelegate::Progress NetDelegate::runRead() {
    const TransferResult read = m_socket.ccRead(m_readChunk.data(), m_readChunk.size());
    if (read.kind == TransferResult::Later) {
        return Progress::Idle;
    }
    if (read.kind != TransferResult::Transferred) {
        end(NetSocketStatus::Closed);
        onDisconnected();
        return Progress::Closed;
    }
    log::debug("read {} bytes", read.bytes);
    m_receiveBuffer.writeData({m_readChunk.data(), read.bytes});
    // The callback works on its own copy, so a disconnect from inside it can clear the receive
    // buffer without touching the bytes being handled. The copy is not null here, since a
    // transferred read holds at least one byte.
    const std::unique_ptr<NetBuffer> received = m_receiveBuffer.copy();
    m_receiveBuffer.clear();
    onMessageReceived(*received);
    return Progress::Moved;
}

NetDelegate::Progress NetDelegate::runWrite() {
    QueuedBlock& block = m_sendQueue.front();
    // A write may take only part of a block. If 600 of 1000 bytes go out, the offset becomes 600
    // and the next write offers the remaining 400; the block leaves the queue once the offset
    // reaches 1000.
    const TransferResult written = m_socket.ccWrite(block.data.data() + block.offset, block.data.size() - block.offset);
    if (written.kind == TransferResult::Later) {
        return Progress::Idle;
    }
    if (written.kind != TransferResult::Transferred) {
        // This clears the queue and destroys the block referred to above, so the block must not be
        // used after it.
        end(NetSocketStatus::Closed);
        onDisconnected();
        return Progress::Closed;
    }
    log::debug("wrote {} bytes", written.bytes);
    block.offset += written.bytes;
    if (block.offset == block.data.size()) {
        m_sendQueue.pop_front();
    }
    return Progress::Moved;
}

void NetDelegate::end(NetSocketStatus state) {
    unregisterScheduler();
    m_socket.ccDisconnect();
    m_sendQueue.clear();
    m_receiveBuffer.clear();
    m_state = state;
}

} // namespace mirvo
