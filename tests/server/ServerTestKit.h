#pragma once

#include "server/Chance.h"
#include "server/Clock.h"
#include "server/LocalServer.h"
#include "tables/TemporaryDirectory.h"
#include "wire/Frame.h"
#include "wire/FrameSplitter.h"
#include "wire/MessageCatalogue.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::test {

/// A robot table of two, for the tests that meet or look up robots.
inline constexpr char kRobots[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<RobotConfig>
  <Line><accid>10001</accid><nickname>橘子汽水</nickname><location>杭州</location><gender>1</gender><title>1</title><level>6</level><wisdom>420</wisdom><icon_id>2</icon_id></Line>
  <Line><accid>10002</accid><nickname>小刺猬</nickname><location>成都</location><gender>0</gender><title>3</title><level>9</level><wisdom>90</wisdom><icon_id>4</icon_id></Line>
</RobotConfig>
)";

/// A server clock that moves only when the test says so. It starts at noon UTC, so that a step of a few
/// minutes stays within the day in any time zone but the farthest.
class SteppedServerClock final : public server::Clock {
public:
    std::int64_t wallMilliseconds() const override { return m_milliseconds; }
    void advance(double seconds) { m_milliseconds += static_cast<std::int64_t>(seconds * 1000); }

private:
    std::int64_t m_milliseconds = 1'700'049'600'000;
};

/// Chances that come out as the test says: each draw takes the next number given, within its bound, and 0 once
/// they run out.
class ScriptedChance final : public server::Chance {
public:
    void script(std::initializer_list<std::uint32_t> draws) { m_draws.insert(m_draws.end(), draws); }
    std::uint32_t below(std::uint32_t bound) override {
        if (m_draws.empty()) {
            return 0;
        }
        const std::uint32_t draw = m_draws.front();
        m_draws.pop_front();
        return draw % bound;
    }

private:
    std::deque<std::uint32_t> m_draws;
};

struct ReceivedFrame {
    std::uint32_t messageId = 0;
    std::string body;

    template <class Message>
    Message as() const {
        Message message;
        EXPECT_EQ(messageId, toWire(messageIdOf<Message>)) << "expected " << Message().GetTypeName();
        EXPECT_TRUE(message.ParseFromString(body));
        return message;
    }
};

/// A client that speaks the game's framing over a real loopback socket, and drives the server while it
/// waits for an answer.
class TestClient {
public:
    /// `receiveBuffer` shrinks the socket's receive buffer before it connects, for a client that lags;
    /// `fromAddress` is the loopback address it comes from, for a client on another machine.
    TestClient(server::LocalServer& server, std::uint16_t port, int receiveBuffer = 0,
               const char* fromAddress = nullptr);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    template <class Message>
    void send(const Message& message) {
        sendBytes(encodeFrame(1, toWire(messageIdOf<Message>), message, 0).bytes);
    }
    /// False when the server no longer takes bytes.
    bool sendBytes(std::string_view bytes);

    /// The next frame, heartbeats included; nothing when none comes or the server closed the connection.
    std::optional<ReceivedFrame> next();
    /// The next frame that is no heartbeat or unread-mail count, which must carry the message.
    template <class Message>
    Message receive() {
        for (;;) {
            const auto frame = next();
            if (!frame) {
                ADD_FAILURE() << "no " << Message().GetTypeName() << " came";
                return Message();
            }
            // Heartbeats and the unread-mail count come of their own accord, between the answers.
            const bool unasked = frame->messageId == toWire(MessageId::Heartbeat) ||
                                 frame->messageId == toWire(MessageId::UpdateMailCount);
            if (!unasked || frame->messageId == toWire(messageIdOf<Message>)) {
                return frame->as<Message>();
            }
        }
    }
    /// What has arrived once the server has nothing left to do.
    std::deque<ReceivedFrame> pending();
    /// Whether the server has closed the connection, once it has nothing left to do.
    bool closedByServer();

private:
    bool readAvailable();

