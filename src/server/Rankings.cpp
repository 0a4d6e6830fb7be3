// The rank lists: national wisdom, and the week's longest runs of duel wins and of duel losses. Players and the
// packaged robots stand in one list, so that a lone player has someone to overtake. The national list's prizes go
// out by mail once a week, on the first entry of any player after the week has ended.

#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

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

Row robotRow(const RobotProfile& robot, Measure measure) {
    Row row{robot.accid, robot.nickname, robot.gender, robot.wisdom, robot.location, robot.iconId, 0};
    row.value = measure == Measure::Wisdom ? robot.wisdom : robotRun(robot.accid, measure);
    return row;
}

/// Ties go to the older account.
bool ahead(const Row& a, const Row& b) {
    return a.value != b.value ? a.value > b.value : a.accid < b.accid;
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

/// A named player's row, or nothing.
std::optional<Row> playerRow(Server& server, std::uint32_t accid) {
    auto row = server.database.query(
        "SELECT nickname, gender, wisdom, location, icon_id FROM players WHERE accid = ? AND nickname <> ''", accid);
    if (!row.next()) {
        return std::nullopt;
    }
    const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
    return Row{accid, row.text(0), number(1), number(2), row.text(3), number(4), number(2)};
}

} // namespace

/// Every named player and robot in the order of the national list, kept as the wisdom changes, so that a list
/// or a rank costs a walk down a tree and never a read of every player.
struct WisdomOrder {
    /// Higher wisdom first, then the older account.
    using Key = std::pair<std::int64_t, std::uint32_t>;
    static Key keyOf(std::uint32_t accid, std::uint32_t wisdom) { return {-static_cast<std::int64_t>(wisdom), accid}; }

    __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        order;
    std::unordered_map<std::uint32_t, std::uint32_t> wisdomOf;
    std::unordered_map<std::uint32_t, const RobotProfile*> robots;

    /// The rows of the list's first places as last built, kept while nobody in them, or coming into them, changes:
    /// each row is a read of its player, and the list is asked far more often than it changes.
    std::shared_ptr<const std::vector<Row>> top;
    /// Counts the changes to listed rows. Rows read inside a transaction are kept only once it has committed, and
    /// only if nothing changed since they were read: a change they saw might still have been rolled back.
    std::uint64_t changes = 0;

    void forgetTop() {
        top.reset();
        ++changes;
    }

    void place(std::uint32_t accid, std::optional<std::uint32_t> wisdom) {
        if (isListed(accid)) {
            forgetTop();
        }
        if (const auto found = wisdomOf.find(accid); found != wisdomOf.end()) {
            order.erase(keyOf(accid, found->second));
            wisdomOf.erase(found);
        }
        if (wisdom) {
            order.insert(keyOf(accid, *wisdom));
            wisdomOf.emplace(accid, *wisdom);
        }
        if (isListed(accid)) {
            forgetTop();
        }
    }
    /// From 1; 0 for an id not listed.
    std::uint32_t rankOf(std::uint32_t accid) const {
        const auto found = wisdomOf.find(accid);
        return found == wisdomOf.end()
                   ? 0
                   : static_cast<std::uint32_t>(order.order_of_key(keyOf(accid, found->second)) + 1);
    }
    bool isListed(std::uint32_t accid) const {
        const std::uint32_t rank = rankOf(accid);
        return rank != 0 && rank <= kListedRows;
    }
    std::optional<Row> rowOf(Server& server, std::uint32_t accid) const {
        if (const auto robot = robots.find(accid); robot != robots.end()) {
            return robotRow(*robot->second, Measure::Wisdom);
        }
        return playerRow(server, accid);
    }
};

