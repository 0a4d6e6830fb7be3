// Hostile clients on loopback: cheap ones that connect and say nothing, send a byte at a time, guess passwords,
// exhaust the server's files or fill its log. None of them may keep the server from serving the others.

#include "server/ConfigServer.h"
#include "server/GuessLimits.h"
#include "server/ServerTestKit.h"
#include "tables/PropertyList.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace mirvo::test {
namespace {

using UnderAttack = ServerTest;

// No constant is shared with the server for this code, so a change of the number there has to be
// made here too.
constexpr std::uint32_t kBadCredentials = 114;
// The server gives this answer to guesses it does not check, and to the right password as well
// while an account is held back.
constexpr std::uint32_t kServerBusy = 104;

/// A plain loopback socket in this process, for clients that the test drives by hand in real time.
int connectTo(std::uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns an int. After a failed connect the caller still gets the descriptor and goes
    // on.
    EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    return socket;
}

/// Whether the peer has closed the socket within the time: it reads as ended or reset.
bool closesWithin(int socket, std::chrono::milliseconds time) {
    // The deadline is looked at only between polls, so the call may run over the time by about one
    // poll of 20 milliseconds.
    const auto until = std::chrono::steady_clock::now() + time;
    char block[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd readable{socket, POLLIN, 0};
        // A close makes the socket readable: recv then returns 0 for an orderly end and -1 for a
        // reset. Bytes that come before the close are read into the block and dropped, so an
        // answer still under way does not hide it.
        if (::poll(&readable, 1, 20) > 0 && ::recv(socket, block, sizeof block, MSG_DONTWAIT) <= 0) {
            return true;
        }
    }
    return false;
}

TEST_F(UnderAttack, SilentAndSlowConnectionsAreDroppedOnEveryPortAndEnteredPlayersOnlyAfterAnHour) {
    auto player = newPlayer();
    struct Pair {
        std::unique_ptr<TestClient> silent;
        std::unique_ptr<TestClient> trickling;
    };
    std::vector<Pair> fresh;
    // The order of the ports gives the number in the failure messages below: 0 is the login
    // server, 1 the platform and 2 the battle server.
    for (const std::uint16_t port : {server().loginPort(), server().platformPort(), server().battlePort()}) {
        fresh.push_back({std::make_unique<TestClient>(server(), port), std::make_unique<TestClient>(server(), port)});
    }
    // A frame's header announcing a small body, sent a byte a second: it is never whole in time.
    std::string frame;
    FrameHeader{1, toWire(MessageId::LoginRequest), 100, 0}.appendTo(frame);
    frame += std::string(100, '\x08');
    // Forty steps send forty bytes, while the body alone has a hundred, so no server ever holds a
    // complete message from the trickling client.
    for (int second = 0; second < 40; ++second) {
        for (Pair& pair : fresh) {
            pair.trickling->sendBytes(frame.substr(static_cast<std::size_t>(second), 1));
        }
        // m_clock counts seconds and moves only when told to, so the forty seconds pass without a
        // real wait. It moves one second at a time so that a byte arrives in every second of them.
        m_clock.advance(1);
        server().settle();
    }
    for (std::size_t port = 0; port < fresh.size(); ++port) {
        EXPECT_TRUE(fresh[port].silent->closedByServer()) << "the silent client of server " << port;
        // Bytes that keep coming must not buy time: the trickling client sent one in each second
        // and still has to be gone as the silent one is.
        EXPECT_TRUE(fresh[port].trickling->closedByServer()) << "the trickling client of server " << port;
    }

    // The entered player who answers no heartbeat keeps the connection through many minutes, not for ever.
    EXPECT_FALSE(player->closedByServer());
    int minutes = 0;
    for (; minutes < 70 && !player->closedByServer(); ++minutes) {
        // Six steps of ten seconds make the minute that the outer loop counts.
        for (int step = 0; step < 6; ++step) {
            m_clock.advance(10);
            server().settle();
        }
    }
    // Needed beside the count below, since a player who is never dropped leaves the loop with 70
    // minutes and would pass that check.
    EXPECT_TRUE(player->closedByServer());
    // The player was already silent for the forty seconds of the first part. With a limit of 3600
    // seconds, 59 passes reach 40 + 3540 = 3580 and the 60th reaches 3640, so the loop ends at 60;
    // 59 leaves a minute of slack.
    EXPECT_GE(minutes, 59);
}

TEST_F(UnderAttack, SlowHttpClientsKeepNoGameFromTheLoginList) {
    std::vector<int> slow;
    for (int client = 0; client < 16; ++client) {
        slow.push_back(connectTo(server().configPort()));
    }
    // Atomic because this thread sets it while the other reads it. The lambda holds it and the
    // sockets by reference, so both are declared before the thread and outlive it.
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        // The request has 57 bytes, so at one a second it would be whole only after nearly a
        // minute, long after the honest client has its answer.
        const std::string request = "GET /check/update.html HTTP/1.1\r\nHost: x\r\nX-Slow: yes\r\n\r\n";
        for (std::size_t byte = 0; byte < request.size() && !done; ++byte) {
            for (const int socket : slow) {
                ::send(socket, request.data() + byte, 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // Gives the thread time to send the first byte on all sixteen sockets, so that the server is
    // already busy with them when the honest client connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    httplib::Client http("127.0.0.1", server().configPort());
    // The limits of two seconds only keep the test from hanging on a server that never answers.
    // The bound that counts is the one second checked on the measured time below.
    http.set_connection_timeout(std::chrono::seconds(2));
    http.set_read_timeout(std::chrono::seconds(2));
    const auto started = std::chrono::steady_clock::now();
    const auto list = http.Get("/check/download/LoginInfo.plist");
    const auto waited = std::chrono::steady_clock::now() - started;
    // The flag goes up before the join, which then waits for little more than the sleep of one
    // second in progress instead of for the rest of the request.
    done = true;
    // Joined before the sockets are closed, or the thread could send on a descriptor that is
    // closed or already reused. It also has to come before the ASSERTs, which leave the test:
    // destroying a thread that is still joinable ends the whole program.
    trickle.join();
    for (const int socket : slow) {
        ::close(socket);
    }
    ASSERT_TRUE(list) << "no answer while sixteen clients trickle";
    EXPECT_EQ(list->status, 200);
    EXPECT_LT(waited, std::chrono::seconds(1));
    const auto parsed = parsePropertyList(list->body);
    ASSERT_TRUE(parsed);
    // The list has to name the port that this server really listens on, which a fixed answer could
    // not do.
    EXPECT_EQ((*parsed)["1"]["port"].asInt(), server().loginPort());
}

TEST(UnderAttackHttp, AClientThatTakesTooLongIsLetGoAndOthersAreAnswered) {
    // The 400 milliseconds run in real time, as there is no fixture and no m_clock here. Port 0
    // lets the system pick a free port, which port() then tells.
    const server::ConfigServer config("127.0.0.1", 0, 4242, std::chrono::milliseconds(400));
    const int idle = connectTo(config.port());
    const int trickling = connectTo(config.port());
    const int unread = connectTo(config.port());
    // A whole request whose answer is never read, and a head that never ends.
    const std::string whole = "GET /check/update.html HTTP/1.1\r\n\r\n";
    ::send(unread, whole.data(), whole.size(), MSG_NOSIGNAL);
    const auto started = std::chrono::steady_clock::now();
    bool trickleClosed = false;
    // Each pass sends one byte and watches for a close for 100 milliseconds, so several bytes fall
    // within the limit of 400. A limit that started anew with each byte would not run out in these
    // two seconds, and the loop would end with trickleClosed false.
    for (int byte = 0; byte < 20 && !trickleClosed; ++byte) {
        // MSG_NOSIGNAL makes a send to a closed connection return an error, which counts as closed
        // here. Without it SIGPIPE would end the test program.
        trickleClosed =
            ::send(trickling, "X", 1, MSG_NOSIGNAL) < 0 || closesWithin(trickling, std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(trickleClosed);
    // The idle client connected first and its time ran during the loop above, so it should be gone
    // by now; the 500 milliseconds are only slack.
    EXPECT_TRUE(closesWithin(idle, std::chrono::milliseconds(500)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));

    struct Case {
        const char* request;
        const char* status;
    };
    // Each request goes out on a connection of its own after the three bad clients, while the
    // socket with the unread answer is still open at this end. The first one also shows that a
    // query after the path does not keep the page from being found.
    const Case cases[] = {
        {"GET /check/update.html?v=2 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK"},
        {"GET /check/download/secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"POST /check/update.html HTTP/1.1\r\nContent-Length: 2\r\n\r\nab", "HTTP/1.1 405 Method Not Allowed"},
        {"NONSENSE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        const int client = connectTo(config.port());
        ::send(client, c.request, std::strlen(c.request), MSG_NOSIGNAL);
        std::string answer;
        char block[4096];
        // An answer may come in several pieces, so reading goes on until the server closes the
        // connection or stays quiet for a second. Whatever has arrived by then is compared, and
        // only by how it starts.
        for (;;) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) {
                break;
            }
            const ssize_t got = ::recv(client, block, sizeof block, 0);
            if (got <= 0) {
                break;
            }
            answer.append(block, static_cast<std::size_t>(got));
        }
        EXPECT_TRUE(answer.starts_with(c.status)) << c.request << " got " << answer;
        ::close(client);
    }
    for (const int socket : {idle, trickling, unread}) {
        ::close(socket);
    }
}

TEST_F(UnderAttack, WrongPasswordsNeitherQueueAheadOfAnHonestLoginNorGoOnUnchecked) {
    ASSERT_EQ(registerAccount("lihua", "secret1").result(), 0u);
    ASSERT_EQ(registerAccount("wangwu", "secret2").result(), 0u);
    // What three password checks take on this machine now, whatever its load: the honest login may wait for the
    // few guesses in flight, but not for hundreds.
    auto clock = std::chrono::steady_clock::now();
    // The logins run one after another, so their time is that of three checks in a row, with the
    // connections around them.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(logInAs("wangwu", "secret2").result(), 0u);
    }
    const auto threeChecks = std::chrono::steady_clock::now() - clock;

    // The one request serves all guesses: only the password changes from guess to guess, and the
    // honest login below is a copy with another name and password.
    msg::LoginRequest guess = visitorRequest();
    guess.set_accname("lihua");
    guess.set_is_register(false);
    guess.set_is_tourist(false);
    std::vector<std::unique_ptr<TestClient>> guessers;
    for (int n = 0; n < 300; ++n) {
        guess.set_password(fmt::format("guess{:03}", n));
        // All three hundred come from one address that the honest player does not name, so a limit
        // on that address need not touch the player. The clients stay in the vector because their
        // answers are read only after the honest login.
        guessers.push_back(std::make_unique<TestClient>(server(), server().loginPort(), 0, "127.0.0.2"));
        guessers.back()->send(guess);
    }
    // This turn comes before the honest player connects, so that the guesses are ahead of that
    // login.
    server().poll();
    msg::LoginRequest honest = guess;
    honest.set_accname("wangwu");
    honest.set_password("secret2");
    TestClient player(server(), server().loginPort());
    clock = std::chrono::steady_clock::now();
    player.send(honest);
    EXPECT_EQ(player.receive<msg::LoginResponse>().result(), 0u);
    // Three hundred checks would take about a hundred times threeChecks, so a server that worked
    // through the guesses in order would miss this bound of three times by far.
    EXPECT_LT(std::chrono::steady_clock::now() - clock, 3 * threeChecks);

    // Reading a code that never came adds it with a count of 0, so the sums below hold even if one
    // of the two answers is absent.
    std::map<std::uint32_t, int> results;
    for (const auto& guesser : guessers) {
        ++results[guesser->receive<msg::LoginResponse>().result()];
    }
    // The sum shows that every guess got an answer and that none was let in or given some third
    // result.
    EXPECT_EQ(results[kBadCredentials] + results[kServerBusy], 300);
    // A guess told that its password is wrong has been checked, so this bounds how many of the
    // three hundred were tried at all.
    EXPECT_LE(results[kBadCredentials], server::GuessLimits::kWrongInARow);

    // Spread over many addresses, the guesses at one account stop all the same, and only for a while.
    for (int n = 0; n < 30; ++n) {
        TestClient guesser(server(), server().loginPort(), 0, fmt::format("127.0.1.{}", n + 1).c_str());
        guess.set_password(fmt::format("other{:03}", n));
        guesser.send(guess);
        ++results[guesser.receive<msg::LoginResponse>().result()];
    }
    // The tally goes on from the first round, so the bound holds for both rounds together: a new
    // address brings the account no new tries.
    EXPECT_LE(results[kBadCredentials], server::GuessLimits::kWrongInARow);
    // Even the right password is turned away while the account is held back, with the same answer
    // that the unchecked guesses got.
    EXPECT_EQ(logInAs("lihua", "secret1").result(), kServerBusy);
    // Milliseconds become the seconds that m_clock counts; the cast comes before the division so
    // that a fraction is kept.
    m_clock.advance(static_cast<double>(server::GuessLimits::kForgiveMilliseconds) / 1000);
    EXPECT_EQ(logInAs("lihua", "secret1").result(), 0u);
}

/// The listening socket of this process on the port.
int listeningSocket(std::uint16_t port) {
    // Descriptors 0 to 2 are the standard streams. For numbers that are not open, or are no
    // sockets, getsockname fails and the loop moves on.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t size = sizeof listening;
        // An accepted connection has the same local port as its listener, so the port alone is not
        // enough; SO_ACCEPTCONN is set only on the one that listens.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
            ntohs(address.sin_port) == port && ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 &&
            listening) {
            return fd;
        }
    }
    ADD_FAILURE() << "no socket listens on " << port;
    // No valid descriptor, so the shutdown in the caller fails and its ASSERT ends the test there.
    return -1;
}

/// A new listening socket on the port, which the one shut down has let go of.
int listenOn(std::uint16_t port) {
    // Non-blocking, because the socket takes the place of one that a server polls: an accept with
    // no client waiting must return at once and not hold up the loop.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // For SO_REUSEADDR, without which old connections on this port that linger after their close
    // could make the bind fail.
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(socket, SOMAXCONN), 0);
    return socket;
}

// Processor time of all threads of the process, in user and system mode together. A thread that
// waits adds nothing and one that retries without pause adds nearly all the time that passes, also
// when it is the configuration server's own.
double processSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Microseconds become a fraction of a second: 2 seconds and 500000 microseconds give 2.5.
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST_F(UnderAttack, WhenAcceptingFailsTheServersWaitQuietlyAndThenAcceptAgain) {
    // The configuration server logs on a thread of its own, which starts after the capture and ends before it.
    const LogCapture log;
    startServer();
    // A listening socket shut down fails every accept at once, as one does at the limit of open files.
    const int login = listeningSocket(server().loginPort());
    const int config = listeningSocket(server().configPort());
    // What the start of the server logged is cut off by this length, so that only lines written
    // after the shutdown are counted.
    const std::size_t logged = log.text().size();
    for (const int socket : {login, config}) {
        // The shutdown ends the listening but leaves the descriptor open in the server's hands, so
        // its number stays taken until dup2 puts a new socket there.
        ASSERT_EQ(::shutdown(socket, SHUT_RD), 0);
    }
    const double before = processSeconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // The loop runs in real time because processor time is what is measured, while m_clock stands
    // still throughout.
    while (std::chrono::steady_clock::now() < until) {
        server().pollFor(std::chrono::milliseconds(50));
    }
    const double busy = processSeconds() - before;
    const std::string text = log.text().substr(logged);
    // One thread retrying without a pause would use close to the whole 1.5 seconds; a third of
    // that leaves room for the polling itself.
    EXPECT_LT(busy, 0.5) << "the servers retry at once";
    // Two listening sockets fail, so two lines allow one for each, however often accepting is
    // tried.
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 2) << text.substr(0, 2000);

    // Once accepting works again, the clients that wait are taken after the pause.
    for (const auto& [socket, port] :
         {std::pair(login, server().loginPort()), std::pair(config, server().configPort())}) {
        const int fresh = listenOn(port);
        // dup2 closes the old socket and puts the new one under the same number, so the server
        // goes on with the descriptor it knows. The non-blocking mode comes along, since it
        // belongs to the open socket and not to the number. The other descriptor can then be
        // closed without ending the listening.
        ASSERT_EQ(::dup2(fresh, socket), socket);
        ::close(fresh);
    }
    TestClient visitor(server(), server().loginPort());
    visitor.send(visitorRequest());
    const int reader = connectTo(server().configPort());
    const std::string request = "GET /check/update.html HTTP/1.1\r\n\r\n";
    ::send(reader, request.data(), request.size(), MSG_NOSIGNAL);
    // m_clock has not moved since the accepts failed, so a pause measured by it would never end
    // without this second.
    m_clock.advance(1);
    EXPECT_EQ(visitor.receive<msg::LoginResponse>().result(), 0u);
    pollfd readable{reader, POLLIN, 0};
    // Filled with zeros, and one byte less than its size is read, so the text always ends before
    // the block does.
    char block[256] = {};
    EXPECT_TRUE(::poll(&readable, 1, 2000) > 0 && ::recv(reader, block, sizeof block - 1, 0) > 0 &&
                std::string_view(block).starts_with("HTTP/1.1 200 OK"));
    ::close(reader);
    // Destroyed while the capture still runs, so that everything the server logs up to its end is
    // in the text searched next.
    m_server.reset();
    EXPECT_NE(log.text().find("accepted again"), std::string::npos) << log.text();
}

/// A frame of the message with an empty body, which is all that the server needs to see where it belongs.
std::string headerOnly(MessageId id) {
    std::string bytes;
    FrameHeader{1, toWire(id), 0, 0}.appendTo(bytes);
    return bytes;
}

TEST_F(UnderAttack, ARequestForAnotherServerClosesTheConnectionAndNoClientFillsTheLog) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a login request after entry", encodeFrame(1, toWire(MessageId::LoginRequest), visitorRequest(), 0).bytes},
        {"a duel's answer at the platform", headerOnly(MessageId::PlayerPvpAnswer)},
    };
    for (const Case& c : cases) {
        // A new player for each case, since the case before ended with its connection closed.
        auto player = newPlayer();
        player->pending();
        player->sendBytes(c.bytes);
        EXPECT_TRUE(player->closedByServer()) << c.what;
    }

    const LogCapture log;
    auto player = newPlayer();
    player->pending();
    msg::UpdateNicknameReq rename;
    rename.set_nickname("笨蛋");
    // The thousand frames go out as one piece, so the server has them all to work through at once
    // and nothing slows the sender down.
    std::string burst;
    for (int n = 0; n < 1000; ++n) {
        burst += encodeFrame(1, toWire(MessageId::UpdateNicknameReq), rename, 0).bytes;
    }
    player->sendBytes(burst);
    int refused = 0;
    for (const auto& frame : player->pending()) {
        // Counted by message id alone, so other frames that arrive in between do not disturb the
        // sum.
        refused += frame.messageId == toWire(MessageId::UpdateNicknameResp) ? 1 : 0;
    }
    EXPECT_EQ(refused, 1000) << "every request is still answered";
    const std::string text = log.text();
    // Fewer than 150 lines for a thousand requests, so a line for each one would fail. The log may
    // be cut short but the answers, checked above, may not.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 150);
}

