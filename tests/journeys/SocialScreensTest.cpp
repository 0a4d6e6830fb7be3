// The friends, mail, profile and ranking screens as a player sees them, over data put in the store as the
// server's replies would leave it, written as pictures for a person to look at.

#include "engine/TableView.h"
#include "game/model/DataManagement.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/social/FriendLayer.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/RankingListLayer.h"

namespace mirvo::test {
namespace {

constexpr int kOwnId = 10000123;

class SocialScreens : public ShownOnScreen {
protected:
    void SetUp() override {
        ShownOnScreen::SetUp();
        DataManagement& data = store();
        data._serverTime = 1'700'049'600;
        OwnInformation& own = data._userData._OwnInformation;
        own._accid = kOwnId;
        own._wisdom = 300;
        own._myRank = 420'000;
        PlayerZoneInfo& card = data._userData._PlayerZoneInfo;
        card._accid = kOwnId;
        card._nickname = "小明";
        card._iconId = 4;
        card._wisdom = 300;
        card._level = 30005;
        card._pkNum = 30;
        card._pkWinNum = 20;
        card._gameNum = 52;
        card._fdNum = 2;
        card._pkWeekUp = 5;
        card._pkWeekDown = 2;
        card._title = 7;
        card._vip = static_cast<std::uint32_t>(data._serverTime + 4 * 86400 + 5 * 3600);
    }
    static DataManagement& store() { return *DataManagement::getInstance(); }

    static FriendData friendOf(std::uint32_t accid, const std::string& name, std::uint32_t wisdom, int icon) {
        FriendData entry;
        entry._accid = accid;
        entry._nickname = name;
        entry._wisdom = wisdom;
        entry._iconId = icon;
        entry._title = 3;
        entry._location = "杭州";
        return entry;
    }
    /// The cells that the list has built.
    static int builtCells(TableView& table) {
        int cells = 0;
        for (const auto& child : table.container()->children()) {
            cells += dynamic_cast<TableViewCell*>(child.get()) && child->isVisible() ? 1 : 0;
        }
        return cells;
    }
};

TEST_F(SocialScreens, TheFriendListOfTwoHundredBuildsOnlyTheRowsInSight) {
    auto& friends = store()._userData._friendVec;
    friends.push_back(friendOf(1999, "别人家的孩子", 693, 1));
    for (std::uint32_t i = 1; i < 200; ++i) {
        friends.push_back(friendOf(20000000 + i, "同学" + std::to_string(i), 100 + i, 1 + static_cast<int>(i % 11)));
    }
    friends[2]._isBrain = 1;
    auto popup = FriendLayer::create();
    screen->addChild(popup, 15);
    step(0.2);
    shot("friends");
    EXPECT_TRUE(showing("一键赠送"));
    EXPECT_LE(builtCells(popup->list().table()), 8);
    driver().drag({540, 400}, {540, 1500});
    step(1);
    EXPECT_LE(builtCells(popup->list().table()), 9);
}

TEST_F(SocialScreens, TheMailBoxShowsEachKindOfMail) {
    const auto mail = [](std::uint64_t id, int kind, const std::string& title, const std::string& body, int type,
                         int amount, int sentAgo) {
        MailData entry;
        entry._mailId = id;
        entry._sysMailType = kind;
        entry._title = title;
        entry._body = body;
        entry._attachment._type = static_cast<std::uint32_t>(type);
        entry._attachment._amount = static_cast<std::uint32_t>(amount);
        entry._status = 1;
        entry._sentDate = store()._serverTime - sentAgo;
        return entry;
    };
    auto& system = store()._systemMailVec;
    system.push_back(mail(1, 1, "《Mirvo》运营团队", "欢迎来到答题星球！送上5点体力，快去答题吧", 4, 5, 60));
    auto gift = mail(2, 1, "小红", "", 4, 1, 90000);
    gift._senderName = "小红";
    gift._senderIconId = 3;
    gift._senderGender = 1;
    gift._senderId = 20000001;
    system.push_back(gift);
    system.push_back(mail(3, 2, "比赛奖励", "恭喜您获得红包%《Mirvo》教育基金%详情%1%2%0", 0, 0, 200000));
    system.push_back(mail(4, 4, "全国智慧榜奖励", "上周您在全国智慧榜排名第2名，奖励已送达", 2, 600, 300));
    system.push_back(mail(5, 8, "新手礼包", "200金币和一张导师卡，助你闯过第一关", 8, 1, 300));
    auto popup = MailLayer::create();
    screen->addChild(popup, 15);
    popup->MessageCallBack("notification_updata_system");
    step(0.5);
    shot("mail");
    EXPECT_TRUE(showing("赠送了您一点体力"));
    EXPECT_TRUE(showing("1天前"));
}

TEST_F(SocialScreens, TheOwnCardShowsTheVipTimeAndTheStatistics) {
    store()._isZoneShown = true;
    auto card = PlayerInfo::create(PlayerInfo::kOwnCard, kOwnId);
    screen->addChild(card, 15);
    step(0.2);
    shot("own-card");
    EXPECT_TRUE(showing("4天5时"));
    EXPECT_TRUE(showing("金星附中5关"));
    EXPECT_TRUE(showing("66%"));
}

TEST_F(SocialScreens, ARobotCardShowsItsOwnStatistics) {
    auto card = PlayerInfo::create(PlayerInfo::kOtherCard, 1999);
    screen->addChild(card, 15);
    step(0.2);
    shot("robot-card");
    EXPECT_TRUE(showing("别人家的孩子"));
    EXPECT_TRUE(showing("93%"));
}

TEST_F(SocialScreens, TheRankingShowsTheNationalList) {
    RankingList& rows = store()._userData._RankingList;
    for (int i = 0; i < 12; ++i) {
        rows.v_rank.push_back(i + 1);
        rows.v_accid.push_back(i == 4 ? kOwnId : 10001 + i);
        rows.v_iconId.push_back(1 + i % 11);
        rows.v_gender.push_back(i % 2);
        rows.v_iq.push_back(900 - 30 * i);
        rows.v_time.push_back(0);
        rows.v_continuous.push_back(0);
        rows.v_nickname.push_back(i == 4 ? "小明" : "橘子汽水" + std::to_string(i));
        rows.v_location.push_back("成都");
    }
    auto popup = RankingListLayer::create();
    screen->addChild(popup, 15);
    step(0.1);
    driver().tap("全国榜");
    popup->MessageCallBack("notification_rt_iq");
    step(0.5);
    shot("ranking");
    EXPECT_TRUE(showing("您已超越了全国58%的玩家"));
    popup->TipLayer();
    step(0.1);
    shot("ranking-prizes");
}

} // namespace
} // namespace mirvo::test