namespace {

WisdomOrder& wisdomOrder(Server& server) {
    return *server.wisdomOrder;
}

/// Reads the players' wisdom once, as the server starts.
void loadWisdomOrder(Server& server) {
    auto order = std::make_shared<WisdomOrder>();
    for (const RobotProfile& robot : server.data.robots) {
        order->robots.emplace(robot.accid, &robot);
        order->place(robot.accid, robot.wisdom);
    }
    auto row = server.database.query("SELECT accid, wisdom FROM players WHERE nickname <> ''");
    while (row.next()) {
        order->place(static_cast<std::uint32_t>(row.integer(0)), static_cast<std::uint32_t>(row.integer(1)));
    }
    server.wisdomOrder = std::move(order);
}

std::vector<Row> topRows(Server& server, const WisdomOrder& order) {
    std::vector<Row> rows;
    for (auto key = order.order.begin(); key != order.order.end() && rows.size() < kListedRows; ++key) {
        if (auto row = order.rowOf(server, key->second)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

void wisdomList(Server& server, std::uint32_t accid, msg::SyncRank& reply) {
    WisdomOrder& order = wisdomOrder(server);
    std::shared_ptr<const std::vector<Row>> rows = order.top;
    if (!rows) {
        auto read = std::make_shared<const std::vector<Row>>(topRows(server, order));
        server.database.afterCommit([&order, read, changes = order.changes] {
            if (order.changes == changes) {
                order.top = read;
            }
        });
        rows = std::move(read);
    }
    for (std::size_t position = 0; position < rows->size(); ++position) {
        addRow(reply, (*rows)[position], position, false);
    }
    // The player who is not among them sees where they stand, below the list.
    const std::uint32_t rank = order.rankOf(accid);
    if (rank > kListedRows) {
        if (const auto row = order.rowOf(server, accid)) {
            addRow(reply, *row, rank - 1, false);
        }
    }
}

/// The week's longest runs: the players' from the index of the week's records, merged with the robots'.
void runList(Server& server, Measure measure, msg::SyncRank& reply) {
    std::vector<Row> rows;
    {
        auto row = server.database.query(
            measure == Measure::WinRun
                ? "SELECT p.accid, p.nickname, p.gender, p.wisdom, p.location, p.icon_id, r.best_win_run "
                  "FROM game_records r JOIN players p USING (accid) WHERE r.week = ? AND r.best_win_run > 0 "
                  "AND p.nickname <> '' ORDER BY r.best_win_run DESC, r.accid LIMIT ?"
                : "SELECT p.accid, p.nickname, p.gender, p.wisdom, p.location, p.icon_id, r.best_loss_run "
                  "FROM game_records r JOIN players p USING (accid) WHERE r.week = ? AND r.best_loss_run > 0 "
                  "AND p.nickname <> '' ORDER BY r.best_loss_run DESC, r.accid LIMIT ?",
            weekOf(server.today()), kListedRows);
        while (row.next()) {
            const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
            rows.push_back(Row{number(0), row.text(1), number(2), number(3), row.text(4), number(5), number(6)});
        }
    }
    for (const RobotProfile& robot : server.data.robots) {
        rows.push_back(robotRow(robot, measure));
    }
    std::sort(rows.begin(), rows.end(), ahead);
    for (std::size_t i = 0; i < rows.size() && i < kListedRows && rows[i].value > 0; ++i) {
        addRow(reply, rows[i], i, true);
    }
}

/// Every named player and robot in the national list's order, read whole: only for the weekly prizes.
std::vector<Row> everybody(Server& server) {
    std::vector<Row> rows;
    {
        auto row = server.database.query(
            "SELECT accid, nickname, gender, wisdom, location, icon_id FROM players WHERE nickname <> ''");
        while (row.next()) {
            const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
            rows.push_back(Row{number(0), row.text(1), number(2), number(3), row.text(4), number(5), number(3)});
        }
    }
    for (const RobotProfile& robot : server.data.robots) {
        rows.push_back(robotRow(robot, Measure::Wisdom));
    }
    std::sort(rows.begin(), rows.end(), ahead);
    return rows;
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
    const auto rows = everybody(server);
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
    return wisdomOrder(server).rankOf(accid);
}

void wisdomChanged(Server& server, std::uint32_t accid) {
    // Read inside the change's own transaction, where it costs little; once committed, the player's place follows
    // it, and a change rolled back moves nothing. Read after the commit instead, each was a transaction of its own:
    // a burst of duels ending together waited for their locks and checks of the file.
    const auto wisdom = server.database.integer("SELECT wisdom FROM players WHERE accid = ? AND nickname <> ''", accid);
    listedRowChanged(server, accid);
    server.database.afterCommit([&server, accid, wisdom] {
        wisdomOrder(server).place(accid, wisdom ? std::optional(static_cast<std::uint32_t>(*wisdom)) : std::nullopt);
    });
}

void listedRowChanged(Server& server, std::uint32_t accid) {
    WisdomOrder& order = wisdomOrder(server);
    if (!order.isListed(accid)) {
        return;
    }
    order.forgetTop();
    server.database.afterCommit([&order] { order.forgetTop(); });
}

void installRankings(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS wisdom_prizes_paid (week INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS game_records_by_win_run ON game_records (week, best_win_run DESC, accid);
        CREATE INDEX IF NOT EXISTS game_records_by_loss_run ON game_records (week, best_loss_run DESC, accid);
    )");
    loadWisdomOrder(server);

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
