/*
 * Measures a mirvo-server process under load from many loopback clients, then sends the same
 * requests at the same pace to a bare echo server, so that the machine's own delay can be set
 * beside the server's. The load logs visitors in, enters them on the platform, pairs them in duels
 * and times each score from the answer to its arrival at the opponent. A player keeps one index
 * through all the vectors, and one thread sends for all clients and reads through epoll. Separate
 * functions time password hashing and compare ranking replies from a small and a large database.
 */
#include "ServerLoad.h"

#include "server/PasswordHasher.h"
#include "tables/DuelRules.h"
#include "tables/TemporaryDirectory.h"
#include "wire/FrameSplitter.h"
#include "wire/MessageCatalogue.h"
#include "wire/Messages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mirvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the clients wait for the last answers once the load has ended.
constexpr auto kGrace = std::chrono::seconds(5);
/// How long the players may take to log in and enter: the server hashes each new visitor's password in turn.
constexpr auto kEntryPatience = std::chrono::seconds(900);

/// The loopback address that the player of this index comes from, 127.1.x.y: players are on machines of their
/// own, and the server lets one address have only a few password checks in flight.
in_addr_t playerAddress(std::size_t player) {
    // Two hundred players share a third octet, and both parts start at 1. Index 0 gives the last
    // octets 1.1, index 199 gives 1.200 and index 200 gives 2.1. The result is in network byte
    // order, ready for sockaddr_in.
    return htonl(0x7F010000u | static_cast<in_addr_t>((player / 200 + 1) << 8) |
                 static_cast<in_addr_t>(player % 200 + 1));
}

/// A connection to the port on loopback, from the player's own address.
int connectTo(std::uint16_t port, std::size_t player) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = playerAddress(player);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding before connecting is what sets the source address; the port in it stays zero, so the
    // kernel picks a free one. Linux treats the whole 127 block as loopback, so these addresses
    // need no setting up.
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error(std::string("cannot connect on loopback: ") + std::strerror(errno));
    }
    // Without this, Nagle's algorithm could hold a small frame back until earlier data is
    // acknowledged, and that wait would be counted as the server's latency.
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

// The sockets block, so this waits while the peer's buffers are full, and it loops because one
// send may take just part of the bytes.
void sendAll(int socket, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error, which becomes an
        // exception here, instead of a SIGPIPE that would end the whole program.
        const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            throw std::runtime_error("the server stopped taking bytes");
        }
        done += static_cast<std::size_t>(sent);
    }
}

// Takes the id from the message's type, so header and body cannot disagree; a type without a row
// in the catalogue does not compile.
template <class Message>
std::string frameOf(const Message& message) {
    return encodeFrame(1, toWire(messageIdOf<Message>), message, 0).bytes;
}

/// One player's connection: frames in, and the times of the requests still waiting for their answer.
struct Client {
    int socket = -1;
    // Belongs to the connection and outlives a single wait, so a frame cut in two by the network
    // is completed by a later read.
    FrameSplitter splitter;
    // Filled by the echo run alone; the duels keep their sending times by question instead.
    std::deque<Clock::time_point> waiting;
    // Set when a read finds the connection ended. The descriptor itself stays open until closeAll.
    bool closed = false;
};

/// The clients' sockets in one epoll set, each known by its index.
class Readiness {
public:
    explicit Readiness(const std::vector<Client>& clients) : m_epoll(::epoll_create1(0)) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!clients[i].closed) {
                epoll_event event{};
                event.events = EPOLLIN;
                // Stores the index and not a pointer, so the set stays valid when the vector is
                // moved. It covers the clients present now; one added later would not be watched.
                event.data.u64 = i;
                ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, clients[i].socket, &event);
            }
        }
    }
    ~Readiness() { ::close(m_epoll); }
    Readiness(const Readiness&) = delete;
    Readiness& operator=(const Readiness&) = delete;

    /// The indices of the sockets that have something to read, after waiting up to the timeout for one.
    std::vector<std::size_t> wait(int timeoutMilliseconds) {
        // At most 1024 sockets come back from one call. The set is level-triggered, so any others
        // that are ready are reported by the next call. An error gives -1, and the loop below then
        // returns an empty list.
        const int count =
            ::epoll_wait(m_epoll, m_events.data(), static_cast<int>(m_events.size()), timeoutMilliseconds);
        std::vector<std::size_t> ready;
        for (int i = 0; i < count; ++i) {
            ready.push_back(static_cast<std::size_t>(m_events[static_cast<std::size_t>(i)].data.u64));
        }
        return ready;
    }
    void forget(int socket) { ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr); }