    server::LocalServer& m_server;
    int m_socket = -1;
    FrameSplitter m_splitter;
    std::deque<ReceivedFrame> m_frames;
    bool m_closed = false;
};

/// A server on free loopback ports, with its own data folder and a stepped clock.
class ServerTest : public ::testing::Test {
protected:
    ServerTest();

    /// Starts the server, or starts it again over the same data.
    void startServer(std::size_t maxQueuedBytes = 1 << 20);
    server::LocalServer& server() { return *m_server; }

    /// Sends one login request and returns the answer.
    msg::LoginResponse logIn(const msg::LoginRequest& request);
    msg::LoginResponse createVisitor();
    msg::LoginResponse logInAs(const std::string& accname, const std::string& password);
    msg::LoginResponse registerAccount(const std::string& accname, const std::string& password);

    /// A platform connection that has entered with the login's session; the snapshot is `snapshot`.
    std::unique_ptr<TestClient> enter(const msg::LoginResponse& login, const std::string& nickname = "小明",
                                      bool forceIn = false);
    /// A new visitor with a name, entered.
    std::unique_ptr<TestClient> newPlayer(msg::LoginResponse* login = nullptr);

    /// A player and its platform connection.
    struct Player {
        msg::LoginResponse login;
        std::unique_ptr<TestClient> client;
        std::uint32_t accid() const { return login.accid(); }
        TestClient& operator*() const { return *client; }
        TestClient* operator->() const { return client.get(); }
    };
    /// A new visitor with a name, entered, with what came on entering read.
    Player join();

    /// Sends the request once what has arrived is read, and returns the answer.
    template <class Reply, class Request>
    static Reply ask(TestClient& client, const Request& request) {
        client.pending();
        client.send(request);
        return client.receive<Reply>();
    }
    /// The next frame of the message, past whatever else arrives first.
    template <class Message>
    static Message await(TestClient& client) {
        for (;;) {
            const auto frame = client.next();
            if (!frame) {
                ADD_FAILURE() << "no " << Message().GetTypeName() << " came";
                return Message();
            }
            if (frame->messageId == toWire(messageIdOf<Message>)) {
                return frame->template as<Message>();
            }
        }
    }
    /// The frames of one message among what has arrived.
    template <class Message>
    static std::vector<Message> arrived(TestClient& client) {
        std::vector<Message> found;
        for (const auto& frame : client.pending()) {
            if (frame.messageId == toWire(messageIdOf<Message>)) {
                found.push_back(frame.template as<Message>());
            }
        }
        return found;
    }

    /// Runs SQL on the server's database, as an operator would.
    void sql(const std::string& statement);
    /// Adds `count` visitor accounts of ids after `before`, for a test to give players of its own.
    void addAccounts(std::uint32_t before, int count);
    /// The first column of the first row, read as an operator would; -1 when there is no row.
    std::int64_t scalar(const std::string& query);

    TemporaryDirectory m_data;
    TemporaryDirectory m_assets;
    SteppedServerClock m_clock;
    ScriptedChance m_chance;
    /// A competition session every so many seconds for the servers started from now on; 0 keeps the timetable.
    std::int64_t m_competitionEvery = 0;
    std::unique_ptr<server::LocalServer> m_server;
    msg::EnterPlatResp snapshot;
};

msg::LoginRequest visitorRequest();

/// Everything the servers log, at every level, for as long as it lives; readable while other threads log.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<Sink>()), m_level(spdlog::get_level()) {
        spdlog::default_logger()->sinks().push_back(m_sink);
        spdlog::set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
        spdlog::set_level(m_level);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_sink->text(); }

private:
    class Sink final : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::string text() {
            const std::lock_guard lock(mutex_);
            return m_text;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            spdlog::memory_buf_t line;
            formatter_->format(message, line);
            m_text.append(line.data(), line.size());
        }
        void flush_() override {}

    private:
        std::string m_text;
    };

    std::shared_ptr<Sink> m_sink;
    spdlog::level::level_enum m_level;
};

} // namespace mirvo::test
