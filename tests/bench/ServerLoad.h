#pragma once

#include <cstdint>

namespace mirvo::bench {

struct ServerLoadOptions {
    int clients = 500; ///< an even number: they duel in pairs
    /// Each client answers a question at most once every `intervalMilliseconds`, the clients spread over it.
    int intervalMilliseconds = 100;
};

struct ServerLoadResult {
    int clients = 0;
    long sent = 0;
    long lost = 0;        ///< answers that had not reached the opponent when the load ended
    double serverP99 = 0; ///< milliseconds from an answer to its score at the opponent, 99th percentile
    double echoP99 = 0;   ///< milliseconds from a frame to its echo from a bare echo server under the same load
};

/// Logs `clients` players in to a mirvo-server on loopback, pairs them in quick matches of one topic and has each
/// pair duel on the battle server, every answer as soon as the open question allows and its interval has come
/// round; each answer's score is timed on its way to the opponent. Then the same clients send the same answers at
/// the same pace to a bare echo server that sends every byte straight back.
ServerLoadResult measureServerLoad(const ServerLoadOptions& options);

} // namespace mirvo::bench
