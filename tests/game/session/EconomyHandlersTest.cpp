/*
 * Hands server messages about balances, goods, gifts and rewards to the session and checks what
 * the store then holds and what the player is told. Each test fills a message, passes it in
 * through deliver, and reads the result back from store() or session(). Posts collects the
 * notifications named in its constructor, as pairs of name and payload, while routed.opened
 * collects the tips. Most effects are there as soon as deliver returns, but the gift replies set
 * flags that a later tick turns into notifications, so that test has to run game time as well.
 */
#include "SessionFixture.h"

#include "game/kit/MoneyBar.h"
#include "game/session/SessionNotifications.h"
#include "wire/MessageCatalogue.h"

#include <optional>

namespace mirvo::test {
namespace {

class EconomyHandlers : public SessionTest {};

TEST_F(EconomyHandlers, PushedTotalsReplaceTheBalanceOnlyForTheOwnAccountAndWithAnAmount) {
    Posts posts{kUpdateGold, kUpdateDiamond, kUpdateStamina, kUpdateTicket};
    constexpr std::uint32_t kOwn = 12345678;
    // A reference into the store, so the expectations below read the live balance after each
    // delivery and not a copy taken here.
    OwnInformation& own = store()._userData._OwnInformation;
    own._accid = static_cast<int>(kOwn);
    own._gold = 100;
    own._diamond = 40;
    own._brain = 9;
    own._ticket = 2;

    // For nobody, for another player, and no total at all, which is not a total of 0.
    for (const auto& [accid, amount] : {std::pair<std::uint32_t, std::optional<std::uint32_t>>{0, 5},
                                        {kOwn + 1, 7},
                                        {99, 3'000'000},
                                        {kOwn, std::nullopt}}) {
        // The messages are built anew in each round. One reused from the round before would still
        // carry its amount, and the last case needs the amount to be absent.
        msg::UpdateGold gold;
        gold.set_accid(accid);
        msg::UpdateDiamond diamond;
        diamond.set_accid(accid);
        msg::UpdateBrain brain;
        brain.set_accid(accid);
        msg::UpdateTicket ticket;
        ticket.set_accid(accid);
        // Without a value the field stays unset, and protobuf then reads it as 0. A handler that
        // did not ask whether the field is present would turn the 100 gold into 0.
        if (amount) {
            gold.set_gold(*amount);
            diamond.set_diamond(*amount);
            brain.set_brain(*amount);
            ticket.set_ticket(*amount);
        }
        deliver(gold);
        deliver(diamond);
        deliver(brain);
        deliver(ticket);
    }
    EXPECT_EQ(own._gold, 100);
    EXPECT_EQ(own._diamond, 40);
    EXPECT_EQ(own._brain, 9);
    EXPECT_EQ(own._ticket, 2);
    // A total that is turned away posts nothing either, so no screen redraws for another player's
    // money.
    EXPECT_TRUE(posts.seen.empty());

    msg::UpdateGold gold;
    gold.set_accid(kOwn);
    gold.set_gold(3'000'000'000u); // beyond a signed 32-bit count
    deliver(gold);
    msg::UpdateDiamond diamond;
    diamond.set_accid(kOwn);
    // This is 2^31, one more than a signed 32-bit int can hold.
    diamond.set_diamond(2'147'483'648u);
    deliver(diamond);
    msg::UpdateBrain brain;
    brain.set_accid(kOwn);
    brain.set_brain(15);
    deliver(brain);
    msg::UpdateTicket ticket;
    ticket.set_accid(kOwn);
    ticket.set_ticket(3);
    deliver(ticket);
    // Kept in a signed 32-bit int, this gold would read back as 3,000,000,000 - 4,294,967,296 =
    // -1,294,967,296.
    EXPECT_EQ(own._gold, 3'000'000'000);
    EXPECT_EQ(own._diamond, 2'147'483'648);
    EXPECT_EQ(own._brain, 15);
    EXPECT_EQ(own._ticket, 3);
    // The notifications come in the order of the deliveries. The brain total is announced as
    // kUpdateStamina, and the ticket one carries its own name as payload where the other three
    // carry an empty one.
    EXPECT_EQ(posts.seen,
              (std::vector<std::pair<std::string, std::string>>{
                  {kUpdateGold, ""}, {kUpdateDiamond, ""}, {kUpdateStamina, ""}, {kUpdateTicket, kUpdateTicket}}));
}

TEST_F(EconomyHandlers, TheExchangeGoodsReplaceTheWholeList) {
    Posts posts{kNotificationMallList};
    // Three old ids stand in the list beforehand, so a handler that appended would leave four
    // entries instead of one.
    store()._userData._mall.v_id = {1, 2, 3};
    msg::GetCommodityListResp reply;
    auto* goods = reply.add_c_list();
    goods->set_id(40);
    goods->set_name("充电宝");
    goods->set_price(300);
    goods->set_num(9);
    deliver(reply);
    const Mall& mall = store().getUserInfo()._mall;
    EXPECT_EQ(mall.v_id, (std::vector<int>{40}));
    EXPECT_EQ(mall.v_name, (std::vector<std::string>{"充电宝"}));
    // The reply sets no flag, yet the column gets an entry of 0. The columns are read by a shared
    // index, so each needs an entry for each row.
    EXPECT_EQ(mall.v_flag, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(mall.v_num, (std::vector<std::int64_t>{9}));

    // A reply without rows is a valid answer: it empties the list and still posts, which makes the
    // second notification.
    deliver(msg::GetCommodityListResp());
    EXPECT_TRUE(store().getUserInfo()._mall.v_id.empty());
    EXPECT_EQ(posts.seen.size(), 2u);

    // The player asked for one kind and then another: the first kind's list, coming late, is not taken.
    store().sendDataToServerMall(6);
    // The later request makes 7 the kind that is waited for, so a reply of type 6 is out of date
    // from here on.
    store().sendDataToServerMall(7);
    msg::GetCommodityListResp late;
    late.set_type(6);
    late.add_c_list()->set_id(61);
    deliver(late);
    msg::GetCommodityListResp asked;
    asked.set_type(7);
    asked.add_c_list()->set_id(71);
    asked.add_c_list()->set_id(72);
    deliver(asked);
    // The late list comes once before the awaited one and once after it, because it must neither
    // fill the list early nor overwrite the right one.
    deliver(late);
    EXPECT_EQ(store().getUserInfo()._mall.v_id, (std::vector<int>{71, 72}));
    // Two posts from the replies above and one for kind 7; the two late lists posted nothing.
    EXPECT_EQ(posts.seen.size(), 3u);
}

TEST_F(EconomyHandlers, TheShakeGiftRepliesWakeItsScreenAtTheNextTick) {
    Posts posts{kNotificationShakeReply, kNotificationChestReply};
    msg::GachaResp shake;
    // A value of 1 marks the shake as won; further down a 2 marks it as lost.
    shake.set_isgacha(1);
    shake.set_off_gacha_num(4);
    deliver(shake);
    EXPECT_TRUE(store().getUserInfo()._isShakeDone);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gachaNum, 4);

    msg::GachaRewardResp chest;
    // The kinds kept differ from the types on the wire. Type 4 with id 10009 is kept as kind 6
    // with count 1, type 6 as kind 9 with count 7, and type 2 stays kind 2 with count 20.
    for (auto [type, id, num] : {std::tuple{4u, 10009u, 1u}, std::tuple{6u, 0u, 7u}, std::tuple{2u, 0u, 20u}}) {
        auto* reward = chest.add_gacha_list();
        reward->set_type(type);
        reward->set_id(id);
        reward->set_num(num);
    }
    // Leftovers of an earlier chest. Both lists must be replaced together, since a kind and its
    // count share an index.
    session().gachaRewardKinds = {3};
    session().gachaRewardCounts = {1};
    deliver(chest);
    // Only this chest's rewards, not what an earlier one left.
    EXPECT_EQ(session().gachaRewardKinds, (std::vector<int>{6, 9, 2}));
    EXPECT_EQ(session().gachaRewardCounts, (std::vector<std::int64_t>{1, 7, 20}));

    run(0.25); // the tick takes both flags, and 0.2 s later both notifications come
    EXPECT_TRUE(posts.seen.empty());
    // The waits add up to 0.45 s, enough for the tick and the 0.2 s that follow it.
    run(0.2);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationShakeReply, kNotificationChestReply}));
    // The tick has used up the flag, so the same reply does not wake the screen a second time.
    EXPECT_FALSE(store().getUserInfo()._isShakeAllowed);

    // A refused chest shows no tip and keeps the list, but still wakes the screen; a lost shake is lost.
    chest.set_result(884);
    deliver(chest);
    EXPECT_EQ(session().gachaRewardKinds.size(), 3u);
    // No time runs after this delivery, so the flag is still waiting for its tick.
    EXPECT_TRUE(store().getUserInfo()._isRewardAllowed);
    // The streamed part of a gtest check is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(routed.opened.empty()) << routed.opened.front();
    shake.set_isgacha(2);
    deliver(shake);
    EXPECT_FALSE(store().getUserInfo()._isShakeDone);
}

TEST_F(EconomyHandlers, PurchasesActivitiesAndGiftCodesSaySoOnlyWhenTheyWorked) {
    Posts posts{kNotificationBuyProp, kNotificationActivityAward};
    // No result is set, which reads as 0, the value for success.
    msg::BuyCommodityResp bought;
    deliver(bought);
    // The same message goes out again with another result, so success and refusal differ in
    // nothing else.
    bought.set_result(201);
    deliver(bought);
    msg::GetActivityAwardResp activity;
    activity.set_result(0);
    deliver(activity);
    activity.set_result(827);
    deliver(activity);
    msg::GetPrivilegeCodeAwardResp code;
    code.set_result(0);
    deliver(code);
    code.set_result(940);
    deliver(code);
    EXPECT_EQ(posts.seen, (std::vector<std::pair<std::string, std::string>>{
                              {kNotificationBuyProp, kNotificationBuyProp}, {kNotificationActivityAward, ""}}));
    // The purchase and the award that worked are told by notification and open no tip. The gift
    // code is the one whose success is told by a tip, so three refusals and one success stand
    // here, in order of delivery.
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 购买失败", "tip 已经领取过该奖励",
                                                       "tip 兑换成功,奖励已发送到您的邮箱", "tip 数据为空"}));
}

