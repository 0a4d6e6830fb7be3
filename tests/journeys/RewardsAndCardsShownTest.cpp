// What mails bring, a robot's card from a rank row and the currency bar's large totals, as a player sees them
// over data put in the store as the server's replies would leave it, written as pictures for a person to look at.

#include "engine/NotificationCentre.h"
#include "game/kit/MoneyBar.h"
#include "game/model/DataManagement.h"
#include "game/net/MessageDispatcher.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/rewards/Exchange.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "wire/MessageCatalogue.h"

#include <algorithm>

namespace mirvo::test {
namespace {

// Each test writes its data straight into the store, lets a screen draw it, and checks the nodes
// shown.
class RewardsAndCards : public ShownOnScreen {
protected:
    // A reference to the one shared instance, so what a test assigns here is what the screens
    // read.
    static DataManagement& store() { return *DataManagement::getInstance(); }
    // Matches the whole picture path, not a part of it. The nodes are held in a local so that both
    // iterators belong to the same list.
    bool drawn(std::string_view picture) {
        const auto nodes = driver().nodes();
        return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return node.picture == picture; });
    }
};

TEST_F(RewardsAndCards, CollectedMailsShowTheirVipTheirMentorCardAndTheirGold) {
    // The arguments run id, mail kind, attachment type, item id, amount: mail(3, 3, 1, 0, 80) is
    // mail 3 of kind 3, whose attachment has type 1, item 0 and amount 80.
    const auto mail = [](std::uint64_t id, int kind, int type, std::uint32_t item, int amount) {
        MailData entry;
        entry._mailId = id;
        entry._sysMailType = kind;
        entry._title = "奖励";
        entry._attachment._type = static_cast<std::uint32_t>(type);
        entry._attachment._itemId = item;
        entry._attachment._amount = static_cast<std::uint32_t>(amount);
        entry._status = 1;
        return entry;
    };
    store()._systemMailVec = {mail(1, 6, 7, 0, 3), mail(2, 6, 6, 10010, 2), mail(3, 3, 1, 0, 80)};
    auto popup = MailLayer::create();
    screen->addChild(popup, 15);
    // The list is in the store before the popup exists, so this direct call can stand in for the
    // notice that system mails have arrived.
    popup->MessageCallBack(kNotificationSystemMails);
    step(0.5);
    popup->collectAll();
    // The server's confirmation, as the connection and the session post it.
    NotificationCentre::getInstance()->post(kReceiveNetData);
    NotificationCentre::getInstance()->post(kNotificationReadMail, Value(kNotificationReadMail));
    step(0.5);
    shot("mail-rewards");
    EXPECT_TRUE(showing("恭喜您获得"));
    EXPECT_TRUE(showing("80"));
    EXPECT_TRUE(drawn("PublicUI/vip.png"));
    EXPECT_TRUE(drawn("Store/daoshi01.png"));
    EXPECT_FALSE(drawn("Store/daoshi03.png")) << "the VIP is no mentor card";
}

TEST_F(RewardsAndCards, ARobotOpenedFromARankRowShowsTheRowsNameAndWisdom) {
    RankingList& rows = store()._userData._RankingList;
    // The row is spread over parallel vectors, index 0 of each belonging to the same player.
    // Emptying the list first leaves no earlier row to be found instead.
    rows = {};
    rows.v_accid = {10002};
    rows.v_iq = {777};
    rows.v_iconId = {5};
    rows.v_nickname = {"星河"};
    rows.v_gender = {1};
    // The id equals the row's v_accid, which ties the card to that row; the test supplies the name
    // and the 777 nowhere else.
    auto card = PlayerInfo::create(PlayerInfo::kOtherCard, 10002);
    screen->addChild(card, 15);
    step(0.2);
    shot("robot-card-from-rank");
    EXPECT_TRUE(showing("星河"));
    EXPECT_TRUE(showing("智慧:777"));
}

TEST_F(RewardsAndCards, TheCurrencyBarShowsTotalsPastASignedThirtyTwoBitCount) {
    OwnInformation& own = store()._userData._OwnInformation;
    own._brain = 15;
    // One more than the largest signed 32-bit value, 2147483647. Read as signed 32-bit, these
    // three totals would turn negative: the gold, for one, would show as -1.
    own._diamond = 2'147'483'648;
    own._gold = 4'294'967'295;
    own._ticket = 3'000'000'000;
    auto bar = MoneyBar::MainMenuMoneyBar();
    bar->setPosition(0, 0.86f * 1920);
    screen->addChild(bar, 5);
    // The totals are in the store before the bar is made and before these posts, so a refresh at
    // either moment finds the same numbers.
    for (const char* name : {kUpdateDiamond, kUpdateGold, kUpdateTicket}) {
        NotificationCentre::getInstance()->post(name);
    }
    step(0.3);
    shot("currency-large");
    EXPECT_TRUE(showing("2147483648"));
    EXPECT_TRUE(showing("4294967295"));
    EXPECT_TRUE(showing("3000000000"));
}

TEST_F(RewardsAndCards, TheExchangeShowsPricesAndStocksPastASignedThirtyTwoBitCount) {
    store()._userData._OwnInformation._ticket = 5;
    auto exchange = Exchange::create();
    screen->addChild(exchange, 5);
    step(0.5); // the game's own servers answer with their goods first
    // The goods as a server's reply brings them, through the session's handler.
    msg::GetCommodityListResp goods;
    // Taken from the store once the exchange is open, so that the reply carries the kind of goods
    // last asked for.
    goods.set_type(static_cast<std::uint32_t>(store()._mallKindAsked));
    auto* row = goods.add_c_list();
    row->set_id(40);
    row->set_name("Q币");
    // Price, amount and stock are three different numbers, so no expectation below can be met by
    // another field's value.
    row->set_price(4'294'967'295U);
    row->set_award(100);
    row->set_amount(3'000'000'000U);
    row->set_num(2'147'483'648U);
    const std::string body = goods.SerializeAsString();
    // Going through the serialized body makes the large values survive the message's own encoding
    // and decoding as well as the display.
    NetWorkManager::getInstance()->getDispatcher().getReceiveHandler(toWire(MessageId::GetCommodityListResp))(
        static_cast<int>(body.size()), body);
    step(0.3);
    shot("exchange-large");
    EXPECT_TRUE(showing("Q币(剩余数量:2147483648)"));
    EXPECT_TRUE(showing("4294967295")) << "the price in tickets";
    EXPECT_TRUE(showing("3000000000")) << "the amount";
}

} // namespace
} // namespace mirvo::test
