/*
 * Checks how the command line becomes options and how a server address becomes a profile folder.
 * Good arguments fill the options; bad ones leave them empty, with exit code 2 and, for a server,
 * one line of explanation. The strict address rules matter to the folder tests at the end, because
 * the host is used there as part of a path.
 */
#include "host/desktop/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace mirvo::desktop {
namespace {

using ::testing::HasSubstr;

ParsedOptions parse(std::vector<const char*> arguments) {
    // The parser expects the program's name first, as in main(), so tests pass only the arguments
    // that follow it.
    arguments.insert(arguments.begin(), "mirvo");
    return parseOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Options, JoinsARunningServerGivenAsHostAndPort) {
    // Ports 1 and 65535 are the two ends of the accepted range; 0 and 65536 are refused in the
    // next test.
    for (const char* server : {"127.0.0.1:9011", "quiz.example.org:1", "my-box:65535"}) {
        SCOPED_TRACE(server);
        const ParsedOptions parsed = parse({"--server", server});
        ASSERT_TRUE(parsed.options) << parsed.output;
        EXPECT_EQ(parsed.options->server, server);
    }
    const ParsedOptions alone = parse({});
    ASSERT_TRUE(alone.options);
    EXPECT_EQ(alone.options->server, "");
}

TEST(Options, RefusesAServerThatIsNoHostAndPortInOneLine) {
    // The host becomes part of a folder name: nothing in it may lead out of the data folder.
    for (const char* server : {"127.0.0.1", "127.0.0.1:", ":9011", "host:0", "host:65536", "host:90x", "host:-1",
                               "../..:9011", "a/b:9011", "-host:9011", "ho st:9011", "http://host:9011"}) {
        SCOPED_TRACE(server);
        const ParsedOptions parsed = parse({"--server", server});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_THAT(parsed.output, HasSubstr("--server"));
        // The first line break is also the last character, so the message is exactly one finished
        // line.
        EXPECT_EQ(parsed.output.find('\n'), parsed.output.size() - 1) << parsed.output;
    }
}

TEST(Options, ACompetitionIntervalIsAWholeNumberOfSecondsAboveZero) {
    const ParsedOptions given = parse({"--competition-every", "600"});
    ASSERT_TRUE(given.options) << given.output;
    EXPECT_EQ(given.options->competitionEverySeconds, 600);
    // Leaving the option out gives 0, while passing 0 is refused below, so 0 can stand for "no
    // interval given".
    EXPECT_EQ(parse({}).options->competitionEverySeconds, 0) << "the timetable";
    for (const char* seconds : {"0", "-5", "ten", "1.5", "604801"}) {
        SCOPED_TRACE(seconds);
        const ParsedOptions parsed = parse({"--competition-every", seconds});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
    }
}

TEST(Options, KeepsAProfileForEachServerSoThatAccountsNeverMix) {
    const std::filesystem::path data = "/home/player/.local/share/mirvo";
    // Without a server the data folder itself is the profile; the others sit beneath it, one for
    // each host and port.
    EXPECT_EQ(profileFolder(data, ""), data);
    EXPECT_EQ(profileFolder(data, "127.0.0.1:9011"), data / "servers" / "127.0.0.1_9011");
    EXPECT_EQ(profileFolder(data, "127.0.0.1:9012"), data / "servers" / "127.0.0.1_9012");
    // The same server written another way is the same profile.
    EXPECT_EQ(profileFolder(data, "Quiz.Example.org:09011"), data / "servers" / "quiz.example.org_9011");
}

} // namespace
} // namespace mirvo::desktop
