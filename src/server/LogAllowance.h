#pragma once

#include <spdlog/common.h>

#include <cstdint>

namespace mirvo::server {

/// Keeps what one client can make the server log to a rate: its requests are logged as usual up to an allowance
/// that refills with time, and beyond it only their errors are, until the allowance has refilled. A request logs
/// a line or two at most, so no client can fill the log however fast it sends.
class LogAllowance {
public:
    /// Requests in a row whose lines are kept, and how often one more is allowed.
    static constexpr int kRequestsInARow = 100;
    static constexpr std::int64_t kMillisecondsPerRequest = 1000;

    /// Takes one request's worth; false once the allowance is used up.
    bool take(std::int64_t nowMilliseconds);
    /// Whether the last request found the allowance used up, for the one line that says so.
    bool exhausted() const { return m_exhausted; }

private:
    /// When the requests taken so far have all been allowed for again.
    std::int64_t m_usedUntil = 0;
    bool m_exhausted = false;
};

/// While it lives, the server's log takes errors alone: around a request of a client past its allowance.
class QuietLog {
public:
    /// `connection` names the client in the one line that tells that its lines are held back.
    QuietLog(LogAllowance& allowance, std::uint64_t connection, std::int64_t nowMilliseconds);
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool m_quiet = false;
    spdlog::level::level_enum m_level = spdlog::level::info;
};

} // namespace mirvo::server
