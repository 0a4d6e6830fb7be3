// The achievement counters and the title a player wears. The client reports what each event adds to a counter;
// the login snapshot gives the sixteen counters back in the order the client keeps them. A title is worn only
// once the server's counters have reached it.

#include "server/Achievements.h"

#include "server/Features.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <array>
#include <limits>

namespace mirvo::server {
namespace {

constexpr int kCounters = 16;
constexpr std::uint32_t kRefused = 1;

// The counter types that the reports name, and the slots they move.
constexpr std::uint32_t kLoseStreak = 4;
constexpr std::uint32_t kWinStreak = 5;
constexpr std::uint32_t kCompetitionRanked = 7;
constexpr std::uint32_t kFilmGeography = 10;
constexpr std::uint32_t kPoetryHistory = 11;
constexpr std::uint32_t kLastType = 14;
/// Types 12 to 14 keep their counters after the four slots of the two-topic types.
constexpr int kEventSlotShift = 2;

/// The slot a report moves, or 0 for a report that names none.
int slotOf(std::uint32_t type, std::uint32_t subtype) {
    if (type == kFilmGeography || type == kPoetryHistory) {
        if (subtype > 1) {
            return 0;
        }
        return static_cast<int>(type == kFilmGeography ? 10 : 12) + static_cast<int>(subtype);
    }
    if (type == 0 || type > kLastType || subtype != 0) {
        return 0;
    }
    return type < kFilmGeography ? static_cast<int>(type) : static_cast<int>(type) + kEventSlotShift;
}

/// The achievements as the game's catalogue has them: the slot each watches and its target. The two-topic ones
/// (37 and 38) watch two slots, each up to its share of the target.
struct Goal {
    int slot;
    int target;
};
constexpr int kTopicShare = 1000;
constexpr Goal kGoals[] = {
    {1, 10},  {1, 50},  {1, 100},  {1, 500},   {1, 1000},  {2, 10}, {2, 100}, {2, 500}, {2, 1000}, {2, 2000}, {3, 10},
    {3, 100}, {3, 500}, {3, 1000}, {3, 2000},  {4, 5},     {4, 10}, {4, 20},  {5, 5},   {5, 10},   {5, 20},   {6, 10},
    {6, 20},  {6, 50},  {6, 100},  {6, 200},   {7, 1},     {7, 10}, {8, 10},  {8, 50},  {8, 100},  {9, 20},   {9, 100},
    {9, 200}, {9, 500}, {9, 1000}, {10, 2000}, {12, 2000}, {14, 1}, {15, 1},  {16, 1},
};
constexpr int kAchievements = static_cast<int>(std::size(kGoals));

std::array<std::int64_t, kCounters + 1> countersOf(Server& server, std::uint32_t accid) {
    std::array<std::int64_t, kCounters + 1> counters{};
    auto row = server.database.query("SELECT slot, value FROM achievement_counters WHERE accid = ?", accid);
    while (row.next()) {
        const auto slot = row.integer(0);
        if (slot >= 1 && slot <= kCounters) {
            counters[static_cast<std::size_t>(slot)] = row.integer(1);
        }
    }
    return counters;
}

bool isReached(int id, const std::array<std::int64_t, kCounters + 1>& counters) {
    if (id < 1 || id > kAchievements) {
        return false;
    }
    const Goal& goal = kGoals[id - 1];
    const auto slot = static_cast<std::size_t>(goal.slot);
    if (goal.slot == 10 || goal.slot == 12) {
        return counters[slot] >= kTopicShare && counters[slot + 1] >= kTopicShare;
    }
    return counters[slot] >= goal.target;
}

void setCounter(Server& server, std::uint32_t accid, int slot, std::int64_t value) {
    server.database.run("INSERT INTO achievement_counters (accid, slot, value) VALUES (?, ?, ?) "
                        "ON CONFLICT (accid, slot) DO UPDATE SET value = excluded.value",
                        accid, slot, value);
}

} // namespace

void addToAchievementCounter(Server& server, std::uint32_t accid, int slot, std::uint32_t amount) {
    if (slot < 1 || slot > kCounters) {
        return;
    }
    const std::int64_t value = countersOf(server, accid)[static_cast<std::size_t>(slot)] + amount;
    setCounter(server, accid, slot, std::min<std::int64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

void installAchievements(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS achievement_counters (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            slot INTEGER NOT NULL,
            value INTEGER NOT NULL,
            PRIMARY KEY (accid, slot));
    )");
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        const auto counters = countersOf(server, accid);
        auto& list = *info.mutable_b_info()->mutable_achievement();
        list.Clear();
        for (int slot = 1; slot <= kCounters; ++slot) {
            list.Add(static_cast<std::uint32_t>(counters[static_cast<std::size_t>(slot)]));
        }
    });

    server.platform.on<msg::SetAchievementReq>(
        Access::Entered, [&server](Connection& connection, const msg::SetAchievementReq& request) {
            msg::SetAchievementResp reply;
            const int slot = slotOf(request.type(), request.subtype());
            // The competition's ranking is counted here, where the ranking is made.
            if (slot == 0 || request.type() == kCompetitionRanked) {
                reply.set_result(kRefused);
                connection.send(reply);
                return;
            }
            const std::uint32_t accid = connection.accid();
            addToAchievementCounter(server, accid, slot, request.value());
            // A win ends a losing streak and a loss a winning one; the client reports only the streak that grows.
            if (request.type() == kWinStreak) {
                setCounter(server, accid, static_cast<int>(kLoseStreak), 0);
            } else if (request.type() == kLoseStreak) {
                setCounter(server, accid, static_cast<int>(kWinStreak), 0);
            }
            reply.set_result(0);
            connection.send(reply);
        });

    server.platform.on<msg::SetShowAchievementReq>(
        Access::Entered, [&server](Connection& connection, const msg::SetShowAchievementReq& request) {
            msg::SetShowAchievementResp reply;
            const std::uint32_t accid = connection.accid();
            const int id = static_cast<int>(std::min<std::uint32_t>(request.id(), kAchievements + 1));
            if (!isReached(id, countersOf(server, accid))) {
                spdlog::info("account {} may not wear title {} yet", accid, request.id());
                reply.set_result(kRefused);
                connection.send(reply);
                return;
            }
            server.database.run("UPDATE players SET title = ? WHERE accid = ?", id, accid);
            reply.set_result(0);
            connection.send(reply);
        });
}

} // namespace mirvo::server
