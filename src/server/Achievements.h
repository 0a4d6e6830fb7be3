#pragma once

#include <cstdint>

namespace mirvo::server {

struct Server;

/// The achievement counter of entries into the national competition's ranking, which the server counts itself;
/// the client reports every other counter.
inline constexpr int kCompetitionRankedSlot = 7;

/// Adds to one of the sixteen achievement counters (1 to 16), inside the running transaction.
void addToAchievementCounter(Server& server, std::uint32_t accid, int slot, std::uint32_t amount);

} // namespace mirvo::server
