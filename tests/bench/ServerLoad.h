#pragma once

#include <cstdint>
#include <utility>

namespace mirvo::bench {

struct ServerLoadOptions {
    int clients = 500; ///< an even number: they duel in pairs
    /// Each client answers a question at most once every `intervalMilliseconds`, the clients spread over it.
    int intervalMilliseconds = 100;
};

struct ServerLoadResult {
    int clients = 0;
    long sent = 0;
    long lost = 0;              ///< answers that had not reached the opponent when the load ended
    double serverP99 = 0;       ///< milliseconds from an answer to its score at the opponent, 99th percentile
    double echoP99 = 0;         ///< milliseconds from a frame to its echo from a bare echo server under the same load
    double lastAnswerP99 = 0;   ///< as `serverP99`, of the duels' last answers alone, which end the duels
    double loginsPerSecond = 0; ///< new visitors logged in a second, all of them asking at once
    double kilobytesPerClient = 0; ///< the server's resident memory for each client entered and duelling
};

/// Logs `clients` players in to `mirvo-server`, run as a process of its own on loopback, pairs them in quick
/// matches of one topic and has each pair duel on the battle server, every answer as soon as the open question
/// allows and its interval has come round; each answer's score is timed on its way to the opponent. Then the
/// same clients send the same answers at the same pace to a bare echo server that sends every byte straight back.
ServerLoadResult measureServerLoad(const ServerLoadOptions& options);

/// Milliseconds that one password hash of the server's kind takes on this thread, the fastest of a few.
double passwordHashMilliseconds();
/// Password hashes of the server's kind that `threads` threads of this program make in a second, all at once:
/// what the machine's cores allow just now.
double parallelHashesPerSecond(unsigned threads);

struct RankingResult {
    double median = 0; ///< milliseconds from a request of the national list to its reply
    double p99 = 0;
};

/// Times the national list asked for by a player at its bottom, on two servers whose databases hold `few` and
/// `many` named players besides, asked of each in turn.
std::pair<RankingResult, RankingResult> compareRankingReplies(int few, int many);

} // namespace mirvo::bench
