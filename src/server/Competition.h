#pragma once

// What the competition's parts share: the timetable, the sessions that players signed up for, and the closing of
// a session, which pays its prizes once.

#include "server/CompetitionSchedule.h"
#include "server/Timers.h"

#include <cstdint>
#include <optional>

namespace mirvo::server {

struct Server;

/// The competition of one server. Handlers hold it shared, so that its closing timer goes with them.
struct Competition {
    Competition(Server& server_, std::int64_t everySeconds) : server(server_), schedule(everySeconds) {}

    Server& server;
    CompetitionSchedule schedule;
    /// Fires when the next session that is still open must close.
    Timer closing;
};

/// A session that someone signed up for, as it is kept.
struct HeldSession {
    std::int64_t start = 0;
    SessionKind kind = SessionKind::Ticket;
    /// Index into the game data's puzzles.
    std::size_t puzzle = 0;
    std::int64_t closesAt = 0;
    bool closed = false;
};

std::optional<HeldSession> findSession(Server& server, std::int64_t start);

/// Closes and pays every session whose time has come and that is not closed yet, then sets the timer for the
/// next; runs in its own transaction.
void closeDueSessions(Competition& competition);
/// Sets the timer for the earliest session still open.
void planClosing(Competition& competition);

/// Adds the last session's list to the rank lists and sets the timer for the sessions still to close.
void installCompetitionRanking(Competition& competition);

} // namespace mirvo::server
