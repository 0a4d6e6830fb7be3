#pragma once

#include "game/net/NetDelegate.h"

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace mirvo::test {

/// The far end of a connection under test: a plain blocking socket on 127.0.0.1 that accepts one
/// connection at a time. Every wait is bounded, so a fault fails the test instead of hanging it.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    InetAddress address() const;
    std::uint16_t port() const { return m_port; }

    /// Accepts the next connection; false when none comes.
    bool accept();
    void send(const std::string& bytes);
    /// Exactly `count` bytes, or what came before the wait ran out.
    std::string receive(std::size_t count);
    /// Whatever arrives within a short wait.
    std::string receiveAvailable();
    /// Closes the accepted connection in an orderly way.
    void close();
    /// Aborts the accepted connection, so that the other side sees a reset.
    void reset();

private:
    int m_listener = -1;
    int m_connection = -1;
    std::uint16_t m_port = 0;
};

/// Runs the schedules of one frame, which poll every connection that is connecting or connected.
void runFrame(float seconds);

/// Runs frames of a 60th of a second until the condition holds or a second of real time has passed.
bool pollUntil(const std::function<bool()>& condition);

/// A loopback port on which nothing listens.
std::uint16_t closedPort();

} // namespace mirvo::test