private:
    int m_epoll;
    std::array<epoll_event, 1024> m_events{};
};

/// Reads what has arrived on the sockets that are ready, and hands each frame on.
template <class OnFrame>
void readReady(std::vector<Client>& clients, Readiness& readiness, int timeoutMilliseconds, OnFrame onFrame) {
    char block[16384];
    for (const std::size_t i : readiness.wait(timeoutMilliseconds)) {
        Client& client = clients[i];
        // One read for each ready socket, so that a busy client cannot hold up the others; what
        // exceeds the block stays in the kernel and makes the socket ready again at the next wait.
        const ssize_t got = ::recv(client.socket, block, sizeof block, MSG_DONTWAIT);
        if (got <= 0) {
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                client.closed = true;
                // A connection at its end counts as readable for ever, so if it stayed in the set
                // each wait would return at once and the loop would spin.
                readiness.forget(client.socket);
            }
            continue;
        }
        client.splitter.feed(std::string_view(block, static_cast<std::size_t>(got)),
                             [&](const FrameSplitter::Frame& frame) { onFrame(client, frame); });
    }
}

/// Until every client has had one frame of the id, or the patience runs out; each such frame to `onFrame`.
template <class OnFrame>
void awaitEach(std::vector<Client>& clients, MessageId id, OnFrame onFrame) {
    std::vector<bool> answered(clients.size(), false);
    std::size_t count = 0;
    Readiness readiness(clients);
    const auto deadline = Clock::now() + kEntryPatience;
    while (count < clients.size() && Clock::now() < deadline) {
        // Waits in steps of 100 milliseconds, so that the deadline is looked at even when nothing
        // arrives. Frames of other ids are dropped here, which is why callers send the requests of
        // the next stage after this one has ended.
        readReady(clients, readiness, 100, [&](Client& client, const FrameSplitter::Frame& frame) {
            // The client's place in the vector is worked out from its address, so the vector must
            // not be resized while frames are being handled.
            const auto index = static_cast<std::size_t>(&client - clients.data());
            // A repeated frame from one client must not be counted again, or the count could be
            // reached while another client still had no answer.
            if (frame.header.messageId == toWire(id) && !answered[index]) {
                answered[index] = true;
                ++count;
                onFrame(index, frame);
            }
        });
    }
    if (count < clients.size()) {
        // The id appears in decimal: 518 is LoginResponse, 0x0206, and 1027 is NotifyEnterGame,
        // 0x0403.
        throw std::runtime_error("only " + std::to_string(count) + " of the players got as far as " +
                                 std::to_string(toWire(id)));
    }
}

/// New visitors, logged in all at once; the seconds until the last answer to `loginSeconds`.
std::vector<msg::LoginResponse> logInVisitors(std::uint16_t loginPort, int count, double& loginSeconds) {
    msg::LoginRequest visitor;
    visitor.set_accname("");
    visitor.set_password("");
    visitor.set_is_register(true);
    visitor.set_is_tourist(true);
    visitor.set_tourist_accname("");
    visitor.set_tourist_password("");
    visitor.set_sdk_type(0);
    std::vector<Client> logins(static_cast<std::size_t>(count));
    // Taken before the first connection, so the measured time includes connecting and sending as
    // well as the server's work.
    const auto loginStart = Clock::now();
    // All requests go out before any answer is read, so that they queue at the server together
    // instead of one after another.
    for (std::size_t i = 0; i < logins.size(); ++i) {
        logins[i].socket = connectTo(loginPort, i);
        sendAll(logins[i].socket, frameOf(visitor));
    }
    std::vector<msg::LoginResponse> accounts(logins.size());
    awaitEach(logins, MessageId::LoginResponse, [&](std::size_t index, const FrameSplitter::Frame& frame) {
        accounts[index].ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
        // The exception passes out through readReady and awaitEach and ends the measurement: rates
        // from a partly failed load would mean little.
        if (accounts[index].result() != 0) {
            throw std::runtime_error("a visitor could not log in: " + std::to_string(accounts[index].result()));
        }
    });
    loginSeconds = std::chrono::duration<double>(Clock::now() - loginStart).count();
    for (Client& login : logins) {
        ::close(login.socket);
    }
    return accounts;
}

