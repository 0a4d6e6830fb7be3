#include "server/Connection.h"

#include "server/Database.h"
#include "wire/Frame.h"

#include <asio/write.hpp>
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

Connection::Connection(asio::ip::tcp::socket socket, Role role, ConnectionHost& host)
    : m_socket(std::move(socket)), m_role(role), m_host(host), m_number(nextNumber++) {
    asio::error_code ignored;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void Connection::start() {
    spdlog::debug("{} connection {} opened", roleName(m_role), m_number);
    readMore();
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
    m_socket.async_read_some(asio::buffer(m_incoming), [self = shared_from_this()](const asio::error_code& error,
                                                                                   std::size_t length) {
        if (!self->m_open) {
            return;
        }
        if (error) {
            self->close(error == asio::error::eof ? "the client closed it" : error.message());
            return;
        }
        const auto result =
            self->m_splitter.feed(std::string_view(self->m_incoming.data(), length),
                                  [&self](const FrameSplitter::Frame& frame) { self->m_host.received(*self, frame); });
        if (result == FrameSplitter::Result::Oversized) {
            self->close(fmt::format("a frame announced {} bytes", self->m_splitter.oversizedHeader().bodyLength));
            return;
        }
        if (self->m_open) {
            self->readMore();
        }
    });
}

void Connection::sendFrame(std::uint32_t messageId, const google::protobuf::MessageLite& body) {
    if (!m_open || m_closeWhenSent) {
        return;
    }
    EncodedFrame frame = encodeFrame(0, messageId, body, m_accid);
    if (!frame) {
        spdlog::error("message {:#06x} could not be framed for connection {}", messageId, m_number);
        return;
    }
    m_host.database().afterCommit(
        [self = shared_from_this(), bytes = std::move(frame.bytes)]() mutable { self->queue(std::move(bytes)); });
}

void Connection::queue(std::string bytes) {
    if (!m_open || m_closeWhenSent) {
        return;
    }
    m_queuedBytes += bytes.size();
    if (m_queuedBytes > m_host.maxQueuedBytes()) {
        close("the client does not read what it is sent");
        return;
    }
    m_outgoing.push_back(std::move(bytes));
    writeMore();
}

void Connection::writeMore() {
    if (m_writing || !m_open) {
        return;
    }
    if (m_outgoing.empty()) {
        if (m_closeWhenSent) {
            finishClosing();
        }
        return;
    }
    m_writing = true;
    // Everything queued goes in one write: the replies of a turn often come several to one client.
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(m_outgoing.size());
    for (const std::string& bytes : m_outgoing) {
        buffers.push_back(asio::buffer(bytes));
    }
    asio::async_write(
        m_socket, buffers,
        [self = shared_from_this(), frames = m_outgoing.size()](const asio::error_code& error, std::size_t written) {
            self->m_writing = false;
            if (!self->m_open) {
                return;
            }
            if (error) {
                self->close(error.message());
                return;
            }
            self->m_queuedBytes -= written;
            self->m_outgoing.erase(self->m_outgoing.begin(),
                                   self->m_outgoing.begin() + static_cast<std::ptrdiff_t>(frames));
            self->writeMore();
        });
}

void Connection::closeAfterSending() {
    if (!m_open) {
        return;
    }
    m_host.database().afterCommit([self = shared_from_this()] {
        if (self->m_open && !self->m_closeWhenSent) {
            self->m_closeWhenSent = true;
            self->writeMore();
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
    m_open = false;
    m_splitter.reset();
    m_outgoing.clear();
    m_entryTimers.clear();
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    m_host.closed(*this);
    m_stage = Stage::SignedOut;
    m_accid = 0;
}

bool Connection::outstays(std::int64_t milliseconds) {
    if (!m_open || m_busy) {
        return false;
    }
    m_silentMilliseconds += milliseconds;
    return m_silentMilliseconds >
           (m_stage == Stage::Fresh ? kSilenceBeforeEntryMilliseconds : kSilenceAfterEntryMilliseconds);
}

bool Connection::peerHasLeft() const {
    if (!m_open) {
        return true;
    }
    pollfd probe{const_cast<asio::ip::tcp::socket&>(m_socket).native_handle(), POLLRDHUP, 0};
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::string Connection::localAddress() const {
    asio::error_code error;
    const auto endpoint = m_socket.local_endpoint(error);
    return error ? std::string("127.0.0.1") : endpoint.address().to_string();
}

std::string Connection::remoteAddress() const {
    asio::error_code error;
    const auto endpoint = m_socket.remote_endpoint(error);
    return error ? std::string() : endpoint.address().to_string();
}

void Connection::keepEntryTimer(std::string_view name, Timer timer) {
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
