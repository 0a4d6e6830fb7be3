// The shop and the ticket exchange, which one request serves: a prop id of the shop's table buys an offer for
// diamonds or gold, the id of a piece of goods exchanges tickets for it. The two tables keep their ids apart.
// An exchange lowers the stock and records the order with the delivery details; nothing is delivered.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"
#include "tables/Json.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kRefused = 201;
constexpr int kStaminaTab = 1;
constexpr int kDiamondTab = 2;
constexpr int kGoldTab = 3;
constexpr int kStaminaCapPicture = 2;

constexpr int kQCoins = 6;
constexpr int kPhoneCredit = 7;
constexpr int kGoods = 8;

/// What an offer gives.
Reward rewardOf(const ShopOffer& offer) {
    switch (offer.tab) {
    case kStaminaTab:
        return {offer.picture == kStaminaCapPicture ? msg::BRAIN_MAX : msg::BRAIN, 0, offer.amount};
    case kDiamondTab:
        return {msg::DIAMOND, 0, offer.amount};
    case kGoldTab:
        return {msg::GOLD, 0, offer.amount};
    default:
        // The mentor tab sells the cards under their own item ids.
        return {offer.propId == 10009 || offer.propId == 10010 ? msg::TEACHER_SKILL_ATTACK : msg::TEACHER_SKILL_PLUS,
                offer.propId, offer.amount};
    }
}

/// Takes the amount off the balance if it is there; false, and nothing taken, when it is not.
bool pay(Server& server, std::uint32_t accid, const char* column, std::uint32_t amount) {
    return server.database.run(fmt::format("UPDATE players SET {0} = {0} - ? WHERE accid = ? AND {0} >= ?", column),
                               amount, accid, amount) == 1;
}

/// Whether the delivery details hold what the goods' kind needs: a QQ number, a phone number, or name, phone,
/// postcode and address. The exchange form writes them as a JSON object.
bool detailsFit(int kind, const std::string& json) {
    rapidjson::Document details;
    if (details.Parse(json.c_str(), json.size()).HasParseError() || !details.IsObject()) {
        return false;
    }
    const auto number = [&details](const char* name) {
        return details.HasMember(name) && details[name].IsInt64() && details[name].GetInt64() > 0;
    };
    const auto text = [&details](const char* name) {
        return details.HasMember(name) && details[name].IsString() && details[name].GetStringLength() > 0;
    };
    switch (kind) {
    case kQCoins:
        return number("QQ");
    case kPhoneCredit:
        return number("Tel");
    case kGoods:
        return text("Name") && number("Tel") && number("Postcode") && text("Address");
    default:
        return false;
    }
}

std::uint32_t stockOf(Server& server, std::uint32_t goodsId) {
    return static_cast<std::uint32_t>(
        server.database.integer("SELECT stock FROM exchange_stock WHERE goods_id = ?", goodsId).value_or(0));
}

void answer(Connection& connection, std::uint32_t result) {
    msg::BuyCommodityResp reply;
    reply.set_result(result);
    connection.send(reply);
}

void buy(Server& server, Connection& connection, const ShopOffer& offer) {
    const std::uint32_t accid = connection.accid();
    const bool inGold = offer.currency == Price::Gold;
    if (!pay(server, accid, inGold ? "gold" : "diamond", offer.price)) {
        answer(connection, kRefused);
        return;
    }
    std::vector<Currency> changed = grant(server, accid, rewardOf(offer));
    const Currency paid = inGold ? Currency::Gold : Currency::Diamond;
    if (std::find(changed.begin(), changed.end(), paid) == changed.end()) {
        changed.push_back(paid);
    }
    spdlog::info("account {} bought offer {}", accid, offer.propId);
    answer(connection, 0);
    pushTotals(server, connection, changed);
}

void exchange(Server& server, Connection& connection, const ExchangeGoods& goods, const std::string& details) {
    const std::uint32_t accid = connection.accid();
    if (!detailsFit(goods.kind, details) || stockOf(server, goods.id) == 0 ||
        !pay(server, accid, "ticket", exchangeCost(goods))) {
        answer(connection, kRefused);
        return;
    }
    server.database.run("UPDATE exchange_stock SET stock = stock - 1 WHERE goods_id = ?", goods.id);
    server.database.run(
        "INSERT INTO exchange_orders (accid, goods_id, cost, details, ordered_at) VALUES (?, ?, ?, ?, ?)", accid,
        goods.id, exchangeCost(goods), details, server.now());
    spdlog::info("account {} ordered goods {}", accid, goods.id);
    answer(connection, 0);
    pushTotals(server, connection, {Currency::Ticket});
}

} // namespace

void installShop(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS exchange_stock (
            goods_id INTEGER PRIMARY KEY,
            stock INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS exchange_orders (
            id INTEGER PRIMARY KEY,
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            goods_id INTEGER NOT NULL,
            cost INTEGER NOT NULL,
            details TEXT NOT NULL,
            ordered_at INTEGER NOT NULL);
    )");
    // Goods new to the table come in with their first stock; the stock of the others is the server's own.
    for (const ExchangeGoods& goods : server.data.economy.exchange) {
        server.database.run("INSERT OR IGNORE INTO exchange_stock (goods_id, stock) VALUES (?, ?)", goods.id,
                            goods.stock);
    }

    server.platform.on<msg::GetCommodityListReq>(
        Access::Entered, [&server](Connection& connection, const msg::GetCommodityListReq& request) {
            msg::GetCommodityListResp reply;
            reply.set_type(request.type());
            for (const ExchangeGoods& goods : server.data.economy.exchange) {
                if (goods.kind != static_cast<int>(request.type())) {
                    continue;
                }
                msg::CommodityInfo& entry = *reply.add_c_list();
                entry.set_id(goods.id);
                entry.set_name(goods.name);
                entry.set_type(static_cast<std::uint32_t>(goods.kind));
                entry.set_price(goods.price);
                entry.set_award(goods.award);
                entry.set_amount(goods.amount);
                entry.set_num(stockOf(server, goods.id));
            }
            connection.send(reply);
        });

    server.platform.on<msg::BuyCommodityReq>(Access::Entered,
                                             [&server](Connection& connection, const msg::BuyCommodityReq& request) {
                                                 const EconomyData& economy = server.data.economy;
                                                 if (const ShopOffer* offer = economy.offer(request.id())) {
                                                     buy(server, connection, *offer);
                                                 } else if (const ExchangeGoods* goods = economy.goods(request.id())) {
                                                     exchange(server, connection, *goods, request.json_data());
                                                 } else {
                                                     answer(connection, kRefused);
                                                 }
                                             });
}

} // namespace mirvo::server
