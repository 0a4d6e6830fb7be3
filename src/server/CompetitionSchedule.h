#pragma once

#include <cstdint>

namespace mirvo::server {

/// The two kinds of competition session, numbered as the client numbers them.
enum class SessionKind : std::uint32_t { RedEnvelope = 0, Ticket = 1 };

struct CompetitionSession {
    /// Seconds since 1970.
    std::int64_t start = 0;
    SessionKind kind = SessionKind::Ticket;
};

/// When competition sessions begin, in the server's local time: ticket sessions at 12:30, 18:00 and 20:00 on every
/// day but Saturday, red-envelope sessions at 20:25, 20:50, 21:20 and 21:40 on Saturdays. An operator who wants to
/// try one at any hour replaces that with a session every so many seconds; a session on a Saturday is still of
/// the red-envelope kind, since the client picks the kind by the weekday.
class CompetitionSchedule {
public:
    /// `everySeconds` 0 keeps the timetable.
    explicit CompetitionSchedule(std::int64_t everySeconds = 0) : m_every(everySeconds > 0 ? everySeconds : 0) {}

    /// The first session that begins after `seconds`.
    CompetitionSession nextAfter(std::int64_t seconds) const;
    /// The kind of a session beginning then.
    static SessionKind kindAt(std::int64_t start);
    /// When the session that begins at `start` closes and pays: a quarter of an hour later, or when the next one
    /// begins, whichever comes first.
    std::int64_t closesAt(std::int64_t start) const;

    /// How long a session's results stay open.
    static constexpr std::int64_t kOpenSeconds = 15 * 60;

private:
    std::int64_t m_every;
};

} // namespace mirvo::server
