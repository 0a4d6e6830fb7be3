// The server's side of the shop, the exchange, the tasks, the achievements, the shake gift and the activities,
// against small tables of their own.

#include "server/ServerTestKit.h"
#include "tables/PropertyList.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <ctime>

namespace mirvo::test {
namespace {

// Builds one shop record. The keys, "porp_id" included, must be spelled as they are here, and the
// price goes in as text while the other numbers stay numeric. `reward` acts as a percentage of
// `num`: 60 with 110 gives 66 diamonds, and 3000 with 110 gives 3300 gold.
Value offer(int propId, int picture, const char* name, int num, int reward, const char* pay, const char* price) {
    return Value(ValueMap{{"porp_id", Value(propId)},
                          {"picture", Value(picture)},
                          {"reward", Value(reward)},
                          {"describe", Value(ValueMap{{"name", Value(name)}, {"num", Value(num)}})},
                          {"pay", Value(ValueMap{{"type", Value(pay)}, {"price", Value(price)}})}});
}

// The first two arguments are easy to swap: `list` becomes "task_type", the value clients see as
// task_type(), and `statistic` becomes "type". The reward amount is text, whereas the target is a
// number.
Value task(int list, int statistic, int target, const char* reward, const char* amount) {
    return Value(ValueMap{{"discrible", Value("任务")},
                          {"awrd_type", Value(reward)},
                          {"awrd_num", Value(amount)},
                          {"task_type", Value(list)},
                          {"type", Value(statistic)},
                          {"cond_need", Value(target)}});
}

// `award` is the percentage of `price` that is charged, so 100 with 90 costs 90 tickets. `stock`
// is written under "num" and falls with each order; `amount` is a separate field.
Value goods(int id, const char* name, int price, int award, int amount, int stock) {
    return Value(ValueMap{{"id", Value(id)},
                          {"name", Value(name)},
                          {"price", Value(price)},
                          {"award", Value(award)},
                          {"amount", Value(amount)},
                          {"num", Value(stock)}});
}

// Fixture that gives each test a server running on small known tables, plus one player whose
// balances the test chooses. Tests call player() first, because balance(), reenter() and the
// queries rely on the account it records.
class Economy : public ServerTest {
protected:
    Economy() {
        // The expected totals in the tests are worked out from these rows, so a changed price,
        // count or percentage here must be followed through there.
        const ValueMap shop{
            {"changetype_1", Value(ValueMap{{"num_1", offer(101, 1, "体力", 5, 100, "dimond", "10")},
                                            {"num_2", offer(105, 2, "体力上限+", 5, 100, "dimond", "120")}})},
            {"changetype_2", Value(ValueMap{{"num_1", offer(201, 1, "钻石", 60, 110, "gold", "9000")}})},
            {"changetype_3", Value(ValueMap{{"num_1", offer(301, 1, "金币", 3000, 110, "dimond", "30")}})},
            {"changetype_4", Value(ValueMap{{"num_1", offer(10009, 1, "导师塞尔卡×", 5, 100, "dimond", "50")}})},
        };
        m_assets.write("data/shopData.plist", formatPropertyList(Value(shop)));
        // One task for list 1, two for list 2 and one for list 3. The task test expects exactly
        // these four in the entry snapshot.
        const ValueMap tasks{
            {"id_101", task(1, 4, 3, "gold", "200")},
            {"id_201", task(2, 6, 3, "dimond", "15")},
            {"id_202", task(2, 7, 2, "gold", "1000")},
            {"id_301", task(3, 13, 1, "exchage", "20")},
        };
        m_assets.write("data/TaskData.plist", formatPropertyList(Value(tasks)));
        // The group key carries the type that a client asks for: a request with type 7 is answered
        // from "type_7".
        const ValueMap exchange{
            {"type_6", Value(ValueVector{goods(601, "Q币5个", 50, 100, 5, 2)})},
            {"type_7", Value(ValueVector{goods(701, "话费10元", 100, 90, 10, 5)})},
            {"type_8", Value(ValueVector{goods(801, "成语词典", 120, 100, 0, 1)})},
        };
        m_assets.write("data/ExchangeData.plist", formatPropertyList(Value(exchange)));
        // Started last, so that all three tables are written before the server runs.
        startServer();
    }