TEST_F(EconomyHandlers, CountsOfTwoToTheThirtyOneAndMoreAreKeptWhole) {
    // Widens a stored value with the sign of its own type. A field narrowed to int would turn
    // 0x80000000 into -2,147,483,648 here and fail against the 2,147,483,648 that was sent.
    const auto wide = [](auto stored) { return static_cast<std::int64_t>(stored); };
    // The wire's unsigned 32 bits, from the first that a signed int would show negative to the largest.
    std::uint32_t accid = 4242;
    for (const std::uint32_t count : {0x8000'0000U, 0xC000'0001U, 0xFFFF'FFFFU}) {
        SCOPED_TRACE(count);
        const auto whole = static_cast<std::int64_t>(count);
        ++accid; // each a player of its own, whose snapshot is the whole state
        msg::EnterPlatResp entry;
        entry.set_result(0);
        msg::PlayerInfo& player = *entry.mutable_p_info();
        player.set_accid(accid);
        player.set_nickname("大数");
        msg::PlayerExtraInfo& extra = *player.mutable_b_info();
        auto* item = extra.mutable_item_info()->add_items();
        item->set_id(10007);
        item->set_num(count);
        auto* level = extra.add_pve_info();
        level->set_level_id(10001);
        level->set_star(3);
        level->set_score(count);
        extra.mutable_gacha_info()->set_num(count);
        deliver(entry);
        EXPECT_EQ(wide(store().m_mapItemNum.at(10007)), whole);
        EXPECT_EQ(wide(store().getUserInfo()._OwnInformation.m_mapPveLevel.at(10001).at(1)), whole)
            << "the level's score";
        // The entry reports the draws already used, while _gachaNum holds those left. Taking a
        // huge count from the day's allowance has to stop at 0 and not wrap round.
        EXPECT_EQ(wide(store().getUserInfo()._OwnInformation._gachaNum), 0) << "more draws used than any day allows";

        // Sets the awaited kind directly, without a request, so that the list of type 6 below is
        // taken.
        store()._mallKindAsked = 6;
        msg::GetCommodityListResp goods;
        goods.set_type(6);
        auto* row = goods.add_c_list();
        row->set_id(40);
        row->set_price(count);
        row->set_award(100);
        row->set_amount(count);
        row->set_num(count);
        deliver(goods);
        const Mall& mall = store().getUserInfo()._mall;
        EXPECT_EQ(wide(mall.v_price.at(0)), whole);
        EXPECT_EQ(wide(mall.v_amount.at(0)), whole);
        EXPECT_EQ(wide(mall.v_num.at(0)), whole);

        msg::GachaResp shake;
        // This reply carries the draws left, not those used, so the count is stored unchanged.
        shake.set_off_gacha_num(count);
        deliver(shake);
        EXPECT_EQ(wide(store().getUserInfo()._OwnInformation._gachaNum), whole);
        msg::GachaRewardResp chest;
        chest.set_result(0);
        chest.add_gacha_list()->set_num(count);
        deliver(chest);
        EXPECT_EQ(wide(session().gachaRewardCounts.at(0)), whole);

        msg::NotifyGameResult result;
        result.set_result(msg::WINNER);
        result.mutable_c_info()->set_result(1);
        result.mutable_c_info()->set_type(5);
        result.mutable_c_info()->set_num(count);
        deliver(result);
        EXPECT_EQ(wide(store()._chestNum), whole);

        msg::EnterGameResp duel;
        duel.set_result(0);
        // Bout 1 is the key in every pass, so this pass's score must take the place of the one
        // before.
        auto* answered = duel.add_enemy_result_data();
        answered->set_bout(1);
        answered->set_score(count);
        deliver(duel);
        EXPECT_EQ(wide(store().m_mapPKOppenerScore.at(1)), whole);

        msg::NotifyFDFinishedNum finished;
        finished.set_finished_num(count);
        deliver(finished);
        EXPECT_EQ(wide(store()._fdFinishedNum), whole);
        msg::PlayerFDResult placed;
        placed.set_rank(count);
        deliver(placed);
        EXPECT_EQ(wide(store()._fdRank), whole);

        msg::SyncRank ranking;
        ranking.set_rank_type(msg::RT_IQ);
        auto* own = ranking.add_r_list();
        own->set_accid(accid);
        own->set_rank(count);
        // The ranking row with the player's own account also sets _myRank, so the store has to
        // know the account before the list arrives.
        store()._userData._OwnInformation._accid = static_cast<int>(accid);
        deliver(ranking);
        // Index 0 holds this pass's rank only if the list is replaced and not appended to.
        EXPECT_EQ(wide(store().getUserInfo()._RankingList.v_rank.at(0)), whole);
        EXPECT_EQ(wide(store().getUserInfo()._OwnInformation._myRank), whole);
    }
}

TEST_F(EconomyHandlers, EveryMessageThatAServerSendsIsHeard) {
    // The messages come from the catalogue and not from a list kept here, so a ToClient entry
    // added without a handler fails under its type name.
    for (const MessageEntry& entry : messageCatalogue()) {
        // The connection answers heartbeats itself.
        if (entry.direction == Direction::ToClient) {
            EXPECT_TRUE(session().getDispatcher().getReceiveHandler(toWire(entry.id))) << entry.typeName;
        }
    }
    // A counted share changes nothing on the device, which counted it already, and says nothing.
    msg::AddShareNumResp counted;
    counted.set_result(0);
    deliver(counted);
    EXPECT_TRUE(routed.opened.empty());
}

} // namespace
} // namespace mirvo::test
