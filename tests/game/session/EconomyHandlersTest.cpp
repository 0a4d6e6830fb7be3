#include "SessionFixture.h"

#include "game/kit/MoneyBar.h"
#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

class EconomyHandlers : public SessionTest {};

TEST_F(EconomyHandlers, PushedTotalsReplaceTheBalanceOnlyForAnAccountAndWithAnAmount) {
    Posts posts{kUpdateGold, kUpdateDiamond, kUpdateStamina, kUpdateTicket};
    OwnInformation& own = store()._userData._OwnInformation;
    own._gold = 100;

    msg::UpdateGold gold;
    gold.set_accid(0);
    gold.set_gold(5);
    deliver(gold); // for nobody
    msg::UpdateGold noAmount;
    noAmount.set_accid(12345678);
    deliver(noAmount); // no total at all is not a total of 0
    EXPECT_EQ(own._gold, 100);
    EXPECT_TRUE(posts.seen.empty());

    gold.set_accid(99); // any account: the server speaks for the player's own
    gold.set_gold(100);
    deliver(gold);
    msg::UpdateDiamond diamond;
    diamond.set_accid(1);
    diamond.set_diamond(12);
    deliver(diamond);
    msg::UpdateBrain brain;
    brain.set_accid(1);
    brain.set_brain(15);
    deliver(brain);
    msg::UpdateTicket ticket;
    ticket.set_accid(1);
    ticket.set_ticket(3);
    deliver(ticket);
    EXPECT_EQ(own._gold, 100);
    EXPECT_EQ(own._diamond, 12);
    EXPECT_EQ(own._brain, 15);
    EXPECT_EQ(own._ticket, 3);
    EXPECT_EQ(posts.seen,
              (std::vector<std::pair<std::string, std::string>>{
                  {kUpdateGold, ""}, {kUpdateDiamond, ""}, {kUpdateStamina, ""}, {kUpdateTicket, kUpdateTicket}}));
}

TEST_F(EconomyHandlers, TheExchangeGoodsReplaceTheWholeList) {
    Posts posts{kNotificationMallList};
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
    EXPECT_EQ(mall.v_flag, (std::vector<int>{0}));
    EXPECT_EQ(mall.v_num, (std::vector<int>{9}));

    deliver(msg::GetCommodityListResp());
    EXPECT_TRUE(store().getUserInfo()._mall.v_id.empty());
    EXPECT_EQ(posts.seen.size(), 2u);
}

TEST_F(EconomyHandlers, TheShakeGiftRepliesWakeItsScreenAtTheNextTick) {
    Posts posts{kNotificationShakeReply, kNotificationChestReply};
    msg::GachaResp shake;
    shake.set_isgacha(1);
    shake.set_off_gacha_num(4);
    deliver(shake);
    EXPECT_TRUE(store().getUserInfo()._isShakeDone);
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gachaNum, 4);

    msg::GachaRewardResp chest;
    for (auto [type, id, num] : {std::tuple{4u, 10009u, 1u}, std::tuple{6u, 0u, 7u}, std::tuple{2u, 0u, 20u}}) {
        auto* reward = chest.add_gacha_list();
        reward->set_type(type);
        reward->set_id(id);
        reward->set_num(num);
    }
    session().gachaRewardKinds = {3};
    session().gachaRewardCounts = {1};
    deliver(chest);
    // Only this chest's rewards, not what an earlier one left.
    EXPECT_EQ(session().gachaRewardKinds, (std::vector<int>{6, 9, 2}));
    EXPECT_EQ(session().gachaRewardCounts, (std::vector<int>{1, 7, 20}));

    run(0.25); // the tick takes both flags, and 0.2 s later both notifications come
    EXPECT_TRUE(posts.seen.empty());
    run(0.2);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationShakeReply, kNotificationChestReply}));
    EXPECT_FALSE(store().getUserInfo()._isShakeAllowed);

    // A failed chest says why and keeps the list, but still wakes the screen; a lost shake is lost.
    chest.set_result(884);
    deliver(chest);
    EXPECT_EQ(session().gachaRewardKinds.size(), 3u);
    EXPECT_TRUE(store().getUserInfo()._isRewardAllowed);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 摇一摇次数限制"}));
    shake.set_isgacha(2);
    deliver(shake);
    EXPECT_FALSE(store().getUserInfo()._isShakeDone);
}

TEST_F(EconomyHandlers, PurchasesActivitiesAndGiftCodesSaySoOnlyWhenTheyWorked) {
    Posts posts{kNotificationBuyProp, kNotificationActivityAward};
    msg::BuyCommodityResp bought;
    deliver(bought);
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
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 购买失败", "tip 已经领取过该奖励",
                                                       "tip 兑换成功,奖励已发送到您的邮箱", "tip 数据为空"}));
}

} // namespace
} // namespace mirvo::test
