// Stamina comes back by itself, one point every ten minutes up to the cap. The count is brought up to
// date whenever it is read, and an entered client is told of each point as it comes.

#include "server/Stamina.h"

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <algorithm>

namespace mirvo::server {

// Settles all the time since the stored moment in one step; an account without a player row gives
// false.
bool restoreStamina(Server& server, std::uint32_t accid) {
    std::int64_t brain = 0;
    std::int64_t cap = 0;
    std::int64_t restoredAt = 0;
    {
        // The block destroys the row before the UPDATE below runs.
        auto row =
            server.database.query("SELECT brain, max_brain, brain_restored_at FROM players WHERE accid = ?", accid);
        if (!row.next()) {
            return false;
        }
        brain = row.integer(0);
        cap = row.integer(1);
        restoredAt = row.integer(2);
    }
    const std::int64_t now = server.now();
    std::int64_t newBrain = brain;
    std::int64_t newRestoredAt = restoredAt;
    if (brain >= cap) {
        // Full: the next point's ten minutes start when the stamina is next spent.
        newRestoredAt = now;
    } else if (now > restoredAt) {
        // Whole points only: 1500 seconds give 2 points and move the stored time on by 1200, so
        // the other 300 count toward the next point.
        const std::int64_t points = (now - restoredAt) / kStaminaSeconds;
        newBrain = std::min(cap, brain + points);
        newRestoredAt = newBrain >= cap ? now : restoredAt + points * kStaminaSeconds;
    }
    if (newBrain != brain || newRestoredAt != restoredAt) {
        server.database.run("UPDATE players SET brain = ?, brain_restored_at = ? WHERE accid = ?", newBrain,
                            newRestoredAt, accid);
    }
    // A moved time alone gives false, so the timer below pushes totals only for a new count.
    return newBrain != brain;
}

void watchStamina(Server& server, const std::shared_ptr<Connection>& connection) {
    const std::uint32_t accid = connection->accid();
    // No value comes back at the cap or without a player row, and then no timer is needed.
    const auto restoredAt =
        server.database.integer("SELECT brain_restored_at FROM players WHERE accid = ? AND brain < max_brain", accid);
    if (!restoredAt) {
        connection->dropEntryTimer("stamina");
        return;
    }
    // The column holds seconds, the timers take milliseconds: 1000 stored is due at 1600000.
    const std::int64_t due = (*restoredAt + kStaminaSeconds) * 1000;
    connection->keepEntryTimer("stamina",
                               Timer(server.timers, server.timers.at(due, [&server, weak = std::weak_ptr(connection)] {
                                   const auto connection = weak.lock();
                                   if (!connection || connection->stage() != Stage::Entered) {
                                       return;
                                   }
                                   server.transact(connection.get(), [&] {
                                       if (restoreStamina(server, connection->accid())) {
                                           pushTotals(server, *connection, {Currency::Stamina});
                                       }
                                       // A timer fires once, so the next is set from the time just
                                       // stored; at the cap this call drops it instead.
                                       watchStamina(server, connection);
                                   });
                               })));
}

void installStamina(Server& server) {
    server.onEntering.push_back([&server](Entering& entering) {
        // Restoring comes first: it leaves less than ten minutes on the stored time, so the timer
        // set after the snapshot falls due ahead of now.
        restoreStamina(server, entering.accid);
        entering.afterSnapshot.push_back(
            [&server, connection = entering.connection] { watchStamina(server, connection); });
    });
}

} // namespace mirvo::server
