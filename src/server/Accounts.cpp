/*
 * Stores logins and their players in two tables that share accid, and copies a player's row into
 * the login snapshot. installAccounts has to run first, since it creates the tables that the
 * lookups and createAccount use. createAccount writes one row to each table and then calls the
 * hooks in onAccountCreated, so other features can add their own start data.
 */
#include "server/Accounts.h"

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {

// The name is UNIQUE in the table, so there is one row at most; an unknown name gives nullopt.
std::optional<Account> findAccount(Database& database, std::string_view accname) {
    auto row =
        database.query("SELECT accid, accname, password_hash, is_visitor FROM accounts WHERE accname = ?", accname);
    if (!row.next()) {
        return std::nullopt;
    }
    return Account{static_cast<std::uint32_t>(row.integer(0)), row.text(1), row.text(2), row.integer(3) != 0};
}

std::optional<Player> findPlayer(Database& database, std::uint32_t accid) {
    auto row = database.query("SELECT nickname, gender, location FROM players WHERE accid = ?", accid);
    if (!row.next()) {
        return std::nullopt;
    }
    return Player{accid, row.text(0), static_cast<std::uint32_t>(row.integer(1)), row.text(2)};
}

std::uint32_t createAccount(Server& server, std::string_view accname, std::string_view passwordHash, bool isVisitor) {
    Database& database = server.database;
    // The inner MAX is NULL on an empty table, which COALESCE turns into 0, so the outer MAX picks
    // 10000001. With 10000005 as the highest id, the next is 10000006. The caller's transaction
    // keeps this read and the insert below together.
    const auto accid = static_cast<std::uint32_t>(
        database.integer("SELECT MAX(COALESCE(MAX(accid) + 1, 0), ?) FROM accounts", kFirstAccountId)
            .value_or(kFirstAccountId));
    const std::int64_t now = server.now();
    database.run("INSERT INTO accounts (accid, accname, password_hash, is_visitor, created_at) VALUES (?, ?, ?, ?, ?)",
                 accid, accname, passwordHash, isVisitor ? 1 : 0, now);
    // Comes second because accid refers to the accounts row. Columns not named here take the
    // table's defaults, such as an empty nickname and icon 1.
    database.run("INSERT INTO players (accid, level, gold, diamond, brain, max_brain, brain_restored_at) "
                 "VALUES (?, 0, ?, ?, ?, ?, ?)",
                 accid, kStartGold, kStartDiamonds, kStartStamina, kStartStaminaCap, now);
    // The hooks run once both rows exist, so they can store rows that refer to the new accid.
    for (const auto& start : server.onAccountCreated) {
        start(accid);
    }
    return accid;
}

void installAccounts(Server& server) {
    // IF NOT EXISTS leaves a table from an earlier run as it is, so a column added to this text
    // does not reach an existing database.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS accounts (
            accid INTEGER PRIMARY KEY,
            accname TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            is_visitor INTEGER NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS players (
            accid INTEGER PRIMARY KEY REFERENCES accounts (accid),
            nickname TEXT NOT NULL DEFAULT '',
            gender INTEGER NOT NULL DEFAULT 0,
            location TEXT NOT NULL DEFAULT '',
            imei TEXT NOT NULL DEFAULT '',
            level INTEGER NOT NULL DEFAULT 0,
            icon_id INTEGER NOT NULL DEFAULT 1,
            title INTEGER NOT NULL DEFAULT 0,
            wisdom INTEGER NOT NULL DEFAULT 0,
            gold INTEGER NOT NULL DEFAULT 0,
            diamond INTEGER NOT NULL DEFAULT 0,
            ticket INTEGER NOT NULL DEFAULT 0,
            brain INTEGER NOT NULL DEFAULT 0,
            max_brain INTEGER NOT NULL DEFAULT 0,
            brain_restored_at INTEGER NOT NULL DEFAULT 0,
            vip_until INTEGER NOT NULL DEFAULT 0);
    )");
    // The level is the furthest growth-road level passed, school × 10000 and the level, or 0 for none. Players
    // were once created at 1, which every card read as a level of no school.
    server.database.run("UPDATE players SET level = 0 WHERE level BETWEEN 1 AND 9999");

    // The lambda holds the server by reference and runs later, for each snapshot. The numbers
    // passed to row follow the order of the SELECT, from 0 for accname to 14 for vip_until, so a
    // column put in the middle shifts all those after it.
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        auto row = server.database.query(
            "SELECT a.accname, p.nickname, p.gender, p.location, p.level, p.icon_id, p.title, p.wisdom, p.gold, "
            "p.diamond, p.ticket, p.brain, p.max_brain, p.brain_restored_at, p.vip_until "
            "FROM players p JOIN accounts a USING (accid) WHERE accid = ?",
            accid);
        if (!row.next()) {
            return;
        }
        // Narrows to 32 unsigned bits: a stored -1 would go out as 4294967295.
        const auto number = [&row](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
        info.set_accid(accid);
        info.set_accname(row.text(0));
        info.set_nickname(row.text(1));
        info.set_gender(number(2));
        info.set_wisdom(number(7));
        info.set_gold(number(8));
        info.set_diamond(number(9));
        info.set_ticket(number(10));
        info.set_brain(number(11));
        // Other snapshot parts fill fields of this same sub-message, so it is extended in place
        // and not replaced.
        msg::PlayerExtraInfo& extra = *info.mutable_b_info();
        extra.set_location(row.text(3));
        extra.set_level(number(4));
        extra.set_icon_id(number(5));
        extra.set_title(number(6));
        extra.set_max_brain(number(12));
        extra.set_last_brain_restore_time(number(13));
        extra.set_vip_off_time(number(14));
    });
}

} // namespace mirvo::server