    /// A new player with these balances, entered; its own pushes of the entry are read already.
    std::unique_ptr<TestClient> player(std::uint32_t gold = 0, std::uint32_t diamonds = 0, std::uint32_t tickets = 0) {
        auto client = newPlayer(&m_login);
        // Discards the pushes of the entry, so that the next message a test reads is the answer to
        // its own request.
        client->pending();
        m_accid = m_login.accid();
        // The balances are written straight to the database after the entry, so the snapshot does
        // not show them; tests compare with the amounts they passed in.
        sql(fmt::format("UPDATE players SET gold = {}, diamond = {}, ticket = {} WHERE accid = {}", gold, diamonds,
                        tickets, m_accid));
        return client;
    }

    // Reads the stored value, not a pushed one, which also shows that a refusal left the row
    // alone. The column name goes into the query as it is, so it must name a column of players.
    std::int64_t balance(const char* column) {
        return scalar(fmt::format("SELECT {} FROM players WHERE accid = {}", column, m_accid));
    }

    /// Moves the clock on to the next moment that the server's local time reads hh:mm:ss.
    void advanceToLocal(int hour, int minute, int second) {
        const auto now = static_cast<std::time_t>(m_clock.wallMilliseconds() / 1000);
        std::tm local{};
        localtime_r(&now, &local);
        const int secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        const int wanted = hour * 3600 + minute * 60 + second;
        // Adding a day before the remainder keeps the step from going backwards. From 19:01:00 to
        // 12:30:00 it is 45000 - 68460 + 86400 = 62940 seconds, which lands on the next day; if
        // the time already matches, the clock stays put.
        m_clock.advance((wanted - secondOfDay + 86400) % 86400);
    }

    msg::TaskData taskOf(const google::protobuf::RepeatedPtrField<msg::TaskData>& list, std::uint32_t id) {
        for (const msg::TaskData& entry : list) {
            if (entry.task_id() == id) {
                return entry;
            }
        }
        // ADD_FAILURE is used because FAIL cannot return from a function with a result. The test
        // carries on with an empty task, so further mismatches on zeros may follow this one.
        ADD_FAILURE() << "no task " << id;
        return {};
    }

    /// The player's connection again after a new login, with a new snapshot.
    std::unique_ptr<TestClient> reenter(std::unique_ptr<TestClient> client) {
        // The old connection is dropped and the server settled before the same account logs in
        // again. The function takes ownership, so callers move their client in and keep the one
        // returned.
        client.reset();
        server().settle();
        return enter(logInAs(m_login.accname(), "908172"));
    }

