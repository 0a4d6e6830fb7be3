#include "drive/Driver.h"
#include "server/LocalServer.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

/// Runs the game without a display and answers one command a line with one line of JSON.
int drive(int argc, char** argv) {
    CLI::App app("Plays Mirvo from commands on standard input, one a line, and answers each with one line of JSON.\n"
                 "Commands: step SECONDS, tap X Y, drag X1 Y1 X2 Y2, type TEXT, shake, dump, shot FILE, stats.",
                 "mirvo-drive");
    app.set_version_flag("--version", MIRVO_VERSION);
    mirvo::drive::Driver::Options options;
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "The profile to play with (default: a fresh one, removed at the end)")
        ->type_name("DIR");
    app.add_option("--server", options.server, "Play on these servers, in real time")->type_name("HOST:PORT");
    app.add_option("--seed", options.seed, "Starts the game's random numbers here")->type_name("N");
    app.add_option("--competition-every", options.competitionEverySeconds,
                   "Hold a competition session every so many seconds on the game's own servers")
        ->check(CLI::Range(std::int64_t{1}, mirvo::server::kLongestCompetitionInterval).description(""))
        ->type_name("SECONDS");
    CLI11_PARSE(app, argc, argv);
    options.dataDir = dataDir;
    // Standard output carries the answers alone. Whatever else writes to it, such as the log of the in-game
    // servers, goes to standard error instead.
    FILE* answers = fdopen(dup(STDOUT_FILENO), "w");
    if (!answers || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("mirvo-drive");
        return 1;
    }

    mirvo::drive::Driver driver(options);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string answer = driver.command(line);
        std::fprintf(answers, "%s\n", answer.c_str());
        std::fflush(answers);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return drive(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mirvo-drive: %s\n", error.what());
        return 1;
    }
}
