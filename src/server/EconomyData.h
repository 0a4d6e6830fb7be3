#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mirvo::server {

/// What an offer of the shop costs, in the currency named by the shop's table.
enum class Price { Diamonds, Gold };

/// One offer of the shop, as the game's shop shows it.
struct ShopOffer {
    std::uint32_t propId = 0;
    /// The shop's tab: 1 stamina, 2 diamonds, 3 gold, 4 mentor cards.
    int tab = 0;
    /// On the stamina tab, 2 sells a higher stamina cap.
    int picture = 0;
    /// What the purchase gives: the base quantity times the percentage, as the shop works it out.
    std::uint32_t amount = 0;
    Price currency = Price::Diamonds;
    std::uint32_t price = 0;
};

/// One task of the three lists.
struct TaskDefinition {
    std::uint32_t taskId = 0;
    /// 1 daily, 2 weekly, 3 monthly.
    int list = 0;
    /// The statistic it counts.
    int statistic = 0;
    std::uint32_t target = 0;
    /// What it pays: "dimond", "gold" or "exchage" tickets.
    std::string reward;
    std::uint32_t amount = 0;
};

/// A piece of goods of the ticket exchange.
struct ExchangeGoods {
    std::uint32_t id = 0;
    /// 6 Q coins, 7 phone credit, 8 goods.
    int kind = 0;
    std::string name;
    std::uint32_t price = 0;
    /// The percentage of the price that is charged.
    std::uint32_t award = 0;
    std::uint32_t amount = 0;
    /// What a new server has in stock.
    std::uint32_t stock = 0;
};

/// The shop's, the tasks' and the exchange's tables, read from the same baked files as the game reads.
struct EconomyData {
    std::vector<ShopOffer> shop;
    std::vector<TaskDefinition> tasks;
    std::vector<ExchangeGoods> exchange;

    const ShopOffer* offer(std::uint32_t propId) const;
    const TaskDefinition* task(std::uint32_t taskId) const;
    const ExchangeGoods* goods(std::uint32_t id) const;

    /// Reads each file from the first directory that holds it; a missing file leaves its table empty.
    static EconomyData load(const std::vector<std::filesystem::path>& directories);
};

/// The quantity of an offer: the shop works the percentage out in single precision and truncates.
std::uint32_t offerAmount(int num, int reward);
/// What a piece of goods costs in tickets: the percentage of the price, truncated.
std::uint32_t exchangeCost(const ExchangeGoods& goods);

} // namespace mirvo::server
