#include "ServerLoad.h"

#include "server/LocalServer.h"
#include "tables/DuelRules.h"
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

/// New visitors, each logged in and entered on the platform with a name; their account ids to `accids`.
std::vector<Client> enterPlayers(const server::LocalServer& server, int count, std::vector<std::uint32_t>& accids) {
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
    accids.clear();
    for (const msg::LoginResponse& account : accounts) {
        accids.push_back(account.accid());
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

/// A topic with a bank, and a score that the rules allow on any question.
constexpr std::uint32_t kTopic = 14;
constexpr std::uint32_t kAnswerScore = 100;

/// Pairs the players in quick matches of the topic and enters each on the battle server; the battle connections,
/// in the players' order, and for each player the index of the opponent.
std::vector<Client> enterDuels(std::vector<Client>& players, const std::vector<std::uint32_t>& accids,
                               std::uint16_t battlePort, std::vector<std::size_t>& opponents) {
    msg::StartMatchReq match;
    match.set_model(msg::GM_PVP);
    match.set_type(kTopic);
    const std::string matchFrame = frameOf(match);
    for (Client& player : players) {
        sendAll(player.socket, matchFrame);
    }
    std::vector<std::uint32_t> enemies(players.size());
    awaitEach(players, MessageId::NotifyEnterGame, [&](std::size_t index, const FrameSplitter::Frame& frame) {
        msg::NotifyEnterGame push;
        push.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
        if (push.result() != 0) {
            throw std::runtime_error("a duel did not open: " + std::to_string(push.result()));
        }
        enemies[index] = push.enemy_info().accid();
    });
    opponents.assign(players.size(), 0);
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto found = std::find(accids.begin(), accids.end(), enemies[i]);
        if (found == accids.end()) {
            throw std::runtime_error("a player met someone outside the load");
        }
        opponents[i] = static_cast<std::size_t>(found - accids.begin());
    }
    std::vector<Client> battles(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        battles[i].socket = connectTo(battlePort);
        msg::EnterServer entry;
        entry.set_accid(accids[i]);
        sendAll(battles[i].socket, frameOf(entry));
    }
    awaitEach(battles, MessageId::EnterGameResp, [](std::size_t, const FrameSplitter::Frame& frame) {
        msg::EnterGameResp entered;
        entered.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
        if (entered.result() != 0) {
            throw std::runtime_error("a player could not enter the duel: " + std::to_string(entered.result()));
        }
    });
    return battles;
}

/// Each client's next moment to send, at its own offset within each interval.
Clock::time_point dueOf(Clock::time_point start, std::chrono::milliseconds interval, int done, std::size_t index,
                        std::size_t clients) {
    return start + interval * done + interval * static_cast<long>(index) / static_cast<long>(clients);
}

/// The duels: every player answers the open question once its interval has come round, and the next one only
/// when the opponent's score of the last has come, since the server takes no answer ahead of the open question.
/// Each score is timed from its answer to its arrival at the opponent. Heartbeats are answered, as the game does.
void runDuels(std::vector<Client>& battles, const std::vector<std::size_t>& opponents, const ServerLoadOptions& options,
              std::vector<double>& latencies, long& sent, long& lost) {
    msg::PlayerPvpAnswer answer;
    answer.set_score(kAnswerScore);
    const std::string answerFrame = frameOf(answer);
    const std::string heartbeat = frameOf(msg::Heartbeat());
    const auto interval = std::chrono::milliseconds(options.intervalMilliseconds);
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    const std::size_t count = battles.size();
    std::vector<int> answered(count, 0);
    std::vector<int> scoresSeen(count, 0); ///< of the opponent's answers
    std::vector<std::vector<Clock::time_point>> sentAt(count);
    auto polled = pollSet(battles);
    const auto onFrame = [&](Client& client, const FrameSplitter::Frame& frame) {
        const auto index = static_cast<std::size_t>(&client - battles.data());
        if (frame.header.messageId == toWire(MessageId::Heartbeat)) {
            sendAll(client.socket, heartbeat);
        } else if (frame.header.messageId == toWire(MessageId::SyncPlayerScore)) {
            msg::SyncPlayerScore score;
            score.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
            const auto& times = sentAt[opponents[index]];
            const auto bout = static_cast<std::size_t>(score.bout());
            if (bout >= 1 && bout <= times.size()) {
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - times[bout - 1]).count());
            }
            scoresSeen[index] = std::max(scoresSeen[index], static_cast<int>(score.bout()));
        }
    };
    const auto finished = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            if (scoresSeen[i] < kDuelQuestions && !battles[i].closed) {
                return false;
            }
        }
        return true;
    };
    // However slow the server, the load ends: every answer has had time many times over.
    const auto deadline = start + interval * kDuelQuestions * 4 + kGrace;
    while (!finished() && Clock::now() < deadline) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            const bool open = answered[i] < kDuelQuestions && scoresSeen[i] >= answered[i];
            if (open && !battles[i].closed && now >= dueOf(start, interval, answered[i], i, count)) {
                sentAt[i].push_back(now);
                sendAll(battles[i].socket, answerFrame);
                ++answered[i];
                ++sent;
            }
        }
        readReady(battles, polled, 1, onFrame);
    }
    for (std::size_t i = 0; i < count; ++i) {
        lost += static_cast<long>(answered[opponents[i]]) - scoresSeen[i];
    }
}

/// The same pace against the echo server: each client sends the answers that a duel has, each echo timed.
void runEchoes(std::vector<Client>& clients, const ServerLoadOptions& options, std::vector<double>& latencies) {
    msg::PlayerPvpAnswer answer;
    answer.set_score(kAnswerScore);
    const std::string answerFrame = frameOf(answer);
    const auto interval = std::chrono::milliseconds(options.intervalMilliseconds);
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    std::vector<int> done(clients.size(), 0);
    auto polled = pollSet(clients);
    const auto onFrame = [&](Client& client, const FrameSplitter::Frame&) {
        if (!client.waiting.empty()) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - client.waiting.front()).count());
            client.waiting.pop_front();
        }
    };
    const auto outstanding = [&clients] {
        return std::any_of(clients.begin(), clients.end(), [](const Client& c) { return !c.waiting.empty(); });
    };
    const auto end = start + interval * kDuelQuestions;
    const auto graceEnd = end + kGrace;
    while (Clock::now() < end || (outstanding() && Clock::now() < graceEnd)) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // As in a duel, the next goes once the last has come back.
            if (done[i] < kDuelQuestions && clients[i].waiting.empty() &&
                now >= dueOf(start, interval, done[i], i, clients.size())) {
                clients[i].waiting.push_back(now);
                sendAll(clients[i].socket, answerFrame);
                ++done[i];
            }
        }
        readReady(clients, polled, 1, onFrame);
    }
}

double percentile99(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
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
            std::vector<std::uint32_t> accids;
            auto players = enterPlayers(server, options.clients, accids);
            std::vector<std::size_t> opponents;
            auto battles = enterDuels(players, accids, server.battlePort(), opponents);
            runDuels(battles, opponents, options, latencies, result.sent, result.lost);
            closeAll(battles);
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
    runEchoes(clients, options, latencies);
    closeAll(clients);
    result.echoP99 = percentile99(latencies);
    return result;
}

} // namespace mirvo::bench