    msg::LoginResponse m_login;
    // Zero until player() has run, so a query made earlier would match no player of the test.
    std::uint32_t m_accid = 0;
};

// Reads only the reply. Pushes of changed totals come after it and stay queued for the caller, who
// must read or discard them before the next request.
std::uint32_t buy(TestClient& client, std::uint32_t id, const std::string& details = "") {
    msg::BuyCommodityReq request;
    request.set_id(id);
    request.set_json_data(details);
    client.send(request);
    return client.receive<msg::BuyCommodityResp>().result();
}

// The balances run on from purchase to purchase: diamonds 200, 190, 70, 136, 106 and gold 10000,
// 1000, 4300. In each purchase whose pushes are read one by one, what was given is announced
// before what was paid.
TEST_F(Economy, AnOfferOfEachTabIsPaidForAndGivenAndTooLittleMoneyBuysNothing) {
    auto client = player(10000, 200);
    EXPECT_EQ(buy(*client, 101), 0u);
    EXPECT_EQ(client->receive<msg::UpdateBrain>().brain(), snapshot.p_info().brain() + 5);
    EXPECT_EQ(client->receive<msg::UpdateDiamond>().diamond(), 190u);

    EXPECT_EQ(buy(*client, 105), 0u) << "the stamina cap";
    EXPECT_EQ(client->receive<msg::UpdateDiamond>().diamond(), 70u);
    // The raised cap is checked in the database, as the only push read for this purchase is the
    // one for diamonds.
    EXPECT_EQ(scalar(fmt::format("SELECT max_brain FROM players WHERE accid = {}", m_accid)),
              snapshot.p_info().b_info().max_brain() + 5);

    EXPECT_EQ(buy(*client, 201), 0u) << "66 diamonds for gold";
    auto pushes = client->pending();
    // Taking everything that is pending proves that there are two pushes and no more; the
    // assertion also guards the indexing below.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].as<msg::UpdateDiamond>().diamond(), 136u);
    EXPECT_EQ(pushes[1].as<msg::UpdateGold>().gold(), 1000u);

    EXPECT_EQ(buy(*client, 301), 0u) << "3300 gold for diamonds";
    EXPECT_EQ(client->receive<msg::UpdateGold>().gold(), 4300u);
    EXPECT_EQ(client->receive<msg::UpdateDiamond>().diamond(), 106u);

    EXPECT_EQ(buy(*client, 10009), 0u) << "five mentor cards";
    client->pending();
    EXPECT_EQ(scalar(fmt::format("SELECT num FROM items WHERE accid = {} AND item_id = 10009", m_accid)), 5);
}

TEST_F(Economy, APurchaseThatTheBalanceCannotPayIsRefusedAndChangesNothing) {
    // Each balance is one short: offer 201 costs 9000 gold and offer 10009 costs 50 diamonds.
    auto client = player(8999, 49);
    // 4242 is in none of the tables and gets the same refusal. The expected result 201 is a code,
    // and matches the first offer's id only by coincidence.
    for (const std::uint32_t id : {201u, 10009u, 4242u}) {
        EXPECT_EQ(buy(*client, id), 201u) << id;
    }
    EXPECT_TRUE(client->pending().empty()) << "no totals after a refusal";
    EXPECT_EQ(balance("gold"), 8999);
    EXPECT_EQ(balance("diamond"), 49);
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM items WHERE accid = {} AND item_id = 10009", m_accid)), 0);
}

// Follows one order through tickets, stock and the stored record, then tries orders that must be
// refused.
TEST_F(Economy, AnExchangeTakesTheChargedTicketsLowersTheStockAndRecordsTheOrder) {
    auto client = player(0, 0, 150);
    msg::GetCommodityListReq list;
    list.set_type(7);
    client->send(list);
    const auto goods = client->receive<msg::GetCommodityListResp>();
    ASSERT_EQ(goods.c_list_size(), 1);
    EXPECT_EQ(goods.c_list(0).id(), 701u);
    EXPECT_EQ(goods.c_list(0).award(), 90u);
    EXPECT_EQ(goods.c_list(0).num(), 5u);

    EXPECT_EQ(buy(*client, 701, R"({"Tel":13812345678})"), 0u);
    EXPECT_EQ(client->receive<msg::UpdateTicket>().ticket(), 60u) << "90 of 100 charged";
    // The list is requested again because the first reply still holds the old stock of 5.
    client->send(list);
    EXPECT_EQ(client->receive<msg::GetCommodityListResp>().c_list(0).num(), 4u);
    // The doubled braces are fmt's escape for single ones, so the query looks for the details
    // exactly as the client sent them.
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM exchange_orders WHERE accid = {} AND goods_id = 701 AND "
                                 "details = '{{\"Tel\":13812345678}}'",
                                 m_accid)),
              1);

    // Too few tickets, details that do not fit the goods, and no stock left are all refused.
    EXPECT_EQ(buy(*client, 701, R"({"Tel":13812345678})"), 201u);
    // With plenty of tickets, the refusals that follow can only come from the details or the
    // stock, not from the balance.
    sql(fmt::format("UPDATE players SET ticket = 1000 WHERE accid = {}", m_accid));
    EXPECT_EQ(buy(*client, 601, R"({"Tel":13812345678})"), 201u) << "Q coins need a QQ number";
    EXPECT_EQ(buy(*client, 801, R"({"Name":"小明","Tel":13812345678,"Address":"杭州"})"), 201u) << "no postcode";
    EXPECT_EQ(buy(*client, 601, "not json"), 201u);
    // The same order with a postcode goes through, which pins the earlier refusal on the missing
    // field. It takes the only one in stock.
    EXPECT_EQ(buy(*client, 801, R"({"Name":"小明","Tel":13812345678,"Postcode":310000,"Address":"杭州"})"), 0u);
    client->pending();
    EXPECT_EQ(buy(*client, 801, R"({"Name":"小明","Tel":13812345678,"Postcode":310000,"Address":"杭州"})"), 201u)
        << "the only one is gone";
    // 1000 less one dictionary at 120; none of the refused orders was charged.
    EXPECT_EQ(balance("ticket"), 880);
}

