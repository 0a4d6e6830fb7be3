// The profile card of any player or robot, and the record of games it counts: duels won and lost, with the
// week's longest runs of each, competition games and growth-road games.

#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"

#include <ctime>

namespace mirvo::server {
namespace {

/// A growth-road level id is the school × 10000 and the level; smaller values mean no level passed.
constexpr std::uint32_t kFirstLevelId = 10000;

// One player's row of game_records. The first four fields count over all time; the runs belong to
// the week named by `week`, which holds the date of its Monday. The order of the fields matters,
// as readRecord fills them by position.
struct Record {
    std::int64_t duels = 0;
    std::int64_t wins = 0;
    std::int64_t competitions = 0;
    std::int64_t roadGames = 0;
    std::int64_t week = 0;
    std::int64_t bestWinRun = 0;
    std::int64_t bestLossRun = 0;
    std::int64_t winRun = 0;
    std::int64_t lossRun = 0;
};

// Gives the record as it stands today. A player without a row gets zeros, whose week 0 matches no
// real week and so becomes the current one. Nothing is written here: a reset of the runs reaches
// the table only when recordGame next saves.
Record readRecord(Server& server, std::uint32_t accid) {
    Record record;
    auto row = server.database.query("SELECT duels, wins, competitions, road_games, week, best_win_run, "
                                     "best_loss_run, win_run, loss_run FROM game_records WHERE accid = ?",
                                     accid);
    if (row.next()) {
        // The columns come in the order of the SELECT, which must stay the order of Record's
        // fields.
        record = {row.integer(0), row.integer(1), row.integer(2), row.integer(3), row.integer(4),
                  row.integer(5), row.integer(6), row.integer(7), row.integer(8)};
    }
    // A new week starts its runs afresh.
    if (record.week != weekOf(server.today())) {
        record.week = weekOf(server.today());
        record.bestWinRun = record.bestLossRun = record.winRun = record.lossRun = 0;
    }
    return record;
}

// The database holds signed 64-bit numbers and the messages unsigned 32-bit ones: -1 goes out as 0
// and 5000000000 as 4294967295, where a plain cast would wrap around.
std::uint32_t clampToWire(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 0xFFFFFFFF));
}

// Fills the card in stages and stops where knowledge ends: the id and rank are set for any id, the
// description only if describePlayer finds one, and the games only for ids from kFirstPlayerId up.
void describeCard(Server& server, std::uint32_t accid, msg::PlayerZoneInfo& card) {
    card.set_accid(accid);
    card.set_rank(wisdomRank(server, accid));
    msg::FriendInfo seen;
    if (!describePlayer(server, accid, seen)) {
        return;
    }
    card.set_nickname(seen.nickname());
    card.set_gender(seen.gender());
    card.set_title(seen.title());
    card.set_wisdom(seen.wisdom());
    card.set_icon_id(seen.icon_id());
    card.set_location(seen.location());
    // A level of 20003 is passed on as it is, while 3 becomes 0.
    card.set_level(seen.level() >= kFirstLevelId ? seen.level() : 0);
    // Lower ids are those of robots; their cards leave the VIP time and all the game counts unset.
    if (accid < kFirstPlayerId) {
        return;
    }
    card.set_vip(
        clampToWire(server.database.integer("SELECT vip_until FROM players WHERE accid = ?", accid).value_or(0)));
    const Record record = readRecord(server, accid);
    card.set_pk_num(clampToWire(record.duels));
    card.set_pk_win_num(clampToWire(record.wins));
    card.set_fd_num(clampToWire(record.competitions));
    // Wins are not added, since each is already among the duels: 10 duels with 6 wins, 2
    // competitions and 3 road games make 15.
    card.set_game_num(clampToWire(record.duels + record.competitions + record.roadGames));
    card.set_pk_week_up(clampToWire(record.bestWinRun));
    card.set_pk_week_down(clampToWire(record.bestLossRun));
}

} // namespace

// Turns a day written as YYYYMMDD into the Monday of its week in the same form, so that two days
// share a week exactly when the results are equal. 20240301, a Friday, gives 20240226.
std::int64_t weekOf(std::int64_t day) {
    std::tm date{};
    date.tm_year = static_cast<int>(day / 10000) - 1900;
    // std::tm counts years from 1900 and months from 0, so March is 2.
    date.tm_mon = static_cast<int>(day / 100 % 100) - 1;
    date.tm_mday = static_cast<int>(day % 100);
    date.tm_hour = 12; // away from any change of summer time
    // This first call is there for tm_wday, which mktime works out from the date.
    std::mktime(&date);
    // Monday is the first day of the week.
    date.tm_mday -= (date.tm_wday + 6) % 7;
    // The day may now be zero or negative, and this call carries it into the month before. For
    // Friday 1 March 2024, tm_wday is 5, so 4 days go off and day -3 of March becomes 26 February.
    // A Sunday, with tm_wday 0, goes back 6 days, and a Monday none.
    std::mktime(&date);
    return (date.tm_year + 1900) * 10000LL + (date.tm_mon + 1) * 100LL + date.tm_mday;
}

