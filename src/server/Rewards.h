#pragma once

#include "wire/Messages.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mirvo::server {

struct Server;
class Connection;

/// The four balances that the client shows and never changes itself.
enum class Currency { Gold, Diamond, Stamina, Ticket };

/// Something given to a player: a currency, mentor cards, days of VIP or a higher stamina cap.
struct Reward {
    msg::ItemType type = msg::GOLD;
    /// The item, for the item kinds.
    std::uint32_t itemId = 0;
    std::uint32_t amount = 0;
};

/// The mentor cards, by item id: delvo fills in the answer and kalep strikes out wrong characters on the own
/// board; selka shuffles and belko blinks the opponent's candidates.
inline constexpr std::uint32_t kDelvo = 10007;
inline constexpr std::uint32_t kKalep = 10008;
inline constexpr std::uint32_t kSelka = 10009;
inline constexpr std::uint32_t kBelko = 10010;
inline constexpr std::uint32_t kMentorItems[] = {kDelvo, kKalep, kSelka, kBelko};

/// What a mentor's skill costs without a card: belko and kalep take gold, delvo and selka diamonds.
inline constexpr std::uint32_t kMentorGoldPrice = 800;
inline constexpr std::uint32_t kMentorDiamondPrice = 12;

/// Pays for one use of a mentor's skill, inside the running transaction: a card when the player holds one, else
/// the price. False, and nothing taken, when the item is no mentor's or the player has neither; `changed` then
/// names the balance that was charged, if any.
bool useMentorItem(Server& server, std::uint32_t accid, std::uint32_t itemId, std::vector<Currency>& changed);

/// Gives the reward, inside the running transaction; tells which balances it changed.
std::vector<Currency> grant(Server& server, std::uint32_t accid, const Reward& reward);

/// Sends the connection's player the totals of these balances, as the client expects after each change.
void pushTotals(Server& server, Connection& connection, const std::vector<Currency>& currencies);

} // namespace mirvo::server