/// New visitors, each logged in and entered on the platform with a name; their account ids to `accids`.
std::vector<Client> enterPlayers(std::uint16_t loginPort, int count, std::vector<std::uint32_t>& accids,
                                 double& loginSeconds) {
    const auto accounts = logInVisitors(loginPort, count, loginSeconds);
    // Filled in the order of the accounts, so accids[i] belongs to player i. enterDuels relies on
    // this to turn an opponent's account id back into an index.
    accids.clear();
    for (const msg::LoginResponse& account : accounts) {
        accids.push_back(account.accid());
    }

    std::vector<Client> players(accounts.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        // The platform port comes from the login answer and not from the server's start line, and
        // the account id and session id are handed over as the login gave them.
        players[i].socket = connectTo(static_cast<std::uint16_t>(accounts[i].plat_port()), i);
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
    // Everyone asks for a match before anyone waits, because a duel needs two players in the
    // queue.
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
        // The opponent's account id can already be known while that opponent's own notice is still
        // on its way, so turning ids into indices is left until all notices are in.
        enemies[index] = push.enemy_info().accid();
    });
    opponents.assign(players.size(), 0);
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto found = std::find(accids.begin(), accids.end(), enemies[i]);
        // Each score is timed against the opponent's sending times, which exist just for players
        // of this load, so any other opponent makes the measurement impossible.
        if (found == accids.end()) {
            throw std::runtime_error("a player met someone outside the load");
        }
        opponents[i] = static_cast<std::size_t>(found - accids.begin());
    }
    std::vector<Client> battles(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Battle connection i belongs to player i, so the indices in opponents are valid for
        // battles too. The platform connections stay open beside these.
        battles[i].socket = connectTo(battlePort, i);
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
    // Spreads the clients evenly over an interval, so that they do not all send at once. With 1000
    // milliseconds and 4 clients, index 3 sends its third answer, done = 2, at 2000 + 750 = 2750
    // milliseconds after the start. The multiplication comes before the division because whole
    // milliseconds are divided: 1000 / 2000 would already be 0.
    return start + interval * done + interval * static_cast<long>(index) / static_cast<long>(clients);
}

