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

/// The mentor cards, by item id.
inline constexpr std::uint32_t kMentorItems[] = {10007, 10008, 10009, 10010};

/// Gives the reward, inside the running transaction; tells which balances it changed.
std::vector<Currency> grant(Server& server, std::uint32_t accid, const Reward& reward);

/// Sends the connection's player the totals of these balances, as the client expects after each change.
void pushTotals(Server& server, Connection& connection, const std::vector<Currency>& currencies);

} // namespace mirvo::server
