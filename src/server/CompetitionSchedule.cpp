#include "server/CompetitionSchedule.h"

#include <algorithm>
#include <ctime>
#include <span>

namespace mirvo::server {
namespace {

constexpr int kSaturday = 6;

struct ClockTime {
    int hour;
    int minute;
};

constexpr ClockTime kTicketTimes[] = {{12, 30}, {18, 0}, {20, 0}};
constexpr ClockTime kRedEnvelopeTimes[] = {{20, 25}, {20, 50}, {21, 20}, {21, 40}};

std::tm localDay(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

/// The moment of a clock time on a local day, asking the calendar to decide whether summer time applies.
std::int64_t at(std::tm day, ClockTime time) {
    day.tm_hour = time.hour;
    day.tm_min = time.minute;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&day));
}

} // namespace

SessionKind CompetitionSchedule::kindAt(std::int64_t start) {
    return localDay(start).tm_wday == kSaturday ? SessionKind::RedEnvelope : SessionKind::Ticket;
}

CompetitionSession CompetitionSchedule::nextAfter(std::int64_t seconds) const {
    if (m_every > 0) {
        const std::int64_t start = (seconds / m_every + 1) * m_every;
        return {start, kindAt(start)};
    }
    // Every day holds sessions, so the next one lies within two days; a day more covers a calendar's jumps.
    std::tm day = localDay(seconds);
    for (int offset = 0; offset < 3; ++offset) {
        const bool saturday = day.tm_wday == kSaturday;
        const std::span<const ClockTime> times =
            saturday ? std::span<const ClockTime>(kRedEnvelopeTimes) : std::span<const ClockTime>(kTicketTimes);
        for (const ClockTime& time : times) {
            if (const std::int64_t start = at(day, time); start > seconds) {
                return {start, saturday ? SessionKind::RedEnvelope : SessionKind::Ticket};
            }
        }
        // Noon of the next day, normalised by the calendar, so that summer time never skips a day.
        day.tm_mday += 1;
        day.tm_hour = 12;
        day.tm_isdst = -1;
        std::mktime(&day);
    }
    return {seconds + 24 * 3600, SessionKind::Ticket};
}

std::int64_t CompetitionSchedule::closesAt(std::int64_t start) const {
    return std::min(start + kOpenSeconds, nextAfter(start).start);
}

} // namespace mirvo::server