TEST_F(Economy, TaskEventsCountForTheirPeriodAndAClaimPaysOnceWhenEarned) {
    auto client = player();
    const auto& tasks = snapshot.p_info().b_info().task_info().task_list();
    ASSERT_EQ(tasks.size(), 4);
    EXPECT_EQ(taskOf(tasks, 201).task_type(), 2u);
    EXPECT_EQ(taskOf(tasks, 201).cond_need(), 3u);

    // What `num` means depends on the task: an amount to add for 101, won or lost as 1 or 0 for
    // 201, and a topic's number for 202.
    const auto report = [&](std::uint32_t id, std::uint32_t num) {
        msg::StatisticTaskInfoReq event;
        event.set_task_id(id);
        event.set_num(num);
        client->send(event);
        return client->receive<msg::StatisticTaskInfoResp>().result();
    };
    // The results tell the cases apart: 0 pays, 1 means not earned or unknown, 827 means already
    // claimed.
    const auto claim = [&](std::uint32_t id) {
        msg::GetTaskAwardReq request;
        request.set_task_id(id);
        client->send(request);
        return client->receive<msg::GetTaskAwardResp>().result();
    };
    // Asks for the list anew each time, since the snapshot keeps the counts from the entry.
    const auto listed = [&](std::uint32_t id) {
        client->send(msg::TaskInfoReq());
        return taskOf(client->receive<msg::TaskInfoResp>().task_list(), id);
    };

    EXPECT_EQ(report(101, 2), 0u);
    EXPECT_EQ(claim(101), 1u) << "not earned yet";
    // 2 + 1 reaches the target of 3, so reports add up instead of replacing each other.
    EXPECT_EQ(report(101, 1), 0u);
    EXPECT_EQ(claim(101), 0u);
    EXPECT_EQ(client->receive<msg::UpdateGold>().gold(), 200u);
    EXPECT_EQ(claim(101), 827u);
    EXPECT_EQ(listed(101).awarded(), 1u);

    // A lost duel ends the streak; topics count once each.
    for (const std::uint32_t num : {1u, 1u, 0u, 1u}) {
        report(201, num);
    }
    // The streak went 1, 2, 0, 1.
    EXPECT_EQ(listed(201).cond_curt(), 1u);
    for (const std::uint32_t topic : {14u, 20u, 14u}) {
        report(202, topic);
    }
    const auto topics = listed(202);
    // Three reports give a count of 2, because topic 14 came twice.
    EXPECT_EQ(topics.cond_curt(), 2u);
    EXPECT_THAT(topics.topic_list(), ::testing::ElementsAre(14u, 20u));
    EXPECT_EQ(report(999, 1), 1u) << "no such task";

    // A new day starts the daily list afresh; the week's counts stay.
    m_clock.advance(24 * 3600);
    EXPECT_EQ(listed(101).cond_curt(), 0u);
    // The claimed mark is cleared along with the count, so the task can be earned again.
    EXPECT_EQ(listed(101).awarded(), 0u);
    EXPECT_EQ(listed(201).cond_curt(), 1u);
    EXPECT_EQ(listed(202).cond_curt(), 2u);
}

