#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace mirvo {

/// The state of a connection, and what a connect attempt turned out to be.
enum class NetSocketStatus : int { Closed = 0, Connected = 1, Connecting = 2, Disconnected = 3, ConnectFailed = 4 };

/// An IPv4 address and port. Host names are not resolved: servers are given as dotted text.
class InetAddress {
public:
    InetAddress();
    virtual ~InetAddress() = default;

    /// Stores what `inet_addr` makes of the text: the all-ones address when it is not dotted IPv4.
    void setIp(const std::string& dotted);
    void setPort(std::uint16_t port);

    std::string getIp() const;
    std::uint16_t getPort() const;

    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t getLength() const { return sizeof(m_address); }
    const sockaddr_in& raw() const { return m_address; }

private:
    sockaddr_in m_address;
};

/// What a read or a write gave.
struct TransferResult {
    enum Kind {
        Transferred,
        /// Nothing could move now (the call was interrupted or would block); try again later.
        Later,
        /// The peer closed the connection.
        PeerClosed,
        /// The connection failed.
        Failed,
    };
    Kind kind;
    std::size_t bytes = 0;
};

/// One non-blocking TCP socket. Nothing here waits: every readiness test has a zero timeout.
class NetSocket {
public:
    NetSocket() = default;
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;
    virtual ~NetSocket() { ccClose(); }

    void setInetAddress(const InetAddress& address) { m_address = address; }

    /// Opens a new non-blocking descriptor with Nagle's delay turned off; false, logged, on failure.
    bool ccInit();
    /// Starts a connect that goes on in the background; false when it could not start.
    bool ccConnect();
    /// Connected, still connecting, or failed; any error pending on the socket is a failure.
    NetSocketStatus ccIsConnected() const;
    bool ccIsReadable() const;
    bool ccIsWritable() const;

    TransferResult ccRead(char* into, std::size_t capacity);
    /// Writes without raising SIGPIPE on a connection that the peer has reset.
    TransferResult ccWrite(const char* from, std::size_t length);

    void ccClose();
    void ccDisconnect() { ccClose(); }
    bool hasDescriptor() const { return m_descriptor >= 0; }

private:
    bool isReady(short events) const;

    int m_descriptor = -1;
    InetAddress m_address;
};

} // namespace mirvo
