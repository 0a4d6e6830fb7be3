/*
 * Wraps one non-blocking IPv4 TCP descriptor and turns the system's answers into a few states and
 * results. ccConnect creates the descriptor when there is none and only starts the connect;
 * ccIsConnected is then asked until it reports success or failure. After that the readiness checks
 * tell when ccRead and ccWrite are worth calling. A descriptor of -1 stands for no socket, and
 * ccClose returns to that.
 */
#include "game/net/NetSocket.h"

#include "engine/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mirvo {

InetAddress::InetAddress() {
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
}

void InetAddress::setIp(const std::string& dotted) {
    // Only numeric IPv4 text is understood, with no name lookup. Text that cannot be parsed gives
    // INADDR_NONE, which getIp shows as 255.255.255.255.
    m_address.sin_addr.s_addr = inet_addr(dotted.c_str());
}

void InetAddress::setPort(std::uint16_t port) {
    // Kept in network byte order, as the socket calls expect: port 8080, 0x1F90, is stored as the
    // bytes 1F 90, and getPort turns it back.
    m_address.sin_port = htons(port);
}

std::string InetAddress::getIp() const {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &m_address.sin_addr, text, sizeof(text));
    return text;
}

std::uint16_t InetAddress::getPort() const {
    return ntohs(m_address.sin_port);
}

bool NetSocket::ccInit() {
    // Lets go of an earlier descriptor first, which would otherwise leak when its number is
    // overwritten.
    ccClose();
    m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_descriptor < 0) {
        log::error("create socket failed: {}", std::strerror(errno));
        return false;
    }
    // The present flags are read and kept, so that setting O_NONBLOCK does not switch off others.
    const int flags = ::fcntl(m_descriptor, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK) < 0) {
        log::error("set unblocking failed: {}", std::strerror(errno));
        ccClose();
        return false;
    }
    // Turns off Nagle's algorithm, so a small frame is not held back while earlier data awaits
    // acknowledgement.
    const int noDelay = 1;
    if (::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay)) < 0) {
        log::error("set nodelay failed: {}", std::strerror(errno));
        ccClose();
        return false;
    }
    return true;
}

bool NetSocket::ccConnect() {
    if (m_address.getPort() == 0) {
        log::error("connecting to {} without a port", m_address.getIp());
    }
    if (!hasDescriptor() && !ccInit()) {
        return false;
    }
    // An interrupted connect goes on in the background like one in progress.
    if (::connect(m_descriptor, m_address.address(), m_address.getLength()) == 0 || errno == EINPROGRESS ||
        errno == EINTR) {
        // True means the connect has begun, not that it is done; even an immediate success is
        // reported through ccIsConnected.
        return true;
    }
    log::error("connect to {}:{} failed: {}", m_address.getIp(), m_address.getPort(), std::strerror(errno));
    return false;
}

bool NetSocket::isReady(short events) const {
    if (!hasDescriptor()) {
        return false;
    }
    // poll rather than select, which cannot watch a descriptor numbered above its fixed set.
    pollfd watched{m_descriptor, events, 0};
    // A timeout of 0 makes poll return at once. It also reports POLLERR and POLLHUP unasked, so a
    // broken connection counts as ready for either event.
    return ::poll(&watched, 1, 0) > 0 && watched.revents != 0;
}

NetSocketStatus NetSocket::ccIsConnected() const {
    if (!isReady(POLLOUT)) {
        return NetSocketStatus::Connecting;
    }
    // A pending connect turns writable when it ends, well or badly. SO_ERROR tells which: 0 for
    // success, or a code such as ECONNREFUSED.
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) {
        return NetSocketStatus::ConnectFailed;
    }
    return NetSocketStatus::Connected;
}

bool NetSocket::ccIsReadable() const {
    // A closed or failed connection counts as readable: the read then reports it.
    return isReady(POLLIN);
}

bool NetSocket::ccIsWritable() const {
    return isReady(POLLOUT);
}

namespace {

TransferResult resultOf(ssize_t count) {
    if (count > 0) {
        return {TransferResult::Transferred, static_cast<std::size_t>(count)};
    }
    if (count == 0) {
        return {TransferResult::PeerClosed};
    }
    // The socket is merely not ready or the call was interrupted, so the connection stays up and a
    // later poll tries again.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
        return {TransferResult::Later};
    }
    return {TransferResult::Failed};
}

} // namespace

TransferResult NetSocket::ccRead(char* into, std::size_t capacity) {
    if (!hasDescriptor()) {
        return {TransferResult::Failed};
    }
    return resultOf(::recv(m_descriptor, into, capacity, 0));
}

TransferResult NetSocket::ccWrite(const char* from, std::size_t length) {
    if (!hasDescriptor()) {
        return {TransferResult::Failed};
    }
    // Answered without a system call, because resultOf would take a count of 0 for a close by the
    // peer.
    if (length == 0) {
        return {TransferResult::Transferred, 0};
    }
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process; now it comes back as Failed.
    return resultOf(::send(m_descriptor, from, length, MSG_NOSIGNAL));
}

void NetSocket::ccClose() {
    if (hasDescriptor()) {
        ::close(m_descriptor);
        // Makes a second close do nothing; the old number may by then belong to another open file.
        m_descriptor = -1;
    }
}

} // namespace mirvo
