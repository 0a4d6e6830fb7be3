// The shake-the-phone gift. Each shake spends one of the day's draws (12 for a VIP, else 10), and a few of them
// win: a won draw waits until the player has opened one of three chests, and until then every shake is answered
// as that win again. Opening a chest deals three rewards and gives the one behind it.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <array>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kDraws = 10;
constexpr std::uint32_t kVipDraws = 12;
/// A draw wins this often, up to this many times a day.
constexpr std::uint32_t kWinPercent = 35;
constexpr std::uint32_t kWinsADay = 3;
constexpr std::uint32_t kRefused = 1;
constexpr std::uint32_t kNoDrawsLeft = 884;
constexpr std::uint32_t kChests = 3;

/// A reward as the gift's reply names it: its own numbering, not the items' and not the client's pictures'.
enum ChestKind : std::uint32_t {
    CHEST_GOLD = 1,
    CHEST_DIAMONDS = 2,
    CHEST_STAMINA = 3,
    CHEST_ITEM = 4,
    CHEST_TICKETS = 5,
    CHEST_VIP = 6
};

struct ChestReward {
    ChestKind kind;
    std::uint32_t itemId;
    std::uint32_t amount;
    /// How often it comes, against the others.
    std::uint32_t weight;
};

constexpr ChestReward kRewards[] = {
    {CHEST_GOLD, 0, 200, 26},  {CHEST_GOLD, 0, 500, 12},  {CHEST_DIAMONDS, 0, 5, 14}, {CHEST_DIAMONDS, 0, 10, 6},
    {CHEST_STAMINA, 0, 5, 14}, {CHEST_ITEM, 10007, 1, 5}, {CHEST_ITEM, 10008, 1, 5},  {CHEST_ITEM, 10009, 1, 5},
    {CHEST_ITEM, 10010, 1, 5}, {CHEST_TICKETS, 0, 2, 6},  {CHEST_VIP, 0, 1, 2},
};

const ChestReward& drawReward(Chance& chance) {
    std::uint32_t total = 0;
    for (const ChestReward& reward : kRewards) {
        total += reward.weight;
    }
    std::uint32_t pick = chance.below(total);
    for (const ChestReward& reward : kRewards) {
        if (pick < reward.weight) {
            return reward;
        }
        pick -= reward.weight;
    }
    return kRewards[0];
}

Reward grantable(const ChestReward& reward) {
    switch (reward.kind) {
    case CHEST_GOLD:
        return {msg::GOLD, 0, reward.amount};
    case CHEST_DIAMONDS:
        return {msg::DIAMOND, 0, reward.amount};
    case CHEST_STAMINA:
        return {msg::BRAIN, 0, reward.amount};
    case CHEST_ITEM:
        return {reward.itemId == 10009 || reward.itemId == 10010 ? msg::TEACHER_SKILL_ATTACK : msg::TEACHER_SKILL_PLUS,
                reward.itemId, reward.amount};
    case CHEST_TICKETS:
        return {msg::TICKET, 0, reward.amount};
    case CHEST_VIP:
        return {msg::VIP, 0, reward.amount};
    }
    return {msg::GOLD, 0, 0};
}

/// The player's draws of today.
struct Draws {
    std::uint32_t used = 0;
    std::uint32_t won = 0;
    bool pending = false;
};

Draws drawsOf(Server& server, std::uint32_t accid) {
    auto row = server.database.query("SELECT day, used, won, pending FROM gift_draws WHERE accid = ?", accid);
    if (!row.next()) {
        return {};
    }
    Draws draws;
    // A win waits for its chest whatever the day; the counts are the day's.
    draws.pending = row.integer(3) != 0;
    if (row.integer(0) == server.today()) {
        draws.used = static_cast<std::uint32_t>(row.integer(1));
        draws.won = static_cast<std::uint32_t>(row.integer(2));
    }
    return draws;
}

