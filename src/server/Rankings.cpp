// The rank lists: national wisdom, and the week's longest runs of duel wins and of duel losses. Players and the
// packaged robots stand in one list, so that a lone player has someone to overtake. The national list's prizes go
// out by mail once a week, on the first entry of any player after the week has ended.

#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {
namespace {

constexpr std::size_t kListedRows = 100;

struct Row {
    std::uint32_t accid = 0;
    std::string nickname;
    std::uint32_t gender = 0;
    std::uint32_t wisdom = 0;
    std::string location;
    std::uint32_t iconId = 1;
    std::uint32_t value = 0; ///< what the list ranks by
};

enum class Measure { Wisdom, WinRun, LossRun };

/// A robot's runs of the week, made up once from its id so that they stay put.
std::uint32_t robotRun(std::uint32_t accid, Measure measure) {
    return measure == Measure::WinRun ? 1 + accid % 9 : 1 + accid / 7 % 6;
}

std::vector<Row> everybody(Server& server, Measure measure) {
    std::vector<Row> rows;
    const std::int64_t week = weekOf(server.today());
    {
        auto row = server.database.query(
            "SELECT p.accid, p.nickname, p.gender, p.wisdom, p.location, p.icon_id, "
            "CASE WHEN r.week = ? THEN r.best_win_run ELSE 0 END, CASE WHEN r.week = ? THEN r.best_loss_run ELSE 0 END "
            "FROM players p LEFT JOIN game_records r USING (accid) WHERE p.nickname <> ''",
            week, week);
        while (row.next()) {
            const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
            Row entry{number(0), row.text(1), number(2), number(3), row.text(4), number(5), 0};
            entry.value = measure == Measure::Wisdom   ? entry.wisdom
                          : measure == Measure::WinRun ? number(6)
                                                       : number(7);
            rows.push_back(std::move(entry));
        }
    }
    for (const RobotProfile& robot : server.data.robots) {
        Row entry{robot.accid, robot.nickname, robot.gender, robot.wisdom, robot.location, robot.iconId, 0};
        entry.value = measure == Measure::Wisdom ? robot.wisdom : robotRun(robot.accid, measure);
        rows.push_back(std::move(entry));
    }
    // Ties go to the older account.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.value != b.value ? a.value > b.value : a.accid < b.accid; });
    return rows;
}

void addRow(msg::SyncRank& reply, const Row& row, std::size_t position, bool withRun) {
    msg::RankInfo& info = *reply.add_r_list();
    info.set_rank(static_cast<std::uint32_t>(position + 1));
    info.set_accid(row.accid);
    info.set_nickname(row.nickname);
    info.set_gender(row.gender);
    info.set_iq(row.wisdom);
    info.set_location(row.location);
    info.set_icon_id(row.iconId);
    if (withRun) {
        info.set_continuous(row.value);
    }
}

void wisdomList(Server& server, std::uint32_t accid, msg::SyncRank& reply) {
    const auto rows = everybody(server, Measure::Wisdom);
    for (std::size_t i = 0; i < rows.size() && i < kListedRows; ++i) {
        addRow(reply, rows[i], i, false);
    }
    // The player who is not among them sees where they stand, below the list.
    const auto own = std::find_if(rows.begin(), rows.end(), [accid](const Row& row) { return row.accid == accid; });
    if (own != rows.end() && static_cast<std::size_t>(own - rows.begin()) >= kListedRows) {
        addRow(reply, *own, static_cast<std::size_t>(own - rows.begin()), false);
    }
}

void runList(Server& server, Measure measure, msg::SyncRank& reply) {
    const auto rows = everybody(server, measure);
    for (std::size_t i = 0; i < rows.size() && i < kListedRows && rows[i].value > 0; ++i) {
        addRow(reply, rows[i], i, true);
    }
}

/// The diamonds of the weekly prize for a place in the national list.
std::uint32_t prizeOf(std::size_t place) {
    struct Tier {
        std::size_t lastPlace;
        std::uint32_t diamonds;
    };
    constexpr Tier kTiers[] = {{1, 1000}, {3, 600}, {10, 400}, {100, 200}, {1000, 100}, {10000, 50}, {100000, 20}};
    for (const Tier& tier : kTiers) {
        if (place <= tier.lastPlace) {
            return tier.diamonds;
        }
    }
    return 10;
}

/// Pays the prizes of every week that has ended since the last one paid. A server's first week pays nothing, since
/// nobody could have climbed the list before it.
void payWeeklyPrizes(Server& server) {
    const std::int64_t week = weekOf(server.today());
    const auto paid = server.database.integer("SELECT week FROM wisdom_prizes_paid");
    if (!paid) {
        server.database.run("INSERT INTO wisdom_prizes_paid (week) VALUES (?)", week);
        return;
    }
    if (*paid >= week) {
        return;
    }
    server.database.run("UPDATE wisdom_prizes_paid SET week = ?", week);
    const auto rows = everybody(server, Measure::Wisdom);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].accid < kFirstPlayerId) {
            continue;
        }
        NewMail mail;
        mail.owner = rows[i].accid;
        mail.systemKind = msg::SYS_DIAMOND_MAIL;
        mail.title = "全国智慧榜奖励";
        mail.body = "上周您在全国智慧榜排名第" + std::to_string(i + 1) + "名，奖励已送达";
        mail.attachment = {msg::DIAMOND, 0, prizeOf(i + 1)};
        deliverMail(server, mail);
    }
    spdlog::info("weekly wisdom prizes paid to the players of the week before {}", week);
}

} // namespace

std::uint32_t wisdomRank(Server& server, std::uint32_t accid) {
    const auto rows = everybody(server, Measure::Wisdom);
    const auto own = std::find_if(rows.begin(), rows.end(), [accid](const Row& row) { return row.accid == accid; });
    return own == rows.end() ? 0 : static_cast<std::uint32_t>(own - rows.begin() + 1);
}

void installRankings(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS wisdom_prizes_paid (week INTEGER NOT NULL);
    )");

    server.rankLists[msg::RT_IQ] = [&server](std::uint32_t accid, msg::SyncRank& reply) {
        wisdomList(server, accid, reply);
    };
    server.rankLists[msg::RT_UP] = [&server](std::uint32_t, msg::SyncRank& reply) {
        runList(server, Measure::WinRun, reply);
    };
    server.rankLists[msg::RT_DOWN] = [&server](std::uint32_t, msg::SyncRank& reply) {
        runList(server, Measure::LossRun, reply);
    };

    // After the snapshot, so that the prize mail's unread count reaches an entered client.
    server.onEntering.push_back(
        [&server](Entering& entering) { entering.afterSnapshot.push_back([&server] { payWeeklyPrizes(server); }); });

    server.platform.on<msg::GetRank>(Access::Entered, [&server](Connection& connection, const msg::GetRank& request) {
        msg::SyncRank reply;
        const msg::RankType type = request.has_rank_type() ? request.rank_type() : msg::RT_IQ;
        reply.set_rank_type(type);
        if (const auto list = server.rankLists.find(type); list != server.rankLists.end()) {
            list->second(connection.accid(), reply);
        }
        connection.send(reply);
    });
}

} // namespace mirvo::server