/// The duels: every player answers the open question once its interval has come round, and the next one only
/// when the opponent's score of the last has come, since the server takes no answer ahead of the open question.
/// Each score is timed from its answer to its arrival at the opponent. Heartbeats are answered, as the game does.
void runDuels(std::vector<Client>& battles, const std::vector<std::size_t>& opponents, const ServerLoadOptions& options,
              std::vector<double>& latencies, std::vector<double>& lastLatencies, long& sent, long& lost) {
    msg::PlayerPvpAnswer answer;
    answer.set_score(kAnswerScore);
    const std::string answerFrame = frameOf(answer);
    const std::string heartbeat = frameOf(msg::Heartbeat());
    const auto interval = std::chrono::milliseconds(options.intervalMilliseconds);
    // Lies a little ahead, so that the first answers keep their offsets instead of falling due
    // together while the setup finishes.
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    const std::size_t count = battles.size();
    std::vector<int> answered(count, 0);
    std::vector<int> scoresSeen(count, 0); ///< of the opponent's answers
    // One row for each player, one entry for each answer sent, in order: the answer to question n
    // is at n - 1.
    std::vector<std::vector<Clock::time_point>> sentAt(count);
    Readiness readiness(battles);
    const auto onFrame = [&](Client& client, const FrameSplitter::Frame& frame) {
        const auto index = static_cast<std::size_t>(&client - battles.data());
        if (frame.header.messageId == toWire(MessageId::Heartbeat)) {
            sendAll(client.socket, heartbeat);
        } else if (frame.header.messageId == toWire(MessageId::SyncPlayerScore)) {
            msg::SyncPlayerScore score;
            score.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()));
            // The score that arrives here is the opponent's, so its sending time is in the
            // opponent's row. Both players live in this process and share one steady clock, so the
            // difference needs no correction.
            const auto& times = sentAt[opponents[index]];
            const auto bout = static_cast<std::size_t>(score.bout());
            // Questions count from 1 on the wire. The check keeps a number with no recorded answer
            // from reading outside the row.
            if (bout >= 1 && bout <= times.size()) {
                const double latency =
                    std::chrono::duration<double, std::milli>(Clock::now() - times[bout - 1]).count();
                latencies.push_back(latency);
                if (bout == kDuelQuestions) {
                    lastLatencies.push_back(latency);
                }
            }
            // Keeps the highest question seen, so a repeated or late score cannot move the count
            // back and close a question that was already open.
            scoresSeen[index] = std::max(scoresSeen[index], static_cast<int>(score.bout()));
        }
    };
    // A closed connection counts as finished, since no more can arrive on it. Its opponent may
    // still be short of scores, and the deadline then ends the loop.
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
            // With n answers sent, the next is open once n scores of the opponent have come. At
            // the start 0 >= 0 lets both send; then answered is 1 and scoresSeen 0, so the player
            // waits for the opponent's first score.
            const bool open = answered[i] < kDuelQuestions && scoresSeen[i] >= answered[i];
            if (open && !battles[i].closed && now >= dueOf(start, interval, answered[i], i, count)) {
                // The time is taken once for the whole pass, so a latency also includes the sends
                // made for earlier clients in the same pass.
                sentAt[i].push_back(now);
                sendAll(battles[i].socket, answerFrame);
                ++answered[i];
                ++sent;
            }
        }
        readReady(battles, readiness, 1, onFrame);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // What the opponent sent less what this player saw: 5 answers sent and 4 seen add 1 to
        // lost.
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
    Readiness readiness(clients);
    const auto onFrame = [&](Client& client, const FrameSplitter::Frame&) {
        // An echo carries nothing that names its request, so it is matched with the oldest one
        // waiting. No more than one is ever waiting, because the next goes out when the queue is
        // empty.
        if (!client.waiting.empty()) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - client.waiting.front()).count());
            client.waiting.pop_front();
        }
    };
    const auto outstanding = [&clients] {
        return std::any_of(clients.begin(), clients.end(), [](const Client& c) { return !c.waiting.empty(); });
    };
    // The last sending time falls before this end: the last client's final answer is due less than
    // one interval after start + interval * (kDuelQuestions - 1).
    const auto end = start + interval * kDuelQuestions;
    const auto graceEnd = end + kGrace;
    // Past the end the loop goes on just while an echo is outstanding, and for the grace at most,
    // so one lost echo cannot hold it for ever.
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
        readReady(clients, readiness, 1, onFrame);
    }
}

