/*
 * Drives a NetSocket over loopback without blocking: a connect is started, its status is polled
 * until it settles, and reads and writes answer with a kind. waitForOutcome stops after 1000 polls
 * and then returns Connecting, so a connect that never settles fails an expectation instead of
 * hanging the run. The address test checks the byte layout and the parsing.
 */
#include "game/net/NetSocket.h"

#include "LoopbackPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace mirvo {
namespace {

TEST(InetAddress, StoresThePortInNetworkOrderAndResolvesNoNames) {
    InetAddress address;
    address.setPort(4660);
    // 4660 is 0x1234, so network order puts 0x12 first in memory; looking at single bytes keeps
    // the check the same on any host.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address.raw().sin_port);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(address.getPort(), 4660);

    address.setIp("10.0.0.7");
    EXPECT_EQ(address.getIp(), "10.0.0.7");
    address.setIp("login.example");
    EXPECT_EQ(address.getIp(), "255.255.255.255");
}

NetSocketStatus waitForOutcome(const NetSocket& socket) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const NetSocketStatus status = socket.ccIsConnected();
        if (status != NetSocketStatus::Connecting) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return NetSocketStatus::Connecting;
}

TEST(NetSocket, TellsAConnectFromARefusal) {
    test::LoopbackPeer peer;
    NetSocket socket;
    EXPECT_FALSE(socket.ccIsReadable());
    socket.setInetAddress(peer.address());
    ASSERT_TRUE(socket.ccConnect());
    EXPECT_EQ(waitForOutcome(socket), NetSocketStatus::Connected);

    // Same host, closed port: ccConnect still returns true, because the refusal shows only in the
    // status polled afterwards.
    InetAddress nobody = peer.address();
    nobody.setPort(test::closedPort());
    NetSocket refused;
    refused.setInetAddress(nobody);
    ASSERT_TRUE(refused.ccConnect());
    EXPECT_EQ(waitForOutcome(refused), NetSocketStatus::ConnectFailed);
}

TEST(NetSocket, AnEmptySocketIsNotALostConnectionAndAResetPeerRaisesNoSignal) {
    test::LoopbackPeer peer;
    NetSocket socket;
    socket.setInetAddress(peer.address());
    ASSERT_TRUE(socket.ccConnect());
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(waitForOutcome(socket), NetSocketStatus::Connected);

    char chunk[16];
    // The peer is connected but has sent nothing, which must read as Later and not as Failed.
    EXPECT_EQ(socket.ccRead(chunk, sizeof(chunk)).kind, TransferResult::Later);

    peer.reset();
    // The first write may still be taken; a write after the reset has arrived fails, without SIGPIPE.
    TransferResult written{TransferResult::Transferred};
    // The loop ends at the first kind other than Transferred, so a Later would end it too and fail
    // the expectation below.
    for (int attempt = 0; attempt < 1000 && written.kind == TransferResult::Transferred; ++attempt) {
        written = socket.ccWrite("ping", 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(written.kind, TransferResult::Failed);
}

} // namespace
} // namespace mirvo
