#include "ServerLoad.h"

#include "server/LocalServer.h"
#include "tables/TemporaryDirectory.h"
#include "wire/FrameSplitter.h"
#include "wire/MessageCatalogue.h"
#include "wire/Messages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mirvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the clients wait for the last answers once the load has ended.
constexpr auto kGrace = std::chrono::seconds(5);
/// How long the players may take to log in and enter: the server hashes each new visitor's password in turn.
constexpr auto kEntryPatience = std::chrono::seconds(300);

int connectTo(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error(std::string("cannot connect on loopback: ") + std::strerror(errno));
    }
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

void sendAll(int socket, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            throw std::runtime_error("the server stopped taking bytes");
        }
        done += static_cast<std::size_t>(sent);
    }
}

template <class Message>
std::string frameOf(const Message& message) {
    return encodeFrame(1, toWire(messageIdOf<Message>), message, 0).bytes;
}

/// One player's connection: frames in, and the times of the requests still waiting for their answer.
struct Client {
    int socket = -1;
    FrameSplitter splitter;
    std::deque<Clock::time_point> waiting;
    bool closed = false;
};

/// Reads what has arrived on the sockets that poll found readable, and hands each frame on.
template <class OnFrame>
void readReady(std::vector<Client>& clients, std::vector<pollfd>& polled, int timeoutMilliseconds, OnFrame onFrame) {
    if (::poll(polled.data(), polled.size(), timeoutMilliseconds) <= 0) {
        return;
    }
    char block[16384];
    for (std::size_t i = 0; i < polled.size(); ++i) {
        if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) {
            continue;
        }
        Client& client = clients[i];
        const ssize_t got = ::recv(client.socket, block, sizeof block, MSG_DONTWAIT);
        if (got <= 0) {
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                client.closed = true;
                polled[i].fd = -1;
            }
            continue;
        }
        client.splitter.feed(std::string_view(block, static_cast<std::size_t>(got)),
                             [&](const FrameSplitter::Frame& frame) { onFrame(client, frame); });
    }
}

std::vector<pollfd> pollSet(const std::vector<Client>& clients) {
    std::vector<pollfd> polled;
    polled.reserve(clients.size());
    for (const Client& client : clients) {
        polled.push_back({client.closed ? -1 : client.socket, POLLIN, 0});
    }
    return polled;
}

/// Until every client has had one frame of the id, or the patience runs out; each such frame to `onFrame`.
template <class OnFrame>
void awaitEach(std::vector<Client>& clients, MessageId id, OnFrame onFrame) {
    std::vector<bool> answered(clients.size(), false);
    std::size_t count = 0;
    auto polled = pollSet(clients);
    const auto deadline = Clock::now() + kEntryPatience;
    while (count < clients.size() && Clock::now() < deadline) {
        readReady(clients, polled, 100, [&](Client& client, const FrameSplitter::Frame& frame) {
            const auto index = static_cast<std::size_t>(&client - clients.data());
            if (frame.header.messageId == toWire(id) && !answered[index]) {
                answered[index] = true;
                ++count;
                onFrame(index, frame);
            }
        });
    }
    if (count < clients.size()) {
        throw std::runtime_error("only " + std::to_string(count) + " of the players got as far as " +
                                 std::to_string(toWire(id)));
    }
}

/// New visitors, each logged in and entered on the platform with a name.
std::vector<Client> enterPlayers(const server::LocalServer& server, int count) {
    msg::LoginRequest visitor;
    visitor.set_accname("");
    visitor.set_password("");
    visitor.set_is_register(true);
    visitor.set_is_tourist(true);
    visitor.set_tourist_accname("");
    visitor.set_tourist_password("");
    visitor.set_sdk_type(0);
    std::vector<Client> logins(static_cast<std::size_t>(count));
    for (Client& login : logins) {
        login.socket = connectTo(server.loginPort());
        sendAll(login.socket, frameOf(visitor));
    }
    std::vector<msg::LoginResponse> accounts(logins.size());
    awaitEach(logins, MessageId::LoginResponse, [&](std::size_t index, const FrameSplitter::Frame& frame) {
        accounts[index].ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
    });
    for (Client& login : logins) {
        ::close(login.socket);
    }

    std::vector<Client> players(logins.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].socket = connectTo(static_cast<std::uint16_t>(accounts[i].plat_port()));
        msg::EnterServer entry;
        entry.set_accid(accounts[i].accid());
        entry.set_session_id(accounts[i].session_id());
        entry.set_login_index(1);
        entry.set_force_in(0);
        entry.set_gender(static_cast<std::uint32_t>(i % 2));
        entry.set_nickname("测速" + std::to_string(i + 1));
        entry.set_location("杭州");
        entry.set_imei("");
        sendAll(players[i].socket, frameOf(entry));
    }
    awaitEach(players, MessageId::EnterPlatResp, [](std::size_t, const FrameSplitter::Frame& frame) {
        msg::EnterPlatResp entered;
        entered.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
        if (entered.result() != 0) {
            throw std::runtime_error("a player could not enter: " + std::to_string(entered.result()));
        }
    });
    return players;
}

