/*
 * Stands for a client's request count with one moment in time that each allowed request moves on,
 * and raises the default spdlog logger's level for a QuietLog's life once that moment lies too far
 * ahead.
 */
#include "server/LogAllowance.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {

bool LogAllowance::take(std::int64_t nowMilliseconds) {
    const std::int64_t from = std::max(m_usedUntil, nowMilliseconds);
    // After 100 requests at one instant t, m_usedUntil is t + 100000, so another comes to 101000
    // and is refused; at t + 1000 it fits again. A refusal leaves m_usedUntil alone.
    if (from + kMillisecondsPerRequest - nowMilliseconds > kRequestsInARow * kMillisecondsPerRequest) {
        m_exhausted = true;
        return false;
    }
    m_usedUntil = from + kMillisecondsPerRequest;
    m_exhausted = false;
    return true;
}

QuietLog::QuietLog(LogAllowance& allowance, std::uint64_t connection, std::int64_t nowMilliseconds) {
    // Read before `take`, which overwrites it.
    const bool wasExhausted = allowance.exhausted();
    if (allowance.take(nowMilliseconds)) {
        return;
    }
    if (!wasExhausted) {
        spdlog::warn("connection {} sends faster than its requests are logged; only their errors are for a while",
                     connection);
    }
    m_level = spdlog::default_logger()->level();
    m_quiet = m_level < spdlog::level::err;
    if (m_quiet) {
        spdlog::default_logger()->set_level(spdlog::level::err);
    }
}

QuietLog::~QuietLog() {
    if (m_quiet) {
        spdlog::default_logger()->set_level(m_level);
    }
}

} // namespace mirvo::server
