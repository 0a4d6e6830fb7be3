// The activities: diamonds for reaching a number of shares and of friends, once for each account, and free
// stamina in three windows of each day, once a window. The server counts the shares the client reports and the
// friends it keeps, and reads the windows on its own clock in its local time.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <ctime>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kNotReached = 1;
constexpr std::uint32_t kOutsideWindow = 826;
constexpr std::uint32_t kAlreadyClaimed = 827;

enum class Counts { Shares, Friends, Window };

struct Activity {
    std::uint32_t id;
    Counts counts;
    /// The shares or friends needed, or the window's first minute of the day.
    int from;
    Reward reward;
};

/// A window runs from its first minute to the end of the minute an hour later: 12:00:00 to 13:00:59.
constexpr int kWindowMinutes = 60;

constexpr Activity kActivities[] = {
    {1, Counts::Shares, 2, {msg::DIAMOND, 0, 10}},      {2, Counts::Shares, 5, {msg::DIAMOND, 0, 20}},
    {3, Counts::Shares, 10, {msg::DIAMOND, 0, 40}},     {4, Counts::Shares, 20, {msg::DIAMOND, 0, 80}},
    {5, Counts::Friends, 10, {msg::DIAMOND, 0, 10}},    {6, Counts::Friends, 20, {msg::DIAMOND, 0, 20}},
    {7, Counts::Friends, 40, {msg::DIAMOND, 0, 40}},    {8, Counts::Friends, 80, {msg::DIAMOND, 0, 80}},
    {9, Counts::Window, 12 * 60, {msg::BRAIN, 0, 10}},  {10, Counts::Window, 18 * 60, {msg::BRAIN, 0, 10}},
    {11, Counts::Window, 21 * 60, {msg::BRAIN, 0, 10}},
};

const Activity* activityOf(std::uint32_t id) {
    for (const Activity& activity : kActivities) {
        if (activity.id == id) {
            return &activity;
        }
    }
    return nullptr;
}

int minuteOfDay(const Server& server) {
    const auto time = static_cast<std::time_t>(server.now());
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_hour * 60 + local.tm_min;
}

std::int64_t sharesOf(Server& server, std::uint32_t accid) {
    return server.database.integer("SELECT count FROM shares WHERE accid = ?", accid).value_or(0);
}

std::int64_t friendsOf(Server& server, std::uint32_t accid) {
    return server.database.integer("SELECT COUNT(*) FROM friends WHERE accid = ?", accid).value_or(0);
}

/// Why the activity cannot pay now, or 0 when it can.
std::uint32_t refusal(Server& server, std::uint32_t accid, const Activity& activity) {
    switch (activity.counts) {
    case Counts::Shares:
        return sharesOf(server, accid) >= activity.from ? 0 : kNotReached;
    case Counts::Friends:
        return friendsOf(server, accid) >= activity.from ? 0 : kNotReached;
    case Counts::Window: {
        const int minute = minuteOfDay(server);
        return minute >= activity.from && minute <= activity.from + kWindowMinutes ? 0 : kOutsideWindow;
    }
    }
    return kNotReached;
}

} // namespace

void installActivities(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS activity_claims (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            activity INTEGER NOT NULL,
            day INTEGER NOT NULL,
            PRIMARY KEY (accid, activity, day));
        CREATE TABLE IF NOT EXISTS shares (
            accid INTEGER PRIMARY KEY REFERENCES accounts (accid),
            count INTEGER NOT NULL);
    )");

    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        info.mutable_b_info()->set_share_num(static_cast<std::uint32_t>(sharesOf(server, accid)));
    });

    server.platform.on<msg::GetActivityAwardReq>(
        Access::Entered, [&server](Connection& connection, const msg::GetActivityAwardReq& request) {
            const std::uint32_t accid = connection.accid();
            msg::GetActivityAwardResp reply;
            const Activity* activity = activityOf(request.id());
            if (!activity) {
                reply.set_result(kNotReached);
                connection.send(reply);
                return;
            }
            if (const std::uint32_t refused = refusal(server, accid, *activity)) {
                reply.set_result(refused);
                connection.send(reply);
                return;
            }
            // The shares and friends pay once for ever, the windows once a day.
            const std::int64_t day = activity->counts == Counts::Window ? server.today() : 0;
            if (server.database.run("INSERT OR IGNORE INTO activity_claims (accid, activity, day) VALUES (?, ?, ?)",
                                    accid, activity->id, day) == 0) {
                reply.set_result(kAlreadyClaimed);
                connection.send(reply);
                return;
            }
            const auto changed = grant(server, accid, activity->reward);
            spdlog::info("account {} claimed activity {}", accid, activity->id);
            reply.set_result(0);
            connection.send(reply);
            pushTotals(server, connection, changed);
        });

    server.platform.on<msg::AddShareNumReq>(
        Access::Entered, [&server](Connection& connection, const msg::AddShareNumReq&) {
            server.database.run("INSERT INTO shares (accid, count) VALUES (?, 1) "
                                "ON CONFLICT (accid) DO UPDATE SET count = count + 1",
                                connection.accid());
            msg::AddShareNumResp reply;
            reply.set_result(0);
            connection.send(reply);
        });
}

} // namespace mirvo::server