double percentile99(std::vector<double> values) {
    // No samples give 0, which a reader of the results must not take for a measured latency.
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // The index is 99 hundredths of the count, rounded down: 1000 values give index 990, and 100
    // values or fewer give the largest one.
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

// Also closes the connections marked closed, whose descriptors are still open. The socket numbers
// stay in the clients, so a vector must be passed here just once.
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
        // The port is zero, so the kernel picks a free one, and getsockname afterwards tells
        // which.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4096) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the echo server cannot listen");
        }
        m_port = ntohs(address.sin_port);
        // Started last, when the listener is ready and the port is known, since the thread uses
        // the listener at once.
        m_thread = std::thread([this] { serve(); });
    }
    ~EchoServer() {
        // The thread must have ended before the listener is closed, because it still waits on that
        // descriptor. It wakes at least every 20 milliseconds to look at the flag, so the join is
        // short.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    std::uint16_t port() const { return m_port; }

private:
    void serve() {
        const int epoll = ::epoll_create1(0);
        epoll_event listening{};
        listening.events = EPOLLIN;
        listening.data.fd = m_listener;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, m_listener, &listening);
        std::vector<int> accepted;
        std::array<epoll_event, 1024> events{};
        char block[16384];
        while (!m_stop) {
            const int count = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 20);
            for (int i = 0; i < count; ++i) {
                const int socket = events[static_cast<std::size_t>(i)].data.fd;
                if (socket == m_listener) {
                    // Takes one connection for each event; others in the queue keep the listener
                    // ready for the next wait.
                    const int client = ::accept(m_listener, nullptr, nullptr);
                    if (client >= 0) {
                        const int on = 1;
                        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                        epoll_event event{};
                        event.events = EPOLLIN;
                        event.data.fd = client;
                        ::epoll_ctl(epoll, EPOLL_CTL_ADD, client, &event);
                        // This list owns the sockets. One whose client has gone is taken out of
                        // the epoll set but is closed with the rest at the end.
                        accepted.push_back(client);
                    }
                    continue;
                }
                const ssize_t got = ::recv(socket, block, sizeof block, MSG_DONTWAIT);
                if (got > 0) {
                    // Returns the bytes as they came, without looking for frames; a frame split
                    // here is put together again by the client's splitter.
                    sendAll(socket, std::string(block, static_cast<std::size_t>(got)));
                } else if (got == 0) {
                    ::epoll_ctl(epoll, EPOLL_CTL_DEL, socket, nullptr);
                }
            }
        }
        for (const int socket : accepted) {
            ::close(socket);
        }
        ::close(epoll);
    }

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// `mirvo-server` as a process of its own, beside this program, on free loopback ports over a data folder.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataDir) {
        // Found beside the running program and not through the working directory or the search
        // path, so the server tested comes from the same build folder.
        const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mirvo-server";
        // Its log goes to a file, as a server's log does, read here for its first line.
        const auto log = dataDir / "mirvo-server.log";
        // Truncated before the fork: a folder may be used by two servers in turn, and the first
        // line of the earlier one would otherwise be read as this one's ports.
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", dataDir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(output);
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // Waits for a complete line and not just for some text, because half a line could end in a
        // port number cut short. A program that could not be run writes no line, and the wait then
        // lasts the full 60 seconds.
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream written(log);
            line.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
        }
        line = line.substr(0, line.find('\n'));
        unsigned config = 0;
        unsigned login = 0;
        unsigned platform = 0;
        unsigned battle = 0;
        // The numbers follow the last colon, so colons earlier in the line do no harm. An ending
        // of ":7000, login 7001, platform 7002, battle 7003" gives login port 7001 and battle port
        // 7003; the other two are read to check the form of the line.
        const auto colon = line.rfind(':');
        if (colon == std::string::npos || std::sscanf(line.c_str() + colon + 1, "%u, login %u, platform %u, battle %u",
                                                      &config, &login, &platform, &battle) != 4) {
            // A constructor that throws never reaches its destructor, so the child has to be ended
            // here or it would go on running.
            stop();
            throw std::runtime_error("the server did not start: " + line);
        }
        loginPort = static_cast<std::uint16_t>(login);
        battlePort = static_cast<std::uint16_t>(battle);
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Ends it as an operator would, and waits for it.
    void stop() {
        // The test makes a second call harmless. It also keeps -1 away from kill, which takes that
        // value to mean every process it may signal. Waiting afterwards makes sure that the server
        // has let go of its files when this returns.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    /// Its resident memory.
    double residentKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string key;
        while (status >> key) {
            // The file is read word by word, and the figure after this key is in kilobytes. If the
            // key is missing, for instance because the process has ended, the result is 0.
            if (key == "VmRSS:") {
                double value = 0;
                status >> value;
                return value;
            }
        }
        return 0;
    }

    std::uint16_t loginPort = 0;
    std::uint16_t battlePort = 0;

