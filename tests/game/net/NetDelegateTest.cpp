/*
 * Drives a NetDelegate against a real loopback socket and checks its state and the callbacks it
 * makes. The tests share one path: set the address, call connect(), which only starts the attempt,
 * accept on the peer, then run frames until the connection is up. Outgoing text is queued in
 * blocks that leave during later frames, and arrivals are handed to the Recorder piece by piece.
 * How a connection ends decides its final state: Disconnected after our own disconnect or a
 * timeout, Closed after the peer's, ConnectFailed after a refusal.
 */
#include "game/net/NetDelegate.h"

#include "LoopbackPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace mirvo {
namespace {

using test::LoopbackPeer;
using test::pollUntil;
using test::runFrame;

/// Records what the connection reports.
class Recorder : public NetDelegate {
public:
    std::vector<std::string> events;
    std::vector<std::size_t> readSizes;
    std::string received;
    // Runs at the end of each read, which lets a test act on the connection from inside its own
    // callback.
    std::function<void()> onRead;

    int count(const std::string& event) const { return static_cast<int>(std::ranges::count(events, event)); }

protected:
    void onMessageReceived(NetBuffer& buffer) override {
        readSizes.push_back(buffer.getWriterIndex());
        received += buffer.data();
        if (onRead) {
            onRead();
        }
    }
    void onConnected() override { events.push_back("connected"); }
    void onConnectTimeout() override { events.push_back("timeout"); }
    void onDisconnected() override { events.push_back("disconnected"); }
    void onExceptionCaught(NetSocketStatus status) override {
        // The status is written as its enum number, so a refused connect appears as "exception 4".
        events.push_back("exception " + std::to_string(static_cast<int>(status)));
    }
};

void sendText(NetDelegate& connection, const std::string& text) {
    NetBuffer buffer;
    buffer.writeData(text);
    connection.send(buffer);
}

TEST(NetDelegate, SendsOnlyOnceConnectedAndInOrder) {
    LoopbackPeer peer;
    Recorder connection;
    connection.setInetAddress(peer.address());
    ASSERT_TRUE(connection.connect());
    // A second connect is refused while the first is still under way, and again below once it is
    // up.
    EXPECT_FALSE(connection.connect());
    // Text sent before the connection is up is dropped, not held back. Otherwise "lost" would come
    // ahead of "first," at the peer.
    sendText(connection, "lost");
    EXPECT_EQ(connection.queuedBlocks(), 0u);

    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));
    EXPECT_EQ(connection.events, std::vector<std::string>{"connected"});
    EXPECT_FALSE(connection.connect());

    sendText(connection, "first,");
    sendText(connection, "second");
    ASSERT_TRUE(pollUntil([&] { return connection.queuedBlocks() == 0; }));
    EXPECT_EQ(peer.receive(12), "first,second");
}

TEST(NetDelegate, DrainsALargeArrivalInReadsOfAtMostOneChunk) {
    LoopbackPeer peer;
    Recorder connection;
    connection.setInetAddress(peer.address());
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));

    std::string sent(20000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // The pattern repeats every 251 bytes, a prime, so it does not line up with chunks of a
        // power-of-two size. A lost, repeated or swapped chunk therefore changes the content.
        sent[i] = static_cast<char>(i % 251);
    }
    peer.send(sent);
    ASSERT_TRUE(pollUntil([&] { return connection.received.size() == sent.size(); }));
    EXPECT_EQ(connection.received, sent);
    // A lower bound only, since the kernel may hand the 20000 bytes over in smaller pieces than a
    // full chunk.
    EXPECT_GE(connection.readSizes.size(), 3u);
    for (std::size_t size : connection.readSizes) {
        EXPECT_LE(size, NetDelegate::kReadChunk);
    }
}

