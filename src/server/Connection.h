#pragma once

#include "server/LogAllowance.h"
#include "server/Timers.h"
#include "wire/FrameSplitter.h"
#include "wire/MessageCatalogue.h"

#include <asio/ip/tcp.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::server {

class Database;
class Connection;
class IoThreads;

/// Which of the servers a connection reached.
enum class Role { Login, Platform, Battle };
/// The server's name, for log lines.
std::string_view roleName(Role role);

/// How far a connection has come. Only an entered connection speaks for an account; a verified one has
/// shown a valid session id but has not entered yet, because its player still has to choose a name.
enum class Stage { Fresh, Verified, Entered, SignedOut };

/// How long a connection may go without sending a whole frame before it is dropped: a client that has not
/// entered sends its request at once, while an entered one answers every heartbeat but may lie in the background
/// for a long while. A frame sent a byte at a time counts only once it is whole.
inline constexpr std::int64_t kSilenceBeforeEntryMilliseconds = 20'000;
inline constexpr std::int64_t kSilenceAfterEntryMilliseconds = 3'600'000;

/// What a connection needs of the server that accepted it.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    virtual void received(Connection& connection, const FrameSplitter::Frame& frame) = 0;
    virtual void closed(Connection& connection) = 0;
    virtual Database& database() = 0;
    /// Bytes that may wait for a client to read them before the client counts as gone.
    virtual std::size_t maxQueuedBytes() const = 0;
};

/// One client's TCP connection: frames in, frames out, and the account it speaks for. The identity comes
/// from entering with a valid session id, never from a frame's header.
///
/// Its socket is read and written on the thread of the loop it belongs to, one of the socket threads; the frames
/// are handed to the server's thread, which alone runs the handlers, keeps the account and its timers and decides
/// when the connection ends, and the replies are handed back, in order. A read waits until the server's thread
/// has taken the frames of the last, so that a client that floods gets no further ahead than one read. Only the
/// server's thread asks the socket thread to close the socket, so that while the server's thread counts the
/// connection open, its descriptor stays the client's.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    /// `socket` belongs to one of `threads`' loops, or to the server's own when there are none.
    Connection(asio::ip::tcp::socket socket, Role role, ConnectionHost& host, IoThreads& threads);

    void start();

    Role role() const { return m_role; }
    /// A number for log lines.
    std::uint64_t number() const { return m_number; }
    bool isOpen() const { return m_open; }

    Stage stage() const { return m_stage; }
    /// The account this connection speaks for; 0 while it speaks for none.
    std::uint32_t accid() const { return m_stage == Stage::Entered || m_stage == Stage::Verified ? m_accid : 0; }
    void verify(std::uint32_t accid);
    void enter(std::uint32_t accid);
    /// The connection stays open but speaks for nobody, and what it kept for its entry stops.
    void signOut();

    /// Sends a message. Inside a transaction the frame waits for the commit, so no reply tells of a change
    /// that could still be rolled back.
    template <class Message>
    void send(const Message& body) {
        sendFrame(toWire(messageIdOf<Message>), body);
    }
    void sendFrame(std::uint32_t messageId, const google::protobuf::MessageLite& body);

    /// Closes at once; what is still queued is dropped.
    void close(std::string_view reason);
    /// Closes once everything queued so far has been written.
    void closeAfterSending();

    /// Whether the client has closed its side or the connection broke, even while unread bytes still wait.
    bool peerHasLeft() const;
    /// The address that the client reached us at, dotted.
    std::string localAddress() const;
    /// The address that the client came from, dotted, as it was when the connection was accepted; empty when it
    /// could not be read.
    std::string remoteAddress() const;

    /// Keeps a timer, under a name, for as long as the connection's entry lasts: it is dropped on sign-out and
    /// on close, or when another takes its name. A closed connection drops it at once.
    void keepEntryTimer(std::string_view name, Timer timer);
    void dropEntryTimer(std::string_view name);

    /// A whole frame has come: the connection is not silent.
    void heard() { m_silentMilliseconds = 0; }
    /// Counts `milliseconds` more of silence, unless the server is still working on the client's request;
    /// true once the connection has been silent for longer than its stage allows.
    bool outstays(std::int64_t milliseconds);

    /// What the client's requests may still make the server log.
    LogAllowance& logAllowance() { return m_logAllowance; }

    /// While set, frames that arrive are dropped: a request's answer is still being worked out.
    void setBusy(bool busy) { m_busy = busy; }
    bool busy() const { return m_busy; }

    /// On the socket's thread: whether bytes or the client's end wait in the socket that its reads have not
    /// taken yet, while it reads.
    bool unread() const;
    /// The loop that the socket belongs to.
    asio::io_context& socketLoop() const { return m_socketLoop; }

private:
    /// A frame read, handed to the server's thread.
    struct Arrived {
        FrameHeader header;
        std::string body;
    };

    // On the server's thread.
    void queue(std::string bytes);
    void take(const std::vector<Arrived>& frames, const std::string& ending);
    void finishClosing();
    template <class Action>
    void onSocketThread(Action action);
    template <class Action>
    void onServerThread(Action action);

    // On the socket's thread.
    void readMore();
    void awaitBytes();
    void writeMore();
    /// Reads and writes no more and tells the server's thread why; an empty reason closes without a log line.
    void stopServing(std::string reason);
    void release();

    asio::ip::tcp::socket m_socket;
    asio::io_context& m_socketLoop;
    Role m_role;
    ConnectionHost& m_host;
    IoThreads& m_threads;
    std::uint64_t m_number;
    int m_descriptor;
    std::size_t m_maxQueuedBytes;
    std::string m_localAddress;
    std::string m_remoteAddress;

    // The server's thread's.
    bool m_open = true;
    bool m_closeWhenSent = false;
    bool m_busy = false;
    Stage m_stage = Stage::Fresh;
    std::uint32_t m_accid = 0;
    std::int64_t m_silentMilliseconds = 0;
    LogAllowance m_logAllowance;
    std::map<std::string, Timer, std::less<>> m_entryTimers;

    // The socket thread's.
    bool m_serving = true;
    /// A read's frames wait for the server's thread.
    bool m_handedOver = false;
    /// A write waits for room in the socket.
    bool m_waitingToWrite = false;
    /// The queue is to be written once the hand-overs before have been taken.
    bool m_writeDue = false;
    bool m_closeWhenWritten = false;
    /// What one read takes. Every connection holds its own while it waits, and requests are a few hundred bytes
    /// at most, so it is small: a longer frame comes in a few reads.
    std::array<char, 2048> m_incoming{};
    FrameSplitter m_splitter;
    std::deque<std::string> m_outgoing;
    /// Bytes of the first of `m_outgoing` written already.
    std::size_t m_writtenOfFirst = 0;
    std::size_t m_queuedBytes = 0;
};

} // namespace mirvo::server
