/*
 * Moves frames between a client's socket and the message handlers, with the work split between a
 * socket thread and the server's thread. Incoming bytes pass from readMore through take to the
 * host, and only then is the next read scheduled; replies pass from sendFrame through the
 * database's afterCommit and queue to writeMore. Each side changes the other's fields only by
 * handing over an action. Either side may begin the end, but both ways meet in finishClosing,
 * which has the socket thread run release.
 */
#include "server/Connection.h"

#include "server/Database.h"
#include "server/IoThreads.h"
#include "wire/Frame.h"

#include <poll.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <vector>

namespace mirvo::server {
namespace {

std::atomic<std::uint64_t> nextNumber = 1;

} // namespace

std::string_view roleName(Role role) {
    switch (role) {
    case Role::Login:
        return "login";
    case Role::Platform:
        return "platform";
    case Role::Battle:
        return "battle";
    }
    return "?";
}

// m_socket is declared first and so initialised first: the loop and the descriptor are read from
// it, since the parameter has been moved from by then.
Connection::Connection(asio::ip::tcp::socket socket, Role role, ConnectionHost& host, IoThreads& threads)
    : m_socket(std::move(socket)), m_socketLoop(static_cast<asio::io_context&>(m_socket.get_executor().context())),
      m_role(role), m_host(host), m_threads(threads), m_number(nextNumber++), m_descriptor(m_socket.native_handle()),
      m_maxQueuedBytes(host.maxQueuedBytes()) {
    asio::error_code ignored;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Reads take what is there and wait only once nothing is.
    m_socket.non_blocking(true, ignored);
    // Asked of the socket once, here, since the socket is the socket thread's from now on.
    asio::error_code error;
    const auto local = m_socket.local_endpoint(error);
    m_localAddress = error ? std::string("127.0.0.1") : local.address().to_string();
    const auto remote = m_socket.remote_endpoint(error);
    m_remoteAddress = error ? std::string() : remote.address().to_string();
}

// The captured `self` keeps the connection alive until the action has run, which is what allows
// callers to capture a bare `this`.
template <class Action>
void Connection::onSocketThread(Action action) {
    m_threads.handOver(m_socketLoop, [self = shared_from_this(), action = std::move(action)]() mutable { action(); });
}

template <class Action>
void Connection::onServerThread(Action action) {
    m_threads.handOver(m_threads.loop(),
                       [self = shared_from_this(), action = std::move(action)]() mutable { action(); });
}

void Connection::start() {
    spdlog::debug("{} connection {} opened", roleName(m_role), m_number);
    onSocketThread([this] { readMore(); });
}

void Connection::verify(std::uint32_t accid) {
    m_stage = Stage::Verified;
    m_accid = accid;
}

void Connection::enter(std::uint32_t accid) {
    m_stage = Stage::Entered;
    m_accid = accid;
}

void Connection::signOut() {
    m_stage = Stage::SignedOut;
    m_accid = 0;
    m_entryTimers.clear();
}

void Connection::readMore() {
    if (!m_serving) {
        return;
    }
    asio::error_code error;
    const std::size_t length = m_socket.read_some(asio::buffer(m_incoming), error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
        return awaitBytes();
    }
    if (error) {
        return stopServing(error == asio::error::eof ? "the client closed it" : error.message());
    }
    std::vector<Arrived> frames;
    const auto result =
        m_splitter.feed(std::string_view(m_incoming.data(), length), [&](const FrameSplitter::Frame& frame) {
            // The body is copied, since it has to outlast this callback and the read buffer on its
            // way to the other thread.
            frames.push_back({frame.header, std::string(frame.body)});
        });
    std::string ending;
    // Frames split off before the oversized one are still handed over; take closes the connection
    // after they have been handled.
    if (result == FrameSplitter::Result::Oversized) {
        ending = fmt::format("a frame announced {} bytes", m_splitter.oversizedHeader().bodyLength);
        m_serving = false;
    } else if (frames.empty()) {
        // Part of a frame: the rest is read in a moment, after what else this thread has to do.
        return m_threads.later(m_socketLoop, [self = shared_from_this()] { self->readMore(); });
    }
    m_handedOver = m_serving;
    onServerThread([this, frames = std::move(frames), ending = std::move(ending)] { take(frames, ending); });
}

void Connection::awaitBytes() {
    // The socket's readiness is told once when bytes come, so waiting starts only once a read found none.
    m_socket.async_wait(asio::socket_base::wait_read, [self = shared_from_this()](const asio::error_code& error) {
        // Other errors fall through on purpose: the read that follows meets them and reports the
        // reason.
        if (error == asio::error::operation_aborted || !self->m_serving) {
            return;
        }
        self->readMore();
    });
}

void Connection::take(const std::vector<Arrived>& frames, const std::string& ending) {
    for (const Arrived& frame : frames) {
        // Checked before each frame, since the handler of the one before may have closed the
        // connection; the rest are then dropped.
        if (!m_open) {
            return;
        }
        m_host.received(*this, {frame.header, frame.body});
    }
    if (!m_open) {
        return;
    }
    if (!ending.empty()) {
        return close(ending);
    }
    // The next read waits its turn behind the other connections' work, even on one thread.
    m_threads.later(m_socketLoop, [self = shared_from_this()] {
        // Cleared here and not in take itself, because the flag belongs to the socket's thread.
        self->m_handedOver = false;
        self->readMore();
    });
}

void Connection::sendFrame(std::uint32_t messageId, const google::protobuf::MessageLite& body) {
    if (!m_open || m_closeWhenSent) {
        return;
    }
    // Encoded at once, not at the commit: the frame carries the body and the account as they are
    // now, even if the connection signs out before the commit.
    EncodedFrame frame = encodeFrame(0, messageId, body, m_accid);
    if (!frame) {
        spdlog::error("message {:#06x} could not be framed for connection {}", messageId, m_number);
        return;
    }
    m_host.database().afterCommit(
        [self = shared_from_this(), bytes = std::move(frame.bytes)]() mutable { self->queue(std::move(bytes)); });
}

void Connection::queue(std::string bytes) {
    // Asked again after sendFrame, since the connection may have closed while the frame waited for
    // the commit.
    if (!m_open || m_closeWhenSent) {
        return;
    }
    onSocketThread([this, bytes = std::move(bytes)]() mutable {
        if (!m_serving || m_closeWhenWritten) {
            return;
        }
        // The new frame counts before it is queued. With a limit of 1000 and 900 bytes waiting, a
        // frame of 100 still fits, while one of 200 makes 1100 and ends the connection.
        m_queuedBytes += bytes.size();
        if (m_queuedBytes > m_maxQueuedBytes) {
            return stopServing("the client does not read what it is sent");
        }
        m_outgoing.push_back(std::move(bytes));
        if (!m_threads.threaded()) {
            return writeMore();
        }
        // The replies of a turn often come several to one client, handed over one by one: they go in one write,
        // once this thread has taken all that was handed over with them.
        if (!m_writeDue) {
            m_writeDue = true;
            m_threads.later(m_socketLoop, [self = shared_from_this()] {
                self->m_writeDue = false;
                self->writeMore();
            });
        }
    });
}

void Connection::writeMore() {
    // While a wait for room is pending, its callback resumes the writing, so a second call must
    // not start another wait.
    if (m_waitingToWrite || !m_serving) {
        return;
    }
    std::vector<asio::const_buffer> buffers;
    while (!m_outgoing.empty()) {
        buffers.clear();
        for (const std::string& bytes : m_outgoing) {
            buffers.push_back(asio::buffer(bytes));
        }
        buffers.front() += m_writtenOfFirst;
        asio::error_code error;
        std::size_t written = m_socket.write_some(buffers, error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            // The client reads slowly: the rest goes once its socket has room.
            m_waitingToWrite = true;
            m_socket.async_wait(asio::socket_base::wait_write, [self = shared_from_this()](const asio::error_code&) {
                self->m_waitingToWrite = false;
                self->writeMore();
            });
            return;
        }
        if (error) {
            return stopServing(error.message());
        }
        m_queuedBytes -= written;
        // Takes what was written off the queue. With frames of 100 and 50 bytes, 30 of the first
        // sent before and 90 written now, 70 finish the first, and the 20 left become
        // m_writtenOfFirst of the second.
        while (written > 0) {
            const std::size_t left = m_outgoing.front().size() - m_writtenOfFirst;
            if (written < left) {
                m_writtenOfFirst += written;
                break;
            }
            written -= left;
            m_writtenOfFirst = 0;
            m_outgoing.pop_front();
        }
    }
    // Reached only with an empty queue, so everything queued before closeAfterSending has gone
    // out.
    if (m_closeWhenWritten) {
        stopServing({});
    }
}

// Only the first call counts, so one reason reaches the server's thread. The socket stays open
// until that thread answers with release, which keeps the descriptor valid for peerHasLeft.
void Connection::stopServing(std::string reason) {
    if (!m_serving) {
        return;
    }
    // What is queued stays until the socket closes: a write in progress still reads it.
    m_serving = false;
    onServerThread([this, reason = std::move(reason)] {
        if (reason.empty()) {
            finishClosing();
        } else {
            close(reason);
        }
    });
}

void Connection::closeAfterSending() {
    if (!m_open) {
        return;
    }
    // Waits for the commit as replies do, so that the close does not overtake a frame sent in the
    // same transaction. From then on m_closeWhenSent makes sendFrame and queue drop whatever comes
    // later.
    m_host.database().afterCommit([self = shared_from_this()] {
        if (self->m_open && !self->m_closeWhenSent) {
            self->m_closeWhenSent = true;
            self->onSocketThread([connection = self.get()] {
                connection->m_closeWhenWritten = true;
                // Needed even with nothing queued, since writeMore is what notices the flag and
                // closes.
                connection->writeMore();
            });
        }
    });
}

void Connection::close(std::string_view reason) {
    if (!m_open) {
        return;
    }
    spdlog::info("{} connection {} closed: {}", roleName(m_role), m_number, reason);
    finishClosing();
}

void Connection::finishClosing() {
    if (!m_open) {
        return;
    }
    // Cleared first, so that a close called from within the host's closed() does nothing. The
    // stage and account are reset only after that call, so the host can still see whom the
    // connection spoke for.
    m_open = false;
    m_entryTimers.clear();
    onSocketThread([this] { release(); });
    m_host.closed(*this);
    m_stage = Stage::SignedOut;
    m_accid = 0;
}

void Connection::release() {
    // A close that began on the server's thread never went through stopServing, so reading and
    // writing are stopped here.
    m_serving = false;
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    // Only once the socket is closed: a write in progress reads these until then.
    m_splitter.reset();
    m_outgoing.clear();
}

bool Connection::unread() const {
    // While frames are with the server's thread no read is due, so waiting bytes do not count as
    // unread.
    if (!m_serving || m_handedOver) {
        return false;
    }
    pollfd probe{m_descriptor, POLLIN | POLLRDHUP, 0};
    return ::poll(&probe, 1, 0) > 0 && probe.revents != 0;
}

bool Connection::outstays(std::int64_t milliseconds) {
    if (!m_open || m_busy) {
        return false;
    }
    // The sum grows until heard() resets it, and must exceed the limit. A fresh connection counted
    // in steps of 5000 is at exactly 20000 after four, which is still allowed, and outstays at the
    // fifth. A verified one already has the longer limit.
    m_silentMilliseconds += milliseconds;
    return m_silentMilliseconds >
           (m_stage == Stage::Fresh ? kSilenceBeforeEntryMilliseconds : kSilenceAfterEntryMilliseconds);
}

bool Connection::peerHasLeft() const {
    if (!m_open) {
        return true;
    }
    // The descriptor is the client's until this thread asks for it to be closed, which it has not.
    pollfd probe{m_descriptor, POLLRDHUP, 0};
    // A timeout of 0 makes this a glance that never blocks. POLLHUP and POLLERR are reported
    // without being asked for.
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::string Connection::localAddress() const {
    return m_localAddress;
}

std::string Connection::remoteAddress() const {
    return m_remoteAddress;
}

void Connection::keepEntryTimer(std::string_view name, Timer timer) {
    // In any other stage, Verified included, the timer is not kept and ends with the parameter.
    if (m_open && m_stage == Stage::Entered) {
        m_entryTimers[std::string(name)] = std::move(timer);
    }
}

void Connection::dropEntryTimer(std::string_view name) {
    const auto found = m_entryTimers.find(name);
    if (found != m_entryTimers.end()) {
        m_entryTimers.erase(found);
    }
}

} // namespace mirvo::server