TEST(NetDelegate, ReportsTheEndOfAConnectionAndForgetsWhatItHadNotSent) {
    LoopbackPeer peer;
    Recorder connection;
    connection.setInetAddress(peer.address());
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));

    // Our own end: queued bytes go with the connection, or they would open the next one.
    sendText(connection, "half a frame");
    connection.disconnect();
    EXPECT_EQ(connection.state(), NetSocketStatus::Disconnected);
    EXPECT_EQ(connection.queuedBlocks(), 0u);
    // Disconnecting twice is harmless and reports nothing new; the count stays at 1.
    connection.disconnect();
    EXPECT_EQ(connection.count("disconnected"), 1);

    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));
    sendText(connection, "fresh");
    ASSERT_TRUE(pollUntil([&] { return connection.queuedBlocks() == 0; }));
    // Takes whatever arrives instead of a fixed count, so left-over bytes of "half a frame" would
    // show up next to "fresh".
    EXPECT_EQ(peer.receiveAvailable(), "fresh");

    // The peer's end, orderly or abrupt.
    peer.close();
    ASSERT_TRUE(pollUntil([&] { return connection.count("disconnected") == 2; }));
    // Closed, not Disconnected, because the peer ended it. A reset, tried below, ends in the same
    // state.
    EXPECT_EQ(connection.state(), NetSocketStatus::Closed);
    EXPECT_FALSE(connection.isPolling());

    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));
    // The reset reaches the client as a read error, not as an end of stream, yet must be reported
    // in the same way.
    peer.reset();
    ASSERT_TRUE(pollUntil([&] { return connection.count("disconnected") == 3; }));
    EXPECT_EQ(connection.state(), NetSocketStatus::Closed);
}

TEST(NetDelegate, AReaderThatDisconnectsEndsThePoll) {
    LoopbackPeer peer;
    Recorder connection;
    connection.setInetAddress(peer.address());
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));

    // The callback disconnects while the connection is still draining its socket. The 30000 bytes
    // would take several reads, so a single recorded read shows that the loop stopped at once.
    connection.onRead = [&] { connection.disconnect(); };
    peer.send(std::string(30000, 'x'));
    ASSERT_TRUE(pollUntil([&] { return !connection.received.empty(); }));
    EXPECT_EQ(connection.readSizes.size(), 1u);
    EXPECT_EQ(connection.state(), NetSocketStatus::Disconnected);
}

TEST(NetDelegate, ARefusedConnectFailsAndCanBeTriedAgain) {
    LoopbackPeer peer;
    Recorder connection;
    InetAddress nobody = peer.address();
    nobody.setPort(test::closedPort());
    connection.setInetAddress(nobody);
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(pollUntil([&] { return !connection.events.empty(); }));
    EXPECT_EQ(connection.events, std::vector<std::string>{"exception 4"});
    EXPECT_EQ(connection.state(), NetSocketStatus::ConnectFailed);

    connection.setInetAddress(peer.address());
    ASSERT_TRUE(connection.connect());
    // The peer never calls accept here: the kernel completes the handshake for a listening socket
    // by itself.
    ASSERT_TRUE(pollUntil([&] { return connection.isConnected(); }));
}

TEST(NetDelegate, GivesUpAfterThirtySecondsWithoutAnAnswer) {
    // A listener whose backlog is full drops further connection attempts, which stay unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Even a backlog of 0 lets a connection or so through, so the loop below goes on connecting
    // until one attempt stays unanswered.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    InetAddress target;
    target.setIp("127.0.0.1");
    target.setPort(ntohs(address.sin_port));

    std::vector<std::unique_ptr<Recorder>> fillers;
    auto silent = std::make_unique<Recorder>();
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto connection = std::make_unique<Recorder>();
        connection->setInetAddress(target);
        ASSERT_TRUE(connection->connect());
        for (int poll = 0; poll < 100 && !connection->isConnected(); ++poll) {
            // A frame of zero seconds polls the socket without using up game time, so the silent
            // connection still has its full thirty seconds when the count starts.
            runFrame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!connection->isConnected()) {
            silent = std::move(connection);
            break;
        }
        // The answered connections are kept open; they occupy the backlog for as long as the test
        // needs it full.
        fillers.push_back(std::move(connection));
    }
    // If all eight attempts were answered, silent is still the unused Recorder, and the test stops
    // here with the message.
    ASSERT_EQ(silent->state(), NetSocketStatus::Connecting) << "the backlog never filled";

    // These are game seconds passed to the scheduler, so the test does not wait in real time.
    // After exactly thirty nothing is reported yet; the two further frames go past the limit and
    // must give one timeout, not two.
    for (int second = 0; second < 30; ++second) {
        runFrame(1.0f);
    }
    EXPECT_TRUE(silent->events.empty());
    runFrame(1.0f);
    runFrame(1.0f);
    EXPECT_EQ(silent->events, std::vector<std::string>{"timeout"});
    EXPECT_EQ(silent->state(), NetSocketStatus::Disconnected);
    EXPECT_FALSE(silent->isPolling());
    ::close(listener);
}

} // namespace
} // namespace mirvo
