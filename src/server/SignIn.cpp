// The daily sign-in: the first entry of each day counts one more day of the 28-day cycle and gives that
// day's reward. The client only shows what the server counted.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

namespace mirvo::server {
namespace {

constexpr std::int64_t kCycleDays = 28;

/// The sign-in table's kinds, as rewards. The four mentor cards stand in the table in the order of the
/// shop's pictures, not of their item ids.
Reward rewardOf(const SignInReward& day) {
    switch (day.kind) {
    case 1:
        return {msg::GOLD, 0, day.amount};
    case 2:
        return {msg::BRAIN, 0, day.amount};
    case 3:
        return {msg::DIAMOND, 0, day.amount};
    case 4:
        return {msg::TICKET, 0, day.amount};
    case 5:
        return {msg::TEACHER_SKILL_PLUS, 10007, day.amount};
    case 6:
        return {msg::TEACHER_SKILL_ATTACK, 10010, day.amount};
    case 7:
        return {msg::TEACHER_SKILL_PLUS, 10008, day.amount};
    case 8:
        return {msg::TEACHER_SKILL_ATTACK, 10009, day.amount};
    case 9:
        return {msg::VIP, 0, day.amount};
    default:
        return {msg::GOLD, 0, 0};
    }
}

} // namespace

void installSignIn(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS sign_ins (
            accid INTEGER PRIMARY KEY REFERENCES accounts (accid),
            sign_times INTEGER NOT NULL,
            last_day INTEGER NOT NULL);
    )");

    server.onEntering.push_back([&server](Entering& entering) {
        const std::int64_t today = server.today();
        std::int64_t times = 0;
        {
            auto row =
                server.database.query("SELECT sign_times, last_day FROM sign_ins WHERE accid = ?", entering.accid);
            if (row.next()) {
                if (row.integer(1) == today) {
                    return;
                }
                times = row.integer(0);
            }
        }
        const std::int64_t signTimes = times % kCycleDays + 1;
        server.database.run("INSERT INTO sign_ins (accid, sign_times, last_day) VALUES (?, ?, ?) "
                            "ON CONFLICT (accid) DO UPDATE SET sign_times = excluded.sign_times, "
                            "last_day = excluded.last_day",
                            entering.accid, signTimes, today);
        std::vector<Currency> changed;
        if (server.data.hasSignInRewards) {
            const Reward reward = rewardOf(server.data.signInRewards[static_cast<std::size_t>(signTimes - 1)]);
            if (reward.amount > 0) {
                changed = grant(server, entering.accid, reward);
            }
        }
        spdlog::info("account {} signed in for day {} of the cycle", entering.accid, signTimes);
        entering.afterSnapshot.push_back([&server, connection = entering.connection, signTimes, changed] {
            msg::TaskSignNotify notify;
            notify.set_sign_times(static_cast<std::uint32_t>(signTimes));
            connection->send(notify);
            pushTotals(server, *connection, changed);
        });
    });
}

} // namespace mirvo::server