// Covers which reports the server accepts, which slot each one changes, and that a title can be
// worn only after its condition is met.
TEST_F(Economy, AchievementReportsAddToTheirSlotsAndATitleIsWornOnlyOnceReached) {
    auto client = player();
    const auto report = [&](std::uint32_t type, std::uint32_t subtype, std::uint32_t value) {
        msg::SetAchievementReq request;
        request.set_type(type);
        request.set_subtype(subtype);
        request.set_value(value);
        client->send(request);
        return client->receive<msg::SetAchievementResp>().result();
    };
    const auto wear = [&](std::uint32_t id) {
        msg::SetShowAchievementReq request;
        request.set_id(id);
        client->send(request);
        return client->receive<msg::SetShowAchievementResp>().result();
    };

    EXPECT_EQ(wear(1), 1u) << "ten levels are not passed yet";
    EXPECT_EQ(report(1, 0, 10), 0u);
    EXPECT_EQ(report(4, 0, 3), 0u);
    // This report touches two slots: it raises slot 4 and clears slot 3, which the report before
    // had set to 3.
    EXPECT_EQ(report(5, 0, 1), 0u) << "a win ends the losing streak";
    EXPECT_EQ(report(10, 1, 40), 0u) << "the second topic of the pair";
    EXPECT_EQ(report(13, 0, 1), 0u);
    EXPECT_EQ(report(7, 0, 1), 1u) << "the server counts the competition's ranking itself";
    // Type 10 has two subtypes, 0 and 1, so 2 is refused.
    EXPECT_EQ(report(10, 2, 1), 1u);
    EXPECT_EQ(wear(1), 0u);
    EXPECT_EQ(wear(40), 0u);
    EXPECT_EQ(wear(16), 1u);
    EXPECT_EQ(wear(42), 1u);

    // The counters are read from the snapshot, which is only renewed by entering again; this also
    // proves that they were stored.
    client = reenter(std::move(client));
    const auto& counters = snapshot.p_info().b_info().achievement();
    ASSERT_EQ(counters.size(), 16);
    EXPECT_EQ(counters.Get(0), 10u);
    EXPECT_EQ(counters.Get(3), 0u);
    EXPECT_EQ(counters.Get(4), 1u);
    // Slots do not simply follow the type: type 10 with subtype 1 lands in slot 10, and type 13 in
    // slot 14.
    EXPECT_EQ(counters.Get(10), 40u);
    EXPECT_EQ(counters.Get(14), 1u);
    // The refused attempts with 16 and 42 came after 40 and did not replace it.
    EXPECT_EQ(snapshot.p_info().b_info().title(), 40u) << "the title worn last";
}

// The scripted rolls decide each outcome, so their number and order must match the draws the
// server makes.
TEST_F(Economy, AShakeSpendsADrawAWinWaitsForItsChestAndTheChestGivesTheRewardBehindIt) {
    auto client = player();
    const auto shake = [&] {
        client->send(msg::GachaReq());
        return client->receive<msg::GachaResp>();
    };
    const auto open = [&](std::uint32_t chest) {
        msg::GachaRewardReq request;
        request.set_gacha_id(chest);
        client->send(request);
        return client->receive<msg::GachaRewardResp>();
    };

    // A roll of 99 loses and a roll of 0 wins. The loss still uses up one of the ten daily draws.
    m_chance.script({99});
    auto lost = shake();
    EXPECT_EQ(lost.isgacha(), 0u);
    EXPECT_EQ(lost.off_gacha_num(), 9u);
    EXPECT_EQ(open(1).result(), 1u) << "nothing to open";

    m_chance.script({0});
    auto won = shake();
    EXPECT_EQ(won.isgacha(), 1u);
    EXPECT_EQ(won.off_gacha_num(), 8u);
    EXPECT_EQ(won.off_reward_num(), 2u);
    // No roll is scripted for this shake, because a waiting win is reported again without drawing.
    auto again = shake();
    EXPECT_EQ(again.isgacha(), 1u) << "the win still waits";
    EXPECT_EQ(again.off_gacha_num(), 8u) << "and costs no draw";

    // Gold 200 in chest 1, a card of 10009 in chest 2, a day of VIP in chest 3.
    m_chance.script({0, 26 + 12 + 14 + 6 + 14 + 5 + 5, 99});
    // A chest that does not exist is refused without using a roll; the three scripted values are
    // still there for the next call.
    EXPECT_EQ(open(4).result(), 1u);
    // All three chests are revealed, but only the chosen one is paid out.
    const auto chests = open(2);
    ASSERT_EQ(chests.result(), 0u);
    ASSERT_EQ(chests.gacha_list_size(), 3);
    EXPECT_EQ(chests.gacha_list(0).type(), 1u);
    EXPECT_EQ(chests.gacha_list(0).num(), 200u);
    EXPECT_EQ(chests.gacha_list(1).type(), 4u);
    EXPECT_EQ(chests.gacha_list(1).id(), 10009u);
    EXPECT_EQ(chests.gacha_list(2).type(), 6u);
    EXPECT_TRUE(client->pending().empty()) << "a card changes no currency";
    EXPECT_EQ(scalar(fmt::format("SELECT num FROM items WHERE accid = {} AND item_id = 10009", m_accid)), 1);
    // The 200 gold shown in chest 1 was not the player's choice, so the balance stays at zero.
    EXPECT_EQ(balance("gold"), 0);
    EXPECT_EQ(open(2).result(), 1u) << "once";

    // Eight draws remain after one loss and one win, and each needs a losing roll so that no win
    // is left waiting.
    m_chance.script({99, 99, 99, 99, 99, 99, 99, 99});
    for (int i = 0; i < 8; ++i) {
        shake();
    }
    const auto none = shake();
    EXPECT_EQ(none.result(), 884u);
    EXPECT_EQ(none.off_gacha_num(), 0u);

    // vip_until is in seconds while the clock gives milliseconds, hence the division; the extra
    // 3600 makes the status last another hour.
    sql(fmt::format("UPDATE players SET vip_until = {} WHERE accid = {}", m_clock.wallMilliseconds() / 1000 + 3600,
                    m_accid));
    m_chance.script({99});
    // Twelve draws less the ten already used and this one leave 1.
    EXPECT_EQ(shake().off_gacha_num(), 1u) << "a VIP draws twelve times a day";
    client = reenter(std::move(client));
    // The snapshot counts draws used, 10 + 1 = 11, whereas off_gacha_num counts those left.
    EXPECT_EQ(snapshot.p_info().b_info().gacha_info().num(), 11u);
}

