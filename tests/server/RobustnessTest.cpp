/*
 * Checks that malformed frames, a client that stops reading and a failed start each do no more
 * harm than they must. The first two tests use the fixture's server: raw bytes go out through a
 * TestClient, the server must close that connection, and a later request or login shows that the
 * rest still works. The last test runs the built server program as a process of its own and
 * compares its exit status and error output.
 */
#include "BuildPaths.h"
#include "server/ServerTestKit.h"

#include <cstdio>
#include <sys/wait.h>

namespace mirvo::test {
namespace {

using Robustness = ServerTest;

// Makes the header alone, so bodyLength is only a claim: the caller appends a matching body or
// none. The case of 50,000,000 bytes sends no body at all, and the server has to refuse it on the
// announced length.
std::string header(std::uint32_t messageId, std::uint32_t bodyLength) {
    std::string bytes;
    FrameHeader{1, messageId, bodyLength, 0}.appendTo(bytes);
    return bytes;
}

TEST_F(Robustness, AFaultyClientLosesOnlyItsOwnConnection) {
    msg::LoginResponse visitor;
    auto bystander = newPlayer(&visitor);
    bystander->pending();

    struct Case {
        const char* what;
        std::uint16_t port;
        std::string bytes;
    };
    const Case cases[] = {
        {"a body that does not parse", server().platformPort(), header(0x0301, 3) + "\xFF\xFF\xFF"},
        {"an entry without its required account", server().platformPort(), header(0x0301, 0)},
        {"a frame longer than any request", server().platformPort(), header(0x0602, 50'000'000)},
        {"a request before entry", server().platformPort(), header(0x0325, 0)},
        {"an id that no client sends", server().platformPort(), header(0x0302, 0)},
        {"an id that does not exist", server().platformPort(), header(0x7777, 0)},
        {"a platform request at the login server", server().loginPort(), header(0x0325, 0)},
        {"anything at the battle server before entry", server().battlePort(), header(0x0301, 2) + "\x08\x01"},
    };
    for (const Case& c : cases) {
        TestClient faulty(server(), c.port);
        faulty.sendBytes(c.bytes);
        EXPECT_TRUE(faulty.closedByServer()) << c.what;
    }

    bystander->send(msg::FDOpenTimeReq());
    EXPECT_TRUE(bystander->receive<msg::FDOpenTimeResp>().has_server_time());
}

TEST_F(Robustness, AClientThatNeverReadsIsLetGo) {
    // The 16 KiB limit on queued bytes, with a client buffer of 4096 bytes below, leaves the
    // unread answers little room before the server must act.
    startServer(16 * 1024);
    msg::LoginResponse visitor = createVisitor();
    TestClient lagging(server(), static_cast<std::uint16_t>(visitor.plat_port()), 4096);
    msg::EnterServer entry;
    entry.set_accid(visitor.accid());
    entry.set_session_id(visitor.session_id());
    entry.set_nickname("小明");
    lagging.send(entry);

    const std::string request = header(0x0325, 0);
    std::string burst;
    for (int i = 0; i < 1000; ++i) {
        burst += request;
    }
    // Each round asks for a thousand answers and reads none of them.
    bool refused = false;
    // At most 200 rounds, or 200,000 requests, so the test ends even if the server keeps the
    // connection; a failed send ends it sooner.
    for (int round = 0; round < 200 && !refused; ++round) {
        refused = !lagging.sendBytes(burst);
        server().settle();
    }
    EXPECT_TRUE(lagging.closedByServer());

    auto other = enter(logInAs(visitor.accname(), "908172"));
    EXPECT_EQ(snapshot.result(), 0u) << "the account is free again";
}

/// Runs mirvo-server and gives its exit status and what it wrote to standard error.
std::pair<int, std::string> runServerProgram(const std::string& arguments) {
    // The order of the redirections matters: standard error goes to the pipe first, then standard
    // output is dropped. The other way round both would be dropped.
    const std::string command = mirvo::test::binDir() + "/mirvo-server " + arguments + " 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char block[512];
    while (std::fgets(block, sizeof block, pipe)) {
        output += block;
    }
    const int status = ::pclose(pipe);
    // A program ended by a signal has no exit status and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(Robustness, TheProgramStopsWithOneLineWhenItCannotStart) {
    const auto [takenStatus, taken] = runServerProgram("--port " + std::to_string(server().configPort()) +
                                                       " --data-dir " + (m_assets.path() / "other").string());
    EXPECT_NE(takenStatus, 0);
    EXPECT_EQ(taken, "mirvo-server: cannot listen on 127.0.0.1:" + std::to_string(server().configPort()) +
                         ": Address already in use\n");

    // The file has the database's name but no SQLite header, and port 0 keeps a taken port from
    // failing first.
    const auto broken = m_assets.write("broken/mirvo-server.sqlite", std::string(4096, 'x'));
    const auto [brokenStatus, unreadable] = runServerProgram("--port 0 --data-dir " + broken.parent_path().string());
    EXPECT_NE(brokenStatus, 0);
    EXPECT_EQ(unreadable, "mirvo-server: cannot open the database " + broken.string() + ": file is not a database\n");
}

} // namespace
} // namespace mirvo::test
