/*
 * Changes players' balances, VIP time and mentor cards in the database, and tells clients the
 * results. Granting and charging each work through a single SQL statement per change and report
 * which balances moved; the totals are then read back from the database and sent, so no caller has
 * to compute them. Installation creates the card table that granting and charging write to, so it
 * has to run before either. It also registers the step that lists a player's cards in the login
 * snapshot.
 */
#include "server/Rewards.h"

#include "server/Features.h"
#include "server/Server.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 3600;

// The column name is formatted into the SQL because a placeholder can bind only a value, so pass
// nothing but fixed names from this code. A player without a row reads as 0.
std::uint32_t balance(Server& server, std::uint32_t accid, const char* column) {
    return static_cast<std::uint32_t>(
        server.database.integer(fmt::format("SELECT {} FROM players WHERE accid = ?", column), accid).value_or(0));
}

// A sum past the limit is capped, not refused: 4294967000 plus 500 is stored as 4294967295. An id
// without a row changes nothing and raises no error here.
void add(Server& server, std::uint32_t accid, const char* column, std::uint32_t amount) {
    // Balances never overflow the 32 bits that the wire gives them.
    server.database.run(fmt::format("UPDATE players SET {0} = MIN(4294967295, {0} + ?) WHERE accid = ?", column),
                        amount, accid);
}

} // namespace

// An empty result does not mean failure. It also comes back for rewards that were given but have
// no `Currency` to push, such as cards, VIP days and the stamina cap.
std::vector<Currency> grant(Server& server, std::uint32_t accid, const Reward& reward) {
    switch (reward.type) {
    case msg::GOLD:
        add(server, accid, "gold", reward.amount);
        return {Currency::Gold};
    case msg::DIAMOND:
        add(server, accid, "diamond", reward.amount);
        return {Currency::Diamond};
    case msg::TICKET:
        add(server, accid, "ticket", reward.amount);
        return {Currency::Ticket};
    // The stamina is added without a look at `max_brain`, so a reward can lift it above the
    // player's cap.
    case msg::BRAIN:
        add(server, accid, "brain", reward.amount);
        return {Currency::Stamina};
    case msg::BRAIN_MAX:
        add(server, accid, "max_brain", reward.amount);
        return {};
    // With two days given at time 5000, an end already past at 1000 becomes 5000 + 172800 =
    // 177800, while one still ahead at 9000 becomes 181800.
    case msg::VIP:
        // Days of VIP run on from its end, or from now when it has ended.
        server.database.run("UPDATE players SET vip_until = MAX(vip_until, ?) + ? WHERE accid = ?", server.now(),
                            std::int64_t(reward.amount) * kSecondsPerDay, accid);
        return {};
    case msg::TEACHER_SKILL_ATTACK:
    case msg::TEACHER_SKILL_PLUS:
        // Only the four known cards may enter the table. The id alone decides which card is
        // stored; the reward's own type is not kept.
        if (std::find(std::begin(kMentorItems), std::end(kMentorItems), reward.itemId) == std::end(kMentorItems)) {
            spdlog::error("reward of unknown item {} not given", reward.itemId);
            return {};
        }
        // The first card of a kind makes the row and later ones add to its count, which relies on
        // the primary key over player and item.
        server.database.run("INSERT INTO items (accid, item_id, num) VALUES (?, ?, ?) "
                            "ON CONFLICT (accid, item_id) DO UPDATE SET num = MIN(4294967295, num + excluded.num)",
                            accid, reward.itemId, reward.amount);
        return {};
    case msg::GIFT:
    case msg::TITLE:
        break;
    }
    spdlog::error("reward of kind {} not given: nothing gives it yet", static_cast<int>(reward.type));
    return {};
}

bool useMentorItem(Server& server, std::uint32_t accid, std::uint32_t itemId, std::vector<Currency>& changed) {
    if (std::find(std::begin(kMentorItems), std::end(kMentorItems), itemId) == std::end(kMentorItems)) {
        return false;
    }
    // Test and decrement are one statement, so the count cannot drop below 0, and the number of
    // rows changed tells whether a card was there. The last card leaves a row with 0 behind.
    // `changed` stays as it was, since cards are not a balance.
    if (server.database.run("UPDATE items SET num = num - 1 WHERE accid = ? AND item_id = ? AND num > 0", accid,
                            itemId) > 0) {
        return true;
    }
    const bool paysGold = itemId == kBelko || itemId == kKalep;
    const char* column = paysGold ? "gold" : "diamond";
    const std::uint32_t price = paysGold ? kMentorGoldPrice : kMentorDiamondPrice;
    // The balance is tested in the same statement that charges it: with a price of 800, a player
    // with 799 gold matches no row and pays nothing, and one with exactly 800 is left with 0.
    if (server.database.run(fmt::format("UPDATE players SET {0} = {0} - ? WHERE accid = ? AND {0} >= ?", column), price,
                            accid, price) == 0) {
        return false;
    }
    const Currency currency = paysGold ? Currency::Gold : Currency::Diamond;
    // A caller may collect several charges in one list; each currency is named once, so its total
    // is pushed once.
    if (std::find(changed.begin(), changed.end(), currency) == changed.end()) {
        changed.push_back(currency);
    }
    return true;
}

// Sends whole totals, not differences, read at the moment of the call, so call it after the
// changes have been made. An empty list sends nothing.
void pushTotals(Server& server, Connection& connection, const std::vector<Currency>& currencies) {
    const std::uint32_t accid = connection.accid();
    for (const Currency currency : currencies) {
        switch (currency) {
        case Currency::Gold: {
            msg::UpdateGold push;
            push.set_accid(accid);
            push.set_gold(balance(server, accid, "gold"));
            connection.send(push);
            break;
        }
        case Currency::Diamond: {
            msg::UpdateDiamond push;
            push.set_accid(accid);
            push.set_diamond(balance(server, accid, "diamond"));
            connection.send(push);
            break;
        }
        case Currency::Stamina: {
            msg::UpdateBrain push;
            push.set_accid(accid);
            push.set_brain(balance(server, accid, "brain"));
            connection.send(push);
            break;
        }
        case Currency::Ticket: {
            msg::UpdateTicket push;
            push.set_accid(accid);
            push.set_ticket(balance(server, accid, "ticket"));
            connection.send(push);
            break;
        }
        }
    }
}

void installRewards(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS items (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            item_id INTEGER NOT NULL,
            num INTEGER NOT NULL,
            PRIMARY KEY (accid, item_id));
    )");
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        msg::ItemInventory& inventory = *info.mutable_b_info()->mutable_item_info();
        auto row = server.database.query("SELECT item_id, num FROM items WHERE accid = ? ORDER BY item_id", accid);
        while (row.next()) {
            msg::ItemInfo& item = *inventory.add_items();
            // The table stores no type, so it is worked out from the id on each login.
            const auto id = static_cast<std::uint32_t>(row.integer(0));
            // Belko and selka work on the opponent, kalep and delvo on the own board.
            item.set_type(id == 10009 || id == 10010 ? msg::TEACHER_SKILL_ATTACK : msg::TEACHER_SKILL_PLUS);
            item.set_id(id);
            item.set_num(static_cast<std::uint32_t>(row.integer(1)));
        }
    });
}

} // namespace mirvo::server
