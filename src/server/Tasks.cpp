// The daily, weekly and monthly tasks of the game's task table. The client counts its statistics and reports
// each event for the task that counts it; a count belongs to the day, week or month it was made in, so every
// list starts afresh when its period turns. A claim pays the table's reward once, and only for a finished task.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <ctime>
#include <limits>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kRefused = 1;
constexpr std::uint32_t kAlreadyClaimed = 827;

// The lists, as a task's `task_type` names them; the first is the daily one.
constexpr int kWeekly = 2;
constexpr int kMonthly = 3;

// The statistics that are no plain sums: a win streak that a lost duel ends, and the distinct duel topics.
constexpr int kWinStreak = 6;
constexpr int kDistinctTopics = 7;

/// The period a count of the list belongs to: the day, the Monday of the week, or the month, on the server's
/// local calendar, where the client sees a new day begin.
std::int64_t periodOf(const Server& server, int list) {
    auto time = static_cast<std::time_t>(server.now());
    std::tm local{};
    localtime_r(&time, &local);
    if (list == kMonthly) {
        return (local.tm_year + 1900) * 100LL + (local.tm_mon + 1);
    }
    if (list == kWeekly) {
        // Back to Monday: tm_wday counts from Sunday.
        const int sinceMonday = (local.tm_wday + 6) % 7;
        local.tm_mday -= sinceMonday;
        local.tm_hour = 12;
        time = std::mktime(&local);
        localtime_r(&time, &local);
    }
    return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday;
}

struct TaskState {
    std::int64_t count = 0;
    bool awarded = false;
};

TaskState stateOf(Server& server, std::uint32_t accid, const TaskDefinition& task) {
    auto row =
        server.database.query("SELECT count, awarded FROM task_progress WHERE accid = ? AND task_id = ? AND period = ?",
                              accid, task.taskId, periodOf(server, task.list));
    if (!row.next()) {
        return {};
    }
    return {row.integer(0), row.integer(1) != 0};
}

void store(Server& server, std::uint32_t accid, const TaskDefinition& task, const TaskState& state) {
    server.database.run("INSERT INTO task_progress (accid, task_id, period, count, awarded) VALUES (?, ?, ?, ?, ?) "
                        "ON CONFLICT (accid, task_id) DO UPDATE SET period = excluded.period, "
                        "count = excluded.count, awarded = excluded.awarded",
                        accid, task.taskId, periodOf(server, task.list), state.count, state.awarded ? 1 : 0);
}

void describe(Server& server, std::uint32_t accid, const TaskDefinition& task, msg::TaskData& data) {
    const TaskState state = stateOf(server, accid, task);
    data.set_task_id(task.taskId);
    data.set_task_type(static_cast<std::uint32_t>(task.list));
    data.set_type(static_cast<std::uint32_t>(task.statistic));
    data.set_awarded(state.awarded ? 1 : 0);
    data.set_cond_need(task.target);
    data.set_cond_curt(static_cast<std::uint32_t>(state.count));
    if (task.statistic == kDistinctTopics) {
        auto row = server.database.query(
            "SELECT topic FROM task_topics WHERE accid = ? AND task_id = ? AND period = ? ORDER BY topic", accid,
            task.taskId, periodOf(server, task.list));
        while (row.next()) {
            data.add_topic_list(static_cast<std::uint32_t>(row.integer(0)));
        }
    }
}

template <class List>
void describeAll(Server& server, std::uint32_t accid, List& list) {
    for (const TaskDefinition& task : server.data.economy.tasks) {
        describe(server, accid, task, *list.Add());
    }
}