// Reads the whole record, changes it and writes it all back, which also saves the fresh runs of a
// new week. `end` counts for duels only; the other kinds ignore it.
void recordGame(Server& server, std::uint32_t accid, GameKind kind, DuelEnd end) {
    Record record = readRecord(server, accid);
    switch (kind) {
    case GameKind::Duel:
        ++record.duels;
        if (end == DuelEnd::Won) {
            ++record.wins;
            ++record.winRun;
            record.lossRun = 0;
        } else if (end == DuelEnd::Lost) {
            // An end that is neither won nor lost counts as a duel but breaks no run: a win, such
            // an end and another win make a run of 2.
            ++record.lossRun;
            record.winRun = 0;
        }
        // The best runs only rise within a week: after three wins, a loss and two wins, winRun is
        // 2 and bestWinRun still 3.
        record.bestWinRun = std::max(record.bestWinRun, record.winRun);
        record.bestLossRun = std::max(record.bestLossRun, record.lossRun);
        break;
    case GameKind::Competition:
        ++record.competitions;
        break;
    case GameKind::Road:
        ++record.roadGames;
        break;
    }
    // The first game inserts the row and later ones overwrite it. The values bound are the new
    // totals, not increments, and must keep the order of the column list.
    server.database.run(
        "INSERT INTO game_records (accid, duels, wins, competitions, road_games, week, best_win_run, best_loss_run, "
        "win_run, loss_run) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (accid) DO UPDATE SET "
        "duels = excluded.duels, wins = excluded.wins, competitions = excluded.competitions, "
        "road_games = excluded.road_games, week = excluded.week, best_win_run = excluded.best_win_run, "
        "best_loss_run = excluded.best_loss_run, win_run = excluded.win_run, loss_run = excluded.loss_run",
        accid, record.duels, record.wins, record.competitions, record.roadGames, record.week, record.bestWinRun,
        record.bestLossRun, record.winRun, record.lossRun);
}

void installProfiles(Server& server) {
    // The primary key on accid keeps one row for each account, and the ON CONFLICT clause in
    // recordGame depends on it.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS game_records (
            accid INTEGER PRIMARY KEY REFERENCES accounts (accid),
            duels INTEGER NOT NULL DEFAULT 0,
            wins INTEGER NOT NULL DEFAULT 0,
            competitions INTEGER NOT NULL DEFAULT 0,
            road_games INTEGER NOT NULL DEFAULT 0,
            week INTEGER NOT NULL DEFAULT 0,
            best_win_run INTEGER NOT NULL DEFAULT 0,
            best_loss_run INTEGER NOT NULL DEFAULT 0,
            win_run INTEGER NOT NULL DEFAULT 0,
            loss_run INTEGER NOT NULL DEFAULT 0);
    )");

    // The own card of the snapshot carries the same counts as anybody's card.
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        // Read anew for each snapshot, so runs left from an earlier week show as 0 even before
        // another game is played.
        const Record record = readRecord(server, accid);
        msg::PlayerExtraInfo& extra = *info.mutable_b_info();
        extra.set_game_num(clampToWire(record.duels + record.competitions + record.roadGames));
        extra.set_pk_num(clampToWire(record.duels));
        extra.set_pk_win_num(clampToWire(record.wins));
        extra.set_fd_num(clampToWire(record.competitions));
        extra.set_pk_week_up(clampToWire(record.bestWinRun));
        extra.set_pk_week_down(clampToWire(record.bestLossRun));
    });

    // The card has no result: an id nobody has still gets a card, with only that id.
    server.platform.on<msg::GetPlayerZoneReq>(Access::Entered,
                                              [&server](Connection& connection, const msg::GetPlayerZoneReq& request) {
                                                  msg::GetPlayerZoneResp response;
                                                  describeCard(server, request.query_id(), *response.mutable_pz_info());
                                                  // Handed back only when the request carried one,
                                                  // just as it came.
                                                  if (request.has_uuid()) {
                                                      response.set_uuid(request.uuid());
                                                  }
                                                  connection.send(response);
                                              });
}

} // namespace mirvo::server