private:
    pid_t m_pid = -1;
};

/// Runs SQL on the database of a stopped server.
void runSql(const std::filesystem::path& dataDir, const std::string& statement) {
    sqlite3* database = nullptr;
    if (sqlite3_open((dataDir / "mirvo-server.sqlite").c_str(), &database) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that one has to be closed
        // too.
        sqlite3_close(database);
        throw std::runtime_error("the server's database cannot be opened");
    }
    char* error = nullptr;
    const int status = sqlite3_exec(database, statement.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite and is freed on the next line, so it is copied first for the
    // exception.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(database);
    if (status != SQLITE_OK) {
        throw std::runtime_error("the server's database refused: " + message);
    }
}

} // namespace

ServerLoadResult measureServerLoad(const ServerLoadOptions& options) {
    ServerLoadResult result;
    result.clients = options.clients;
    {
        // The folder is declared before the server and so is removed after it. The surrounding
        // block ends both before the echo run, so that the server takes no processor time from it.
        test::TemporaryDirectory data;
        ServerProcess server(data.path());
        std::vector<double> latencies;
        // A visitor for each hashing worker first, so that what the workers keep for themselves is not counted.
        double warmUp = 0;
        // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of
        // one. These visitors never enter the platform and are not part of accids.
        logInVisitors(server.loginPort, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), warmUp);
        const double before = server.residentKilobytes();
        std::vector<std::uint32_t> accids;
        double loginSeconds = 0;
        auto players = enterPlayers(server.loginPort, options.clients, accids, loginSeconds);
        // The seconds cover the logins and not the entry on the platform that follows: 800 clients
        // in 16 seconds give 50 a second.
        result.loginsPerSecond = options.clients / loginSeconds;
        std::vector<std::size_t> opponents;
        auto battles = enterDuels(players, accids, server.battlePort, opponents);
        // Read when each player holds both a platform and a battle connection, so it is the cost
        // of a player in a duel: a growth of 64000 kilobytes over 800 clients gives 80.
        result.kilobytesPerClient = (server.residentKilobytes() - before) / options.clients;
        std::vector<double> lastLatencies;
        runDuels(battles, opponents, options, latencies, lastLatencies, result.sent, result.lost);
        result.lastAnswerP99 = percentile99(lastLatencies);
        closeAll(battles);
        closeAll(players);
        server.stop();
        result.serverP99 = percentile99(latencies);
    }
    EchoServer echo;
    std::vector<Client> clients(static_cast<std::size_t>(options.clients));
    for (std::size_t i = 0; i < clients.size(); ++i) {
        clients[i].socket = connectTo(echo.port(), i);
    }
    std::vector<double> latencies;
    runEchoes(clients, options, latencies);
    closeAll(clients);
    result.echoP99 = percentile99(latencies);
    return result;
}

double passwordHashMilliseconds() {
    // Keeps the fastest of three runs, since other work on the machine can make a run slower but
    // hardly faster. The starting value is larger than any real time.
    double fastest = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        if (server::PasswordHasher::hash("908172").empty()) {
            throw std::runtime_error("no memory for a password hash");
        }
        fastest = std::min(fastest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return fastest;
}

double parallelHashesPerSecond(unsigned threads) {
    std::atomic<long> done = 0;
    // Fixed before the threads start, so that they all stop by the same moment.
    const auto end = Clock::now() + std::chrono::seconds(5);
    std::vector<std::thread> hashing;
    for (unsigned i = 0; i < threads; ++i) {
        hashing.emplace_back([&] {
            // The clock is looked at between hashes, so one begun just before the end still runs
            // to completion and is counted.
            while (Clock::now() < end) {
                server::PasswordHasher::hash("908172");
                ++done;
            }
        });
    }
    const auto start = Clock::now();
    for (std::thread& thread : hashing) {
        thread.join();
    }
    // Divides by the time until the last thread has finished and not by the planned 5 seconds: 200
    // hashes over 5.1 seconds give about 39 a second, where dividing by 5 would give 40.
    return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - start).count();
}