TEST_F(Economy, ActivitiesPayForSharesAndFriendsOnceAndForEachWindowOnceADay) {
    auto client = player();
    // The results separate the reasons: 1 is not earned, 826 is outside the time window, 827 is
    // already claimed.
    const auto claim = [&](std::uint32_t id) {
        msg::GetActivityAwardReq request;
        request.set_id(id);
        client->send(request);
        return client->receive<msg::GetActivityAwardResp>().result();
    };

    EXPECT_EQ(claim(1), 1u) << "no share yet";
    for (int i = 0; i < 2; ++i) {
        client->send(msg::AddShareNumReq());
        const auto counted = client->next();
        ASSERT_TRUE(counted) << "a share is answered, or the client's wait ends in a network error";
        EXPECT_EQ(counted->messageId, 0x0D04u);
    }
    EXPECT_EQ(claim(1), 0u);
    EXPECT_EQ(client->receive<msg::UpdateDiamond>().diamond(), 10u);
    EXPECT_EQ(claim(1), 827u);
    // Two shares are enough for activity 1 but not for activity 2.
    EXPECT_EQ(claim(2), 1u);

    EXPECT_EQ(claim(5), 1u) << "a new player has one friend";
    // Nine rows plus the friend each new player starts with make ten, which earns activity 5 but
    // not 12.
    for (int id = 0; id < 9; ++id) {
        sql(fmt::format("INSERT INTO friends (accid, friend_id, added_at) VALUES ({}, {}, 0)", m_accid, 30000 + id));
    }
    EXPECT_EQ(claim(5), 0u);
    client->pending();
    EXPECT_EQ(claim(12), 1u);

    advanceToLocal(11, 59, 59);
    EXPECT_EQ(claim(9), 826u);
    // One second takes the clock from 11:59:59 to 12:00:00, so the opening moment itself belongs
    // to the window.
    m_clock.advance(1);
    EXPECT_EQ(claim(9), 0u);
    EXPECT_GT(client->receive<msg::UpdateBrain>().brain(), 0u);
    EXPECT_EQ(claim(9), 827u);
    advanceToLocal(18, 0, 59);
    EXPECT_EQ(claim(10), 0u);
    client->pending();
    advanceToLocal(19, 0, 59);
    EXPECT_EQ(claim(11), 826u);
    // 827 and not 826 shows that the window of activity 10 is still open at 19:00:59.
    EXPECT_EQ(claim(10), 827u);
    advanceToLocal(19, 1, 0);
    // The window is checked before the claim: this reward was already taken, yet the answer is now
    // 826.
    EXPECT_EQ(claim(10), 826u) << "the window has closed";
    // 12:30 has passed for today, so the clock runs on over midnight and the daily claims start
    // again.
    advanceToLocal(12, 30, 0);
    EXPECT_EQ(claim(9), 0u) << "a new day";
    client->pending();
    EXPECT_EQ(claim(1), 827u) << "the share reward stays claimed";

    client = reenter(std::move(client));
    // The share count outlives both the change of day and the new login.
    EXPECT_EQ(snapshot.p_info().b_info().share_num(), 2u);
}

} // namespace
} // namespace mirvo::test
