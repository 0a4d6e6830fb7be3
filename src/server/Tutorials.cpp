// Which tutorials a player has finished. The client runs the growth-road tutorial and the guided first duel
// while the snapshot shows them open, and records each when it ends.

#include "server/Duels.h"
#include "server/Features.h"
#include "server/Server.h"

#include <array>

namespace mirvo::server {
namespace {

/// The tutorials, by their place in the snapshot's list: the main one, the growth road, the duel, the tasks.
constexpr int kTutorials = 4;
constexpr int kGrowthRoad = 1;
constexpr int kDuel = 2;

/// Tutorials that the game can play yet. One it cannot play is reported finished, or a new player would wait
/// for it forever.
constexpr std::array<bool, kTutorials> kPlayable = {false, true, true, false};

} // namespace

void installTutorials(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS tutorials_done (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            guide_type INTEGER NOT NULL,
            done_at INTEGER NOT NULL,
            PRIMARY KEY (accid, guide_type));
    )");

    server.platform.on<msg::RecordGuideReq>(Access::Entered, [&server](Connection& connection,
                                                                       const msg::RecordGuideReq& request) {
        const bool first =
            server.database.run("INSERT OR IGNORE INTO tutorials_done (accid, guide_type, done_at) VALUES (?, ?, ?)",
                                connection.accid(), static_cast<int>(request.guide_type()), server.now()) > 0;
        // The guided duel's result screen has shown its wisdom; it counts once.
        if (first && request.guide_type() == msg::GT_PVP) {
            creditGuidedDuel(server, connection.accid());
        }
        msg::RecordGuideResp response;
        response.set_result(0);
        connection.send(response);
    });

    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        std::array<std::uint32_t, kTutorials> done{};
        for (int i = 0; i < kTutorials; ++i) {
            done[i] = kPlayable[i] ? 0 : 1;
        }
        auto row = server.database.query("SELECT guide_type FROM tutorials_done WHERE accid = ?", accid);
        while (row.next()) {
            // The list is counted from 0, the tutorial kinds from 1.
            const auto index = row.integer(0) - 1;
            if (index >= 0 && index < kTutorials) {
                done[static_cast<std::size_t>(index)] = 1;
            }
        }
        // The growth road's tutorial follows the first duel. A player who finished it while the duel could not be
        // played yet is no new player, and is not led through the story and the duel now.
        if (done[kGrowthRoad] == 1) {
            done[kDuel] = 1;
        }
        auto& list = *info.mutable_b_info()->mutable_guide_schedule();
        list.Clear();
        for (const std::uint32_t entry : done) {
            list.Add(entry);
        }
    });
}

} // namespace mirvo::server
