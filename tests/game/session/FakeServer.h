#pragma once

#include "wire/FrameSplitter.h"
#include "wire/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace mirvo::test {

/// A frame that the game sent.
struct GameFrame {
    FrameHeader header;
    std::string body;

    MessageId id() const { return static_cast<MessageId>(header.messageId); }
    template <class Message>
    Message as() const {
        Message message;
        EXPECT_TRUE(message.ParseFromString(body));
        return message;
    }
};

/// A server of the game's framing on 127.0.0.1 that takes one connection at a time. While it waits for the game,
/// it runs the game's frames, so that the connections under test move; every wait ends after a second.
class FakeServer {
public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::uint16_t port() const { return m_port; }

    /// Takes the next connection; false when none comes.
    bool accept();
    bool connected() const { return m_connection >= 0; }
    /// The next frame that the game sends, or nothing when none comes.
    std::optional<GameFrame> awaitFrame();
    /// The next frame of the given id; the frames before it are skipped.
    std::optional<GameFrame> awaitFrame(MessageId id);
    template <class Message>
    void send(const Message& message) {
        sendFrame(toWire(messageIdOf<Message>), message.SerializePartialAsString());
    }
    void sendFrame(std::uint32_t id, const std::string& body);
    /// Ends the accepted connection.
    void close();

private:
    void readAvailable();

    int m_listener = -1;
    int m_connection = -1;
    std::uint16_t m_port = 0;
    FrameSplitter m_splitter;
    std::deque<GameFrame> m_frames;
};

} // namespace mirvo::test
