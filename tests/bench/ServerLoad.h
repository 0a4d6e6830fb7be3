#pragma once

#include <cstdint>

namespace mirvo::bench {

struct ServerLoadOptions {
    int clients = 500;
    /// Requests that each client sends, one every `intervalMilliseconds`, the clients spread over the interval.
    int requestsEach = 40;
    int intervalMilliseconds = 100;
};

struct ServerLoadResult {
    int clients = 0;
    long sent = 0;
    long lost = 0;        ///< requests that had no answer when the load ended
    double serverP99 = 0; ///< milliseconds from a request to its answer, 99th percentile
    double echoP99 = 0;   ///< the same of a bare echo server under the same load
};

/// Logs `clients` players in to a mirvo-server on loopback, then has each ask for the national ranking at a steady
/// rate, and measures the replies; then the same clients and load against a bare echo server that sends every
/// byte straight back.
ServerLoadResult measureServerLoad(const ServerLoadOptions& options);

} // namespace mirvo::bench