TEST_F(UnderAttack, NewAccountsNeedCleanNamesAndSixCharacterPasswords) {
    struct Case {
        const char* what;
        const char* accname;
        const char* password;
        std::uint32_t result;
    };
    // The order matters: the password of five characters must leave the name zhangsan free,
    // because the next row registers it and expects 0. In the second row the byte E5 announces a
    // character of three bytes and the name ends right there.
    const Case cases[] = {
        {"a name that is no UTF-8", "li\xFFhua", "secret1", 102},
        {"a name cut inside a character", "李\xE5", "secret1", 102},
        {"a password of five characters", "zhangsan", "12345", 102},
        {"a password of six characters", "zhangsan", "123456", 0},
        {"a name in Chinese", "李华", "secret1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registerAccount(c.accname, c.password).result(), c.result) << c.what;
    }
    // A visitor becoming registered is held to the same form.
    msg::LoginResponse visitor = createVisitor();
    msg::LoginRequest upgrade = visitorRequest();
    // The new name is well formed and the new password has five characters, one too few, so the
    // refusal turns on the password.
    upgrade.set_accname("zhaoliu");
    upgrade.set_password("12345");
    upgrade.set_is_tourist(false);
    upgrade.set_tourist_accname(visitor.accname());
    upgrade.set_tourist_password("908172");
    EXPECT_EQ(logIn(upgrade).result(), 102u);
}

TEST_F(UnderAttack, TheDataFolderAndItsFilesAreTheOwnersAlone) {
    const auto modeOf = [](const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        // The mask drops the bits for the kind of file and keeps the nine permission bits, so
        // folders and files compare with plain octal modes.
        return status.st_mode & 0777;
    };
    // Neither of the two folders exists yet, so the server has to make both; the mode is checked
    // on the inner one, which holds the data.
    const std::filesystem::path folder = m_data.path() / "made" / "here";
    server::ServerOptions options;
    options.configPort = 0;
    options.dataDir = folder;
    options.assetDirectories = {m_assets.path()};
    options.clock = &m_clock;
    // With auto this is an initializer_list, whose paths live as long as the variable, so both
    // loops below may use it.
    const auto files = {folder / "mirvo-server.sqlite", folder / "mirvo-server.sqlite-wal",
                        folder / "mirvo-server.sqlite-shm"};
    {
        // SQLite keeps the -wal and -shm files only while the database is open in that mode, so
        // the modes are read while this server lives. The block ends it before the second server
        // opens the same folder.
        server::LocalServer made(options);
        EXPECT_EQ(modeOf(folder), 0700u);
        for (const auto& file : files) {
            EXPECT_EQ(modeOf(file), 0600u) << file;
        }
    }
    // Files that an earlier version left open to all are closed to them, and nothing else changes.
    for (const auto& file : {folder / "mirvo-server.sqlite"}) {
        // Only the database itself is opened up: the other two files normally go when the last
        // connection closes, and permissions throws for a file that is not there.
        std::filesystem::permissions(file, std::filesystem::perms(0644));
    }
    server::LocalServer again(options);
    for (const auto& file : files) {
        EXPECT_EQ(modeOf(file), 0600u) << file;
    }
}

} // namespace
} // namespace mirvo::test
