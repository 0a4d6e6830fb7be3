/*
 * Plays the server's side of a connection inside the test's own thread. Since the game runs in
 * that thread too, no wait may block: accept and awaitFrame take turns between looking at the
 * socket and running a game frame. Received bytes go through the splitter into a queue of whole
 * frames, from which awaitFrame takes the oldest.
 */
#include "FakeServer.h"

#include "game/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace mirvo::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(1);

} // namespace

FakeServer::FakeServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one, and getsockname reads it back for
    // port().
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(m_listener, 8), 0);
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

FakeServer::~FakeServer() {
    close();
    ::close(m_listener);
}

bool FakeServer::accept() {
    // Drops the former connection with its unread frames, so that those read later belong to the
    // new one.
    close();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watched{m_listener, POLLIN, 0};
        // A timeout of 0 returns at once; the game could not finish connecting while this thread
        // slept in poll.
        if (::poll(&watched, 1, 0) > 0) {
            m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            return m_connection >= 0;
        }
        runFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void FakeServer::readAvailable() {
    char chunk[8192];
    while (m_connection >= 0) {
        const ssize_t count = ::recv(m_connection, chunk, sizeof(chunk), MSG_DONTWAIT);
        // Covers both the end of the stream and nothing waiting at the moment.
        if (count <= 0) {
            return;
        }
        m_splitter.feed(std::string_view(chunk, static_cast<std::size_t>(count)),
                        [this](const FrameSplitter::Frame& frame) {
                            // The body is copied, so a queued frame outlives this chunk.
                            m_frames.push_back({frame.header, std::string(frame.body)});
                        });
    }
}

std::optional<GameFrame> FakeServer::awaitFrame() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (m_frames.empty() && std::chrono::steady_clock::now() < deadline) {
        runFrame(1.0f / 60);
        readAvailable();
        if (m_frames.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (m_frames.empty()) {
        return std::nullopt;
    }
    GameFrame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

std::optional<GameFrame> FakeServer::awaitFrame(MessageId id) {
    // Each skipped frame starts a new wait of up to a second.
    while (auto frame = awaitFrame()) {
        if (frame->id() == id) {
            return frame;
        }
    }
    return std::nullopt;
}

void FakeServer::sendFrame(std::uint32_t id, const std::string& body) {
    std::string bytes;
    FrameHeader{0, id, static_cast<std::uint32_t>(body.size()), 0}.appendTo(bytes);
    bytes += body;
    std::size_t sent = 0;
    while (m_connection >= 0 && sent < bytes.size()) {
        // send may take part of the bytes, so the loop goes on from what was sent. MSG_NOSIGNAL
        // turns a closed peer into an error instead of a signal that ends the test run.
        const ssize_t count = ::send(m_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
}

void FakeServer::close() {
    if (m_connection >= 0) {
        ::close(m_connection);
        m_connection = -1;
    }
    // Half a frame left here would be joined to the first bytes of the next connection.
    m_splitter.reset();
    m_frames.clear();
}

} // namespace mirvo::test
