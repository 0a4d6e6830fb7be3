/*
 * Reads three property-list tables into the plain rows of EconomyData and answers lookups and
 * price sums from them. load goes through the shop tabs, the tasks and the exchange kinds in turn,
 * fetching each table through readTable, so a missing file empties only its own vector. Most
 * unsigned figures pass through count, which keeps negative numbers out of them. The lookups
 * return pointers into the vectors, so a pointer holds only while the EconomyData lives and its
 * vectors are not changed.
 */
#include "server/EconomyData.h"

#include "tables/PropertyList.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

namespace mirvo::server {
namespace {

constexpr char kShopFile[] = "data/shopData.plist";
constexpr char kTaskFile[] = "data/TaskData.plist";
constexpr char kExchangeFile[] = "data/ExchangeData.plist";
constexpr int kShopTabs = 4;
constexpr int kExchangeKinds[] = {6, 7, 8};
constexpr char kPaidInGold[] = "gold";

/// The table of the first directory that holds the file; an empty one, with a warning, when none does.
ValueMap readTable(const std::vector<std::filesystem::path>& directories, const char* name, const char* without) {
    // Earlier directories win and the file is taken whole: tables of the same name are not merged.
    for (const auto& directory : directories) {
        // With an error code, a directory that cannot be examined counts as not holding the file
        // instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(directory / name, error)) {
            return readPropertyListFile(directory / name);
        }
    }
    spdlog::warn("{} not found: {}", name, without);
    return {};
}

// The clamp comes before the cast: -1 cast directly would become 4294967295, a huge price or
// amount.
std::uint32_t count(const Value& value) {
    return static_cast<std::uint32_t>(std::max(0, value.asInt()));
}

// The member pointer lets one search serve all three row types. It is linear, so the rows need no
// order, and the first of several rows with the same id wins.
template <class Row>
const Row* findById(const std::vector<Row>& rows, std::uint32_t Row::*id, std::uint32_t wanted) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.*id == wanted; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

std::uint32_t offerAmount(int num, int reward) {
    // For num 5 and reward 150 the factor is 1.5 and the product 7.5, which gives 7. A negative
    // product gives 0.
    const auto factor = static_cast<float>(reward / 100.0);
    return static_cast<std::uint32_t>(std::max(0.0f, static_cast<float>(num) * factor));
}

std::uint32_t exchangeCost(const ExchangeGoods& goods) {
    // Dividing by 100.0 first moves the whole sum to floating point, so a percentage under 100
    // does not vanish in integer division: award 95 and price 30 give 28.5, so 28 tickets.
    return static_cast<std::uint32_t>(goods.award / 100.0 * goods.price);
}

const ShopOffer* EconomyData::offer(std::uint32_t propId) const {
    return findById(shop, &ShopOffer::propId, propId);
}

const TaskDefinition* EconomyData::task(std::uint32_t taskId) const {
    return findById(tasks, &TaskDefinition::taskId, taskId);
}

const ExchangeGoods* EconomyData::goods(std::uint32_t id) const {
    return findById(exchange, &ExchangeGoods::id, id);
}

EconomyData EconomyData::load(const std::vector<std::filesystem::path>& directories) {
    EconomyData data;
    const ValueMap shop = readTable(directories, kShopFile, "the shop sells nothing");
    for (int tab = 1; tab <= kShopTabs; ++tab) {
        const auto tabEntry = shop.find(fmt::format("changetype_{}", tab));
        if (tabEntry == shop.end()) {
            continue;
        }
        const ValueMap& rows = tabEntry->second.asMap();
        // Rows are asked for by number, which keeps them in numeric order whatever order the map
        // has. The map's size bounds the walk, so the keys need to run from num_1 without gaps for
        // every row to be reached.
        for (std::size_t row = 1; row <= rows.size(); ++row) {
            const auto found = rows.find(fmt::format("num_{}", row));
            if (found == rows.end()) {
                continue;
            }
            const Value& entry = found->second;
            ShopOffer offer;
            offer.propId = count(entry["porp_id"]);
            offer.tab = tab;
            offer.picture = entry["picture"].asInt();
            offer.amount = offerAmount(entry["describe"]["num"].asInt(), entry["reward"].asInt());
            // Only the exact text "gold" selects gold; any other text means diamonds.
            offer.currency = entry["pay"]["type"].asString() == kPaidInGold ? Price::Gold : Price::Diamonds;
            offer.price = count(entry["pay"]["price"]);
            data.shop.push_back(offer);
        }
    }

    for (const auto& [key, entry] : readTable(directories, kTaskFile, "no tasks are handed out")) {
        TaskDefinition task;
        // The id is the part of the key after its first underscore, so "task_12" gives 12. Without
        // an underscore, npos + 1 wraps to 0 and the whole key is taken.
        task.taskId = count(Value(key.substr(key.find('_') + 1)));
        task.list = entry["task_type"].asInt();
        task.statistic = entry["type"].asInt();
        task.target = count(entry["cond_need"]);
        task.reward = entry["awrd_type"].asString();
        task.amount = count(entry["awrd_num"]);
        data.tasks.push_back(task);
    }
    // The lists show the tasks in the order of their ids.
    std::sort(data.tasks.begin(), data.tasks.end(),
              [](const TaskDefinition& a, const TaskDefinition& b) { return a.taskId < b.taskId; });

    const ValueMap exchange = readTable(directories, kExchangeFile, "the exchange has no goods");
    // Goods end up grouped by kind in the order of kExchangeKinds, and within a kind in the order
    // of the file's list.
    for (const int kind : kExchangeKinds) {
        const auto found = exchange.find(fmt::format("type_{}", kind));
        if (found == exchange.end()) {
            continue;
        }
        for (const Value& entry : found->second.asVector()) {
            ExchangeGoods goods;
            goods.id = count(entry["id"]);
            goods.kind = kind;
            goods.name = entry["name"].asString();
            goods.price = count(entry["price"]);
            goods.award = count(entry["award"]);
            goods.amount = count(entry["amount"]);
            goods.stock = count(entry["num"]);
            data.exchange.push_back(goods);
        }
    }
    return data;
}

} // namespace mirvo::server
