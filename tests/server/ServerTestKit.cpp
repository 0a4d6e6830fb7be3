/*
 * Gives the server tests a socket client and a fixture that owns a running server with its data,
 * assets, clock and chances. Client and server share the test's thread of control: whenever a
 * client waits, it settles or polls the server, so no test needs a loop of its own. Received bytes
 * pass through the frame splitter into a queue, from which next takes one frame and pending takes
 * them all. The fixture's login helpers lead to an account, and enter turns that login into a
 * platform connection and leaves the answer in snapshot. Waiting for frames goes by real time,
 * while the server's own time moves only with the stepped clock.
 */
#include "server/ServerTestKit.h"

#include "tables/PropertyList.h"
#include "tables/Value.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace mirvo::test {
namespace {

/// How long a client waits, once the server is idle, for a frame that is not there yet.
constexpr auto kQuietWait = std::chrono::milliseconds(20);

} // namespace

// The order of the steps is fixed: the receive buffer and the source address only work as meant
// when they are set before the connect. Failures are reported as test failures, not thrown.
TestClient::TestClient(server::LocalServer& server, std::uint16_t port, int receiveBuffer, const char* fromAddress)
    : m_server(server) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) {
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    // A client sends each frame at once, as the game does; small frames in a row would otherwise wait for the
    // server's delayed acknowledgement, longer than a test waits for an answer.
    const int noDelay = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // The port stays 0, so the kernel picks a free one and only the address is fixed.
    if (fromAddress) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        EXPECT_EQ(::inet_pton(AF_INET, fromAddress, &local.sin_addr), 1);
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A loopback connect completes in the kernel, before the server accepts it.
    EXPECT_EQ(::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

TestClient::~TestClient() {
    ::close(m_socket);
}

// Sends without blocking, since a blocking send could wait for a server that only runs when this
// thread polls it. False means the connection failed, and part of the bytes may have gone out by
// then; empty input gives true without a send.
bool TestClient::sendBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_server.pollFor(std::chrono::milliseconds(1));
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // A send may take only part of the bytes, and the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads until the socket is empty or closed. The result says whether frames are queued, including
// those left from earlier calls, not whether this call read any.
bool TestClient::readAvailable() {
    char block[8192];
    for (;;) {
        const ssize_t got = ::recv(m_socket, block, sizeof block, MSG_DONTWAIT);
        if (got > 0) {
            const auto result = m_splitter.feed(
                std::string_view(block, static_cast<std::size_t>(got)), [this](const FrameSplitter::Frame& frame) {
                    // The body is copied because the frame's view may point into the block, which
                    // the next recv overwrites.
                    m_frames.push_back({frame.header.messageId, std::string(frame.body)});
                });
            EXPECT_EQ(result, FrameSplitter::Result::Fine);
            continue;
        }
        // 0 is an orderly close and an error other than an empty socket counts as a close too, for
        // instance a reset. Frames that came before it stay in the queue.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_closed = true;
        }
        return !m_frames.empty();
    }
}

// Queued frames are handed out first, even after the server has closed; only with an empty queue
// and an open connection does it wait.
std::optional<ReceivedFrame> TestClient::next() {
    if (m_frames.empty() && !m_closed) {
        // Once the server is idle, what it sent lies in the socket but for the kernel's moment.
        m_server.settle();
        const auto quietUntil = std::chrono::steady_clock::now() + kQuietWait;
        while (!readAvailable() && !m_closed && std::chrono::steady_clock::now() < quietUntil) {
            m_server.pollFor(std::chrono::milliseconds(2));
        }
    }
    if (m_frames.empty()) {
        return std::nullopt;
    }
    ReceivedFrame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

// Unlike next, this waits out the whole quiet time on each call, so that a late frame is not
// missed. The queue is empty afterwards.
std::deque<ReceivedFrame> TestClient::pending() {
    m_server.settle();
    const auto quietUntil = std::chrono::steady_clock::now() + kQuietWait;
    while (std::chrono::steady_clock::now() < quietUntil) {
        m_server.pollFor(std::chrono::milliseconds(5));
        readAvailable();
    }
    return std::exchange(m_frames, {});
}

// Throws away the frames that have arrived, so a test must read what it needs before it asks.
bool TestClient::closedByServer() {
    pending();
    return m_closed;
}

// The base of all login requests here: the other helpers change the names and flags they need and
// keep the rest, with the empty fields still set explicitly.
msg::LoginRequest visitorRequest() {
    msg::LoginRequest request;
    request.set_accname("");
    request.set_password("");
    request.set_is_register(true);
    request.set_is_tourist(true);
    request.set_tourist_accname("");
    request.set_tourist_password("");
    request.set_sdk_type(0);
    return request;
}

// The assets have to be written before the server starts over them. A derived fixture that adds
// files in its own constructor comes after this start and must call startServer again.
ServerTest::ServerTest() {
    ValueMap rewards;
    for (int day = 1; day <= 28; ++day) {
        // Gold on every day but the last, which gives diamonds.
        rewards[std::to_string(day)] =
            Value(ValueMap{{"signintype", Value(day == 28 ? 3 : 1)}, {"signinnum", Value(day * 100)}});
    }
    m_assets.write("QDReward/QDreward.plist", formatPropertyList(Value(std::move(rewards))));
    m_assets.write("minggan.xml", "笨蛋\nfool");
    startServer();
}

// The old server goes first, so that two never work on the same data folder. Port 0 lets the ports
// change with each start, and a TestClient made earlier still refers to the old server, so it must
// not be used again.
void ServerTest::startServer(std::size_t maxQueuedBytes) {
    m_server.reset();
    server::ServerOptions options;
    options.configPort = 0;
    options.dataDir = m_data.path();
    options.assetDirectories = {m_assets.path()};
    // The server gets pointers to members of the fixture. They are declared before m_server and so
    // outlive it.
    options.clock = &m_clock;
    options.chance = &m_chance;
    options.maxQueuedBytes = maxQueuedBytes;
    // Read only here, so a test sets m_competitionEvery first and then starts the server again.
    options.competitionEverySeconds = m_competitionEvery;
    // As `mirvo-server` runs, with the sockets on threads of their own.
    options.socketThreads = 2;
    m_server = std::make_unique<server::LocalServer>(options);
}

// Each login has its own connection, and the server is expected to close it once it has answered.
msg::LoginResponse ServerTest::logIn(const msg::LoginRequest& request) {
    TestClient client(server(), server().loginPort());
    client.send(request);
    auto response = client.receive<msg::LoginResponse>();
    EXPECT_TRUE(client.closedByServer()) << "the login connection stays open";
    return response;
}

msg::LoginResponse ServerTest::createVisitor() {
    return logIn(visitorRequest());
}

msg::LoginResponse ServerTest::logInAs(const std::string& accname, const std::string& password) {
    msg::LoginRequest request = visitorRequest();
    request.set_accname(accname);
    request.set_password(password);
    request.set_is_register(false);
    request.set_is_tourist(false);
    return logIn(request);
}

// is_register stays true from the base request; only the visitor flag is cleared.
msg::LoginResponse ServerTest::registerAccount(const std::string& accname, const std::string& password) {
    msg::LoginRequest request = visitorRequest();
    request.set_accname(accname);
    request.set_password(password);
    request.set_is_tourist(false);
    return logIn(request);
}

// The result is not checked here, because some tests expect a refusal; the caller looks at
// snapshot, which each call overwrites. With forceIn a test can enter while an earlier connection
// of the account is still open.
std::unique_ptr<TestClient> ServerTest::enter(const msg::LoginResponse& login, const std::string& nickname,
                                              bool forceIn) {
    auto client = std::make_unique<TestClient>(server(), static_cast<std::uint16_t>(login.plat_port()));
    msg::EnterServer request;
    request.set_accid(login.accid());
    request.set_session_id(login.session_id());
    request.set_login_index(1);
    request.set_force_in(forceIn ? 1 : 0);
    request.set_gender(0);
    // Only a login marked as freshman sends the nickname; for others the argument has no effect.
    request.set_nickname(login.freshman() ? nickname : "");
    request.set_location("杭州");
    request.set_imei("");
    client->send(request);
    snapshot = client->receive<msg::EnterPlatResp>();
    return client;
}

std::unique_ptr<TestClient> ServerTest::newPlayer(msg::LoginResponse* login) {
    const msg::LoginResponse visitor = createVisitor();
    if (login) {
        *login = visitor;
    }
    auto client = enter(visitor);
    EXPECT_EQ(snapshot.result(), 0u);
    return client;
}

ServerTest::Player ServerTest::join() {
    Player player;
    player.client = newPlayer(&player.login);
    // Drops the frames that follow entry, so that a later count of arrived frames starts from
    // nothing.
    player.client->pending();
    return player;
}

// Ids run from before + 1 to before + count: 40000000 and 120 give 40000001 to 40000120. The first
// row of the recursion is always there, so count must be at least 1. The names start again at a1
// with each call.
void ServerTest::addAccounts(std::uint32_t before, int count) {
    sql(fmt::format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
                    "INSERT INTO accounts (accid, accname, password_hash, is_visitor, created_at) "
                    "SELECT {} + i, 'a' || i, '', 1, 0 FROM n",
                    count, before));
}

// Opens a connection of its own beside the running server's. A statement that meets the server's
// lock fails the test instead of waiting, as no busy timeout is set.
void ServerTest::sql(const std::string& statement) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((m_data.path() / "mirvo-server.sqlite").c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(database);
}

// Uses EXPECT since ASSERT cannot return from a function with a value. A NULL column reads as 0,
// so only a missing row, a failed query or a stored -1 gives -1.
std::int64_t ServerTest::scalar(const std::string& query) {
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open((m_data.path() / "mirvo-server.sqlite").c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, query.c_str(), -1, &statement, nullptr), SQLITE_OK) << query;
    const std::int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return value;
}

} // namespace mirvo::test