void store(Server& server, std::uint32_t accid, const Draws& draws) {
    server.database.run("INSERT INTO gift_draws (accid, day, used, won, pending) VALUES (?, ?, ?, ?, ?) "
                        "ON CONFLICT (accid) DO UPDATE SET day = excluded.day, used = excluded.used, "
                        "won = excluded.won, pending = excluded.pending",
                        accid, server.today(), draws.used, draws.won, draws.pending ? 1 : 0);
}

std::uint32_t allowanceOf(Server& server, std::uint32_t accid) {
    const auto vipUntil = server.database.integer("SELECT vip_until FROM players WHERE accid = ?", accid).value_or(0);
    return vipUntil > server.now() ? kVipDraws : kDraws;
}

std::uint32_t left(std::uint32_t allowance, std::uint32_t used) {
    return used < allowance ? allowance - used : 0;
}

/// A shake of the phone: it uses one of the day's draws, which may win a chest to open; a won chest not yet
/// opened is told again and uses nothing.
void shake(Server& server, Connection& connection) {
    const std::uint32_t accid = connection.accid();
    Draws draws = drawsOf(server, accid);
    const std::uint32_t allowance = allowanceOf(server, accid);
    msg::GachaResp reply;
    if (!draws.pending) {
        if (draws.used >= allowance) {
            reply.set_isgacha(0);
            reply.set_result(kNoDrawsLeft);
            reply.set_off_gacha_num(0);
            connection.send(reply);
            return;
        }
        ++draws.used;
        if (draws.won < kWinsADay && server.chance.below(100) < kWinPercent) {
            ++draws.won;
            draws.pending = true;
        }
        store(server, accid, draws);
    }
    reply.set_isgacha(draws.pending ? 1 : 0);
    reply.set_result(0);
    reply.set_off_gacha_num(left(allowance, draws.used));
    reply.set_off_reward_num(left(kWinsADay, draws.won));
    connection.send(reply);
}

/// Opens the won chest that the player picked of three, shows what all three held and pays the picked one.
void openChest(Server& server, Connection& connection, const msg::GachaRewardReq& request) {
    const std::uint32_t accid = connection.accid();
    Draws draws = drawsOf(server, accid);
    msg::GachaRewardResp reply;
    if (!draws.pending || request.gacha_id() < 1 || request.gacha_id() > kChests) {
        reply.set_result(kRefused);
        connection.send(reply);
        return;
    }
    std::array<const ChestReward*, kChests> chests{};
    for (auto& chest : chests) {
        chest = &drawReward(server.chance);
        msg::GachaInfo& shown = *reply.add_gacha_list();
        shown.set_type(chest->kind);
        shown.set_id(chest->itemId);
        shown.set_num(chest->amount);
    }
    draws.pending = false;
    store(server, accid, draws);
    const auto changed = grant(server, accid, grantable(*chests[request.gacha_id() - 1]));
    spdlog::info("account {} opened gift chest {}", accid, request.gacha_id());
    reply.set_result(0);
    connection.send(reply);
    pushTotals(server, connection, changed);
}

} // namespace

void installGift(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS gift_draws (
            accid INTEGER PRIMARY KEY REFERENCES accounts (accid),
            day INTEGER NOT NULL,
            used INTEGER NOT NULL,
            won INTEGER NOT NULL,
            pending INTEGER NOT NULL);
    )");

    // The client works out the draws left from those used today.
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        const Draws draws = drawsOf(server, accid);
        msg::EverydayReset& gift = *info.mutable_b_info()->mutable_gacha_info();
        gift.set_num(draws.used);
        gift.set_reward_num(draws.won);
    });

    server.platform.on<msg::GachaReq>(
        Access::Entered, [&server](Connection& connection, const msg::GachaReq&) { shake(server, connection); });
    server.platform.on<msg::GachaRewardReq>(Access::Entered,
                                            [&server](Connection& connection, const msg::GachaRewardReq& request) {
                                                openChest(server, connection, request);
                                            });
}

} // namespace mirvo::server