namespace {

/// A server whose database holds `accounts` named players besides one new player at the bottom of the list, who
/// is entered on the platform.
struct RankedServer {
    explicit RankedServer(int accounts) {
        // The server runs once to create its tables and is stopped before SQL is run on its file.
        // The real one starts after the rows are in.
        ServerProcess(data.path()).stop(); // makes the database
        // Numbers the accounts upwards from 30000001. Multiplying by 7919 and taking the remainder
        // by 50000 scatters the wisdom over 1 to 50000: the first account gets 7920, the second
        // 15839 and the seventh 5434. Up to 50000 accounts get different values, because 7919 and
        // 50000 share no factor. The second INSERT reads back the accounts that the first one
        // made.
        runSql(data.path(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(accounts) +
                                ") INSERT INTO accounts (accid, accname, password_hash, is_visitor, created_at) "
                                "SELECT 30000000 + i, 'r' || i, '', 1, 0 FROM n; "
                                "INSERT INTO players (accid, nickname, wisdom, location) SELECT accid, '榜' || accid, "
                                "1 + (accid * 7919) % 50000, '杭州' FROM accounts WHERE accid > 30000000;");
        server = std::make_unique<ServerProcess>(data.path());
        std::vector<std::uint32_t> accids;
        double loginSeconds = 0;
        players = enterPlayers(server->loginPort, 1, accids, loginSeconds);
        // Built after the player has connected, since it watches the sockets it finds, and kept
        // for later calls so that setting it up is not part of a measured time.
        readiness = std::make_unique<Readiness>(players);
    }
    ~RankedServer() { closeAll(players); }

    /// Milliseconds from the request to its reply.
    double ask(const std::string& frame) {
        const auto start = Clock::now();
        sendAll(players[0].socket, frame);
        bool answered = false;
        while (!answered && Clock::now() - start < std::chrono::seconds(10)) {
            readReady(players, *readiness, 100, [&](Client&, const FrameSplitter::Frame& reply) {
                // Other frames, such as heartbeats, pass without ending the wait. The flag stays
                // set when more frames follow the reply in the same read.
                answered = answered || reply.header.messageId == toWire(MessageId::SyncRank);
            });
        }
        if (!answered) {
            throw std::runtime_error("the national list did not come");
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Declared first because members are destroyed in reverse order: the server is stopped before
    // its folder is removed.
    test::TemporaryDirectory data;
    std::unique_ptr<ServerProcess> server;
    std::vector<Client> players;
    std::unique_ptr<Readiness> readiness;
};

RankingResult summary(std::vector<double> times) {
    RankingResult result;
    // The vector is passed by value and sorted as a copy, so times is still unsorted here and is
    // sorted on the next line.
    result.p99 = percentile99(times);
    std::sort(times.begin(), times.end());
    // Needs at least one time. With 500 it takes index 250, the upper of the two middle values.
    result.median = times[times.size() / 2];
    return result;
}

} // namespace

std::pair<RankingResult, RankingResult> compareRankingReplies(int few, int many) {
    // Both servers run throughout, so each is measured with the other idle beside it.
    RankedServer small(few);
    RankedServer large(many);
    msg::GetRank request;
    request.set_rank_type(msg::RT_IQ);
    const std::string frame = frameOf(request);
    // Turn about, so that whatever else the machine does weighs on both alike.
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (int i = 0; i < 500; ++i) {
        // Each call waits for its reply before the next begins, so the two servers never answer at
        // the same time.
        smallTimes.push_back(small.ask(frame));
        largeTimes.push_back(large.ask(frame));
    }
    return {summary(smallTimes), summary(largeTimes)};
}

} // namespace mirvo::bench
