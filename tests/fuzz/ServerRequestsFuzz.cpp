// The servers' requests: every handler of the login, platform and battle servers, fed well-formed messages
// full of nonsense over real loopback connections, from players who have entered and from strangers.

#include "FuzzedMessage.h"

#include "server/Chance.h"
#include "server/Clock.h"
#include "server/LocalServer.h"
#include "tables/TemporaryDirectory.h"
#include "wire/Frame.h"
#include "wire/FrameSplitter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace mirvo::fuzz {
namespace {

constexpr char kNickname[] = "测试";
/// Session ids live a day; the accounts log in again well before that.
constexpr std::int64_t kRenewAfterSeconds = 12 * 3600;
constexpr std::uint32_t kMaxStepSeconds = 7200;

class FuzzClock final : public server::Clock {
public:
    std::int64_t wallMilliseconds() const override { return milliseconds; }
    std::int64_t milliseconds = 1'700'049'600'000;
};

/// The same draws every run, so that a finding plays back.
class FuzzChance final : public server::Chance {
public:
    std::uint32_t below(std::uint32_t bound) override {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return bound == 0 ? 0 : static_cast<std::uint32_t>((m_state >> 33) % bound);
    }

private:
    std::uint64_t m_state = 1;
};

/// One raw client socket; what the server sends is read and dropped, but for the frames that `collect` keeps.
class Client {
public:
    Client(server::LocalServer& server, std::uint16_t port) : m_server(server) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && !finishedAfterSignal()) {
            std::fprintf(stderr, "cannot connect to port %u: %s\n", port, std::strerror(errno));
            std::abort();
        }
    }
    /// A connect that a signal interrupted goes on by itself: waits for it and tells whether it was made.
    bool finishedAfterSignal() const {
        if (errno != EINTR) {
            return false;
        }
        pollfd wait{m_socket, POLLOUT, 0};
        while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {
        }
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size);
        errno = error;
        return error == 0;
    }
    ~Client() {
        // Closed at once, without the wait that a closed connection's port otherwise goes through: a run opens
        // more connections than the ports of one address would hold while they wait.
        const linger atOnce{1, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
        ::close(m_socket);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void sendBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno == EAGAIN) {
                m_server.pollFor(std::chrono::milliseconds(1));
                drain();
                continue;
            }
            if (sent <= 0) {
                return; // the server closed the connection, as it may
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    template <class Message>
    void send(const Message& message) {
        sendBytes(encodeFrame(1, toWire(messageIdOf<Message>), message, 0).bytes);
    }

    /// Reads what has arrived; keeps the frames of `wanted`.
    void drain(std::uint32_t wanted = 0) {
        std::array<char, 8192> block;
        for (;;) {
            const ssize_t got = ::recv(m_socket, block.data(), block.size(), MSG_DONTWAIT);
            if (got <= 0) {
                return;
            }
            m_splitter.feed(std::string_view(block.data(), static_cast<std::size_t>(got)),
                            [&](const FrameSplitter::Frame& frame) {
                                if (frame.header.messageId == wanted) {
                                    m_kept = std::string(frame.body);
                                }
                            });
        }
    }

    /// The body of a frame of this id, once the server has answered.
    std::optional<std::string> await(std::uint32_t id) {
        for (int tries = 0; tries < 2000 && !m_kept; ++tries) {
            m_server.settle();
            drain(id);
            if (!m_kept) {
                m_server.pollFor(std::chrono::milliseconds(1));
            }
        }
        return std::exchange(m_kept, std::nullopt);
    }

private:
    server::LocalServer& m_server;
    int m_socket = -1;
    FrameSplitter m_splitter;
    std::optional<std::string> m_kept;
};

struct Player {
    msg::LoginResponse login;
    std::int64_t loggedInAt = 0;
};

class World {
public:
    World() {
        server::ServerOptions options;
        options.configPort = 0;
        options.dataDir = m_data.path();
        options.clock = &clock;
        options.chance = &m_chance;
        server.emplace(options);
        for (Player& player : players) {
            renew(player);
        }
    }

    /// A fresh visitor, entered once so that it has a name.
    void renew(Player& player) {
        msg::LoginRequest request;
        request.set_is_register(true);
        request.set_is_tourist(true);
        Client login(*server, server->loginPort());
        login.send(request);
        const auto body = login.await(toWire(MessageId::LoginResponse));
        if (!body || !player.login.ParseFromString(*body) || player.login.accid() == 0) {
            std::abort();
        }
        player.loggedInAt = clock.milliseconds / 1000;
        Client platform(*server, server->platformPort());
        platform.send(entry(player));
        if (!platform.await(toWire(MessageId::EnterPlatResp))) {
            std::abort();
        }
    }

    msg::EnterServer entry(const Player& player) const {
        msg::EnterServer request;
        request.set_accid(player.login.accid());
        request.set_session_id(player.login.session_id());
        request.set_login_index(1);
        request.set_force_in(1);
        request.set_gender(0);
        request.set_nickname(kNickname);
        request.set_location("杭州");
        request.set_imei("");
        return request;
    }

    std::vector<std::uint64_t> hints() const {
        std::vector<std::uint64_t> known = {0, 1, 0xffffffffu};
        for (const Player& player : players) {
            known.push_back(player.login.accid());
            known.push_back(player.login.session_id());
        }
        return known;
    }

    test::TemporaryDirectory m_data;
    FuzzClock clock;
    FuzzChance m_chance;
    std::optional<server::LocalServer> server;
    std::array<Player, 2> players;
};

} // namespace
} // namespace mirvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace mirvo;
    using namespace mirvo::fuzz;
    static World world;
    static const std::vector<MessageId> requests = idsSentBy({Direction::ToServer, Direction::Both});

    for (Player& player : world.players) {
        if (world.clock.milliseconds / 1000 - player.loggedInAt > kRenewAfterSeconds) {
            world.renew(player);
        }
    }
    const std::vector<std::uint64_t> hints = world.hints();
    FuzzedDataProvider data(bytes, size);
    server::LocalServer& server = *world.server;

    // Mostly one of the players on the platform; now and then a stranger who never entered.
    const bool stranger = data.ConsumeIntegralInRange(0, 7) == 0;
    const Player& player = world.players[data.ConsumeIntegralInRange<std::size_t>(0, world.players.size() - 1)];
    std::optional<Client> platform(std::in_place, server, server.platformPort());
    if (!stranger) {
        platform->send(world.entry(player));
    }
    std::optional<Client> battle(std::in_place, server, server.battlePort());
    std::optional<Client> login;

    enum Action { kPlatform, kBattle, kLogin, kStepClock, kReconnect };
    while (data.remaining_bytes() > 0) {
        // Platform requests are the most of them; logins are slow, on purpose, and so are rare.
        const int pick = data.ConsumeIntegralInRange(0, 31);
        const Action action = pick < 22   ? kPlatform
                              : pick < 26 ? kBattle
                              : pick < 27 ? kLogin
                              : pick < 30 ? kStepClock
                                          : kReconnect;
        switch (action) {
        case kPlatform:
            platform->sendBytes(fuzzedFrame(data, requests, hints));
            break;
        case kBattle:
            battle->sendBytes(fuzzedFrame(data, requests, hints));
            break;
        case kLogin:
            if (!login) {
                login.emplace(server, server.loginPort());
            }
            login->sendBytes(fuzzedFrame(data, requests, hints));
            break;
        case kStepClock:
            world.clock.milliseconds += 1000ll * data.ConsumeIntegralInRange<std::uint32_t>(0, kMaxStepSeconds);
            break;
        case kReconnect:
            // A drop in the middle of it all, then the same player again.
            platform.emplace(server, server.platformPort());
            platform->send(world.entry(player));
            break;
        }
        server.poll();
    }
    server.settle();
    platform->drain();
    battle->drain();
    platform.reset();
    battle.reset();
    login.reset();
    server.settle();
    return 0;
}