/// The load: every client asks at a steady rate, and each answer of `replyId` ends the oldest request waiting on
/// its connection. Heartbeats are answered, as the game answers them.
void runLoad(std::vector<Client>& clients, const ServerLoadOptions& options, MessageId replyId,
             std::vector<double>& latencies, long& sent) {
    msg::GetRank request;
    request.set_rank_type(msg::RT_IQ);
    const std::string requestFrame = frameOf(request);
    const std::string heartbeat = frameOf(msg::Heartbeat());
    const auto interval = std::chrono::milliseconds(options.intervalMilliseconds);
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    std::vector<int> done(clients.size(), 0);
    auto polled = pollSet(clients);
    const auto onFrame = [&](Client& client, const FrameSplitter::Frame& frame) {
        if (frame.header.messageId == toWire(MessageId::Heartbeat)) {
            sendAll(client.socket, heartbeat);
        } else if (frame.header.messageId == toWire(replyId) && !client.waiting.empty()) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - client.waiting.front()).count());
            client.waiting.pop_front();
        }
    };
    const auto end = start + interval * options.requestsEach;
    while (Clock::now() < end) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // Client i sends at its own offset within each interval.
            const auto due =
                start + interval * done[i] + interval * static_cast<long>(i) / static_cast<long>(clients.size());
            if (done[i] < options.requestsEach && now >= due && !clients[i].closed) {
                clients[i].waiting.push_back(now);
                sendAll(clients[i].socket, requestFrame);
                ++done[i];
                ++sent;
            }
        }
        readReady(clients, polled, 1, onFrame);
    }
    const auto graceEnd = Clock::now() + kGrace;
    const auto outstanding = [&clients] {
        return std::any_of(clients.begin(), clients.end(), [](const Client& c) { return !c.waiting.empty(); });
    };
    while (outstanding() && Clock::now() < graceEnd) {
        readReady(clients, polled, 10, onFrame);
    }
}

double percentile99(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

long lostOf(const std::vector<Client>& clients) {
    long lost = 0;
    for (const Client& client : clients) {
        lost += static_cast<long>(client.waiting.size());
    }
    return lost;
}

void closeAll(std::vector<Client>& clients) {
    for (Client& client : clients) {
        ::close(client.socket);
    }
}

/// Sends back whatever arrives, on one thread, until stopped.
class EchoServer {
public:
    EchoServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1024) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the echo server cannot listen");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~EchoServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    std::uint16_t port() const { return m_port; }

private:
    void serve() {
        std::vector<pollfd> polled{{m_listener, POLLIN, 0}};
        char block[16384];
        while (!m_stop) {
            if (::poll(polled.data(), polled.size(), 20) <= 0) {
                continue;
            }
            if (polled[0].revents & POLLIN) {
                const int accepted = ::accept(m_listener, nullptr, nullptr);
                if (accepted >= 0) {
                    const int on = 1;
                    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    polled.push_back({accepted, POLLIN, 0});
                }
            }
            for (std::size_t i = 1; i < polled.size(); ++i) {
                if (polled[i].fd >= 0 && (polled[i].revents & POLLIN)) {
                    const ssize_t got = ::recv(polled[i].fd, block, sizeof block, MSG_DONTWAIT);
                    if (got > 0) {
                        sendAll(polled[i].fd, std::string(block, static_cast<std::size_t>(got)));
                    } else if (got == 0) {
                        ::close(polled[i].fd);
                        polled[i].fd = -1;
                    }
                }
            }
        }
        for (std::size_t i = 1; i < polled.size(); ++i) {
            if (polled[i].fd >= 0) {
                ::close(polled[i].fd);
            }
        }
    }

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

ServerLoadResult measureServerLoad(const ServerLoadOptions& options) {
    ServerLoadResult result;
    result.clients = options.clients;
    {
        test::TemporaryDirectory data;
        server::ServerOptions serverOptions;
        serverOptions.listenAddress = "127.0.0.1";
        serverOptions.configPort = 0;
        serverOptions.dataDir = data.path();
        server::LocalServer server(serverOptions);
        std::thread running([&server] { server.run(); });
        std::vector<double> latencies;
        try {
            auto players = enterPlayers(server, options.clients);
            runLoad(players, options, MessageId::SyncRank, latencies, result.sent);
            result.lost = lostOf(players);
            closeAll(players);
        } catch (...) {
            server.stop();
            running.join();
            throw;
        }
        server.stop();
        running.join();
        result.serverP99 = percentile99(latencies);
    }
    EchoServer echo;
    std::vector<Client> clients(static_cast<std::size_t>(options.clients));
    for (Client& client : clients) {
        client.socket = connectTo(echo.port());
    }
    std::vector<double> latencies;
    long sent = 0;
    runLoad(clients, options, MessageId::GetRank, latencies, sent);
    closeAll(clients);
    result.echoP99 = percentile99(latencies);
    return result;
}

} // namespace mirvo::bench