/// The event's new count. Topics are counted once each within the period.
std::int64_t counted(Server& server, std::uint32_t accid, const TaskDefinition& task, std::int64_t count,
                     std::uint32_t num) {
    switch (task.statistic) {
    case kWinStreak:
        return num == 0 ? 0 : count + num;
    case kDistinctTopics: {
        const std::int64_t period = periodOf(server, task.list);
        server.database.run("DELETE FROM task_topics WHERE accid = ? AND task_id = ? AND period != ?", accid,
                            task.taskId, period);
        server.database.run("INSERT OR IGNORE INTO task_topics (accid, task_id, period, topic) VALUES (?, ?, ?, ?)",
                            accid, task.taskId, period, num);
        return server.database
            .integer("SELECT COUNT(*) FROM task_topics WHERE accid = ? AND task_id = ? AND period = ?", accid,
                     task.taskId, period)
            .value_or(0);
    }
    default:
        return count + num;
    }
}

Reward rewardOf(const TaskDefinition& task) {
    if (task.reward == "dimond") {
        return {msg::DIAMOND, 0, task.amount};
    }
    if (task.reward == "exchage") {
        return {msg::TICKET, 0, task.amount};
    }
    return {msg::GOLD, 0, task.amount};
}

/// A step of a task that the client reports; the count stops at the largest the wire can carry.
void countTask(Server& server, Connection& connection, const msg::StatisticTaskInfoReq& request) {
    msg::StatisticTaskInfoResp reply;
    const TaskDefinition* task = server.data.economy.task(request.task_id());
    if (!task) {
        reply.set_result(kRefused);
        connection.send(reply);
        return;
    }
    const std::uint32_t accid = connection.accid();
    TaskState state = stateOf(server, accid, *task);
    state.count = std::min<std::int64_t>(counted(server, accid, *task, state.count, request.num()),
                                         std::numeric_limits<std::uint32_t>::max());
    store(server, accid, *task, state);
    reply.set_result(0);
    connection.send(reply);
}

/// Pays a task's reward once its target is reached, and once only in its period.
void payTask(Server& server, Connection& connection, const msg::GetTaskAwardReq& request) {
    msg::GetTaskAwardResp reply;
    const TaskDefinition* task = server.data.economy.task(request.task_id());
    const std::uint32_t accid = connection.accid();
    TaskState state = task ? stateOf(server, accid, *task) : TaskState();
    if (!task || task->target == 0 || state.count < task->target) {
        reply.set_result(kRefused);
        connection.send(reply);
        return;
    }
    if (state.awarded) {
        reply.set_result(kAlreadyClaimed);
        connection.send(reply);
        return;
    }
    state.awarded = true;
    store(server, accid, *task, state);
    const Reward reward = rewardOf(*task);
    const auto changed = grant(server, accid, reward);
    spdlog::info("account {} claimed task {}", accid, task->taskId);
    reply.set_result(0);
    reply.set_type(static_cast<std::uint32_t>(reward.type));
    reply.set_num(reward.amount);
    connection.send(reply);
    pushTotals(server, connection, changed);
}

} // namespace

void installTasks(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS task_progress (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            task_id INTEGER NOT NULL,
            period INTEGER NOT NULL,
            count INTEGER NOT NULL,
            awarded INTEGER NOT NULL,
            PRIMARY KEY (accid, task_id));
        CREATE TABLE IF NOT EXISTS task_topics (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            task_id INTEGER NOT NULL,
            period INTEGER NOT NULL,
            topic INTEGER NOT NULL,
            PRIMARY KEY (accid, task_id, period, topic));
    )");

    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        auto& list = *info.mutable_b_info()->mutable_task_info()->mutable_task_list();
        describeAll(server, accid, list);
    });

    // Asked for again when the client sees a new day begin.
    server.platform.on<msg::TaskInfoReq>(Access::Entered, [&server](Connection& connection, const msg::TaskInfoReq&) {
        msg::TaskInfoResp reply;
        describeAll(server, connection.accid(), *reply.mutable_task_list());
        connection.send(reply);
    });

    server.platform.on<msg::StatisticTaskInfoReq>(
        Access::Entered, [&server](Connection& connection, const msg::StatisticTaskInfoReq& request) {
            countTask(server, connection, request);
        });
    server.platform.on<msg::GetTaskAwardReq>(Access::Entered,
                                             [&server](Connection& connection, const msg::GetTaskAwardReq& request) {
                                                 payTask(server, connection, request);
                                             });
}

} // namespace mirvo::server
