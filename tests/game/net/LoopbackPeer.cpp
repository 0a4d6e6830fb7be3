/*
 * Implements the server end used by the network tests, and the frame loop that moves the client
 * end along. The constructor opens a listener, accept() takes one connection from it, and send and
 * receive work on that connection until close() or reset() ends it. Each transfer first waits in
 * poll, since the sockets themselves block. The client's schedules run only inside runFrame, so a
 * test alternates between this peer and pollUntil.
 */
#include "LoopbackPeer.h"

#include "engine/Director.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace mirvo::test {
namespace {

constexpr int kWaitMilliseconds = 1000;

// A timeout gives 0 and an error -1, and both read as false. A hang-up counts as ready even though
// it was not asked for, so callers still have to check the result of the read or write that
// follows.
bool waitFor(int descriptor, short events, int milliseconds = kWaitMilliseconds) {
    pollfd watched{descriptor, events, 0};
    return ::poll(&watched, 1, milliseconds) > 0;
}

int listenOnLoopback(std::uint16_t& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the kernel choose a free one; getsockname
    // then reads back which it was.
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

LoopbackPeer::LoopbackPeer() {
    m_listener = listenOnLoopback(m_port);
}

LoopbackPeer::~LoopbackPeer() {
    close();
    ::close(m_listener);
}

InetAddress LoopbackPeer::address() const {
    InetAddress address;
    address.setIp("127.0.0.1");
    address.setPort(m_port);
    return address;
}

bool LoopbackPeer::accept() {
    // Dropping the previous connection first keeps its descriptor from leaking when m_connection
    // is overwritten.
    close();
    if (!waitFor(m_listener, POLLIN)) {
        return false;
    }
    m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_connection >= 0;
}

void LoopbackPeer::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && waitFor(m_connection, POLLOUT)) {
        // The kernel may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the test process.
        const ssize_t count = ::send(m_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
}

std::string LoopbackPeer::receive(std::size_t count) {
    std::string received;
    char chunk[4096];
    while (received.size() < count && waitFor(m_connection, POLLIN)) {
        // The read is capped at what is still wanted, so the bytes of a following frame stay in
        // the socket for the next call.
        const ssize_t read = ::recv(m_connection, chunk, std::min(sizeof(chunk), count - received.size()), 0);
        if (read <= 0) {
            break;
        }
        received.append(chunk, static_cast<std::size_t>(read));
    }
    return received;
}

std::string LoopbackPeer::receiveAvailable() {
    std::string received;
    char chunk[4096];
    // Ends after 50 ms of silence or when the other side closes.
    while (waitFor(m_connection, POLLIN, 50)) {
        const ssize_t read = ::recv(m_connection, chunk, sizeof(chunk), 0);
        if (read <= 0) {
            break;
        }
        received.append(chunk, static_cast<std::size_t>(read));
    }
    return received;
}

void LoopbackPeer::close() {
    if (m_connection >= 0) {
        ::close(m_connection);
        // The -1 makes a second close, or the destructor after one, do nothing.
        m_connection = -1;
    }
}

void LoopbackPeer::reset() {
    if (m_connection >= 0) {
        // Lingering for zero seconds makes close discard unsent data and send a reset instead of
        // the orderly end.
        const linger abort{1, 0};
        ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        close();
    }
}

void runFrame(float seconds) {
    Director::getInstance()->scheduler().update(seconds);
}

bool pollUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        runFrame(1.0f / 60);
        // Waiting for the kernel, not for game time: each poll above counts one frame only.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::uint16_t closedPort() {
    std::uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

} // namespace mirvo::test
