// The achievement counters of the login snapshot: sixteen of them, in the order the client keeps them.

#include "server/Features.h"
#include "server/Server.h"

#include <array>

namespace mirvo::server {
namespace {

constexpr int kCounters = 16;

} // namespace

void installAchievements(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS achievement_counters (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            slot INTEGER NOT NULL,
            value INTEGER NOT NULL,
            PRIMARY KEY (accid, slot));
    )");
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        std::array<std::uint32_t, kCounters> counters{};
        auto row = server.database.query("SELECT slot, value FROM achievement_counters WHERE accid = ?", accid);
        while (row.next()) {
            const auto slot = row.integer(0);
            if (slot >= 0 && slot < kCounters) {
                counters[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(row.integer(1));
            }
        }
        auto& list = *info.mutable_b_info()->mutable_achievement();
        list.Clear();
        for (const std::uint32_t counter : counters) {
            list.Add(counter);
        }
    });
}

} // namespace mirvo::server
