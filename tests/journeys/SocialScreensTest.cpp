// The friends, mail, profile and ranking screens as a player sees them, over data put in the store as the
// server's replies would leave it, written as pictures for a person to look at.

#include "engine/NotificationCentre.h"
#include "engine/TableView.h"
#include "game/model/DataManagement.h"
#include "game/screens/ShownScreen.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/FightMessageLayer.h"
#include "game/screens/duel/OverTest.h"
#include "game/screens/social/FriendLayer.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/RankingListLayer.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "wire/MessageCatalogue.h"

#include <algorithm>
#include <tuple>

namespace mirvo::test {
namespace {

// SetUp gives this id to the own information and the own card, and the ranking tests put it in a
// row, so the player appears in the list.
constexpr int kOwnId = 10000123;

// SetUp puts the player's own figures into the one shared store; a test adds what its screen reads
// on top, opens the screen and checks the drawn nodes. Data goes in directly through store() or as
// a message through deliver().
class SocialScreens : public ShownOnScreen {
protected:
    void SetUp() override {
        ShownOnScreen::SetUp();
        DataManagement& data = store();
        // Noon UTC, 20:00 in China. Ages and end times in the tests are counted from here: a mail
        // sent 60 seconds earlier falls on the same day in both zones, one sent 90000 seconds
        // earlier is 25 hours old.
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
        // 20 wins in 30 duels are 66.67 per cent, and the card is expected to show 66%, so the
        // fraction is cut off and not rounded.
        card._pkWinNum = 20;
        card._gameNum = 52;
        card._fdNum = 2;
        card._pkWeekUp = 5;
        card._pkWeekDown = 2;
        card._title = 7;
        // An end time, not a length: 4 * 86400 + 5 * 3600 = 363600 seconds after the server's
        // time, which the own card shows as 4天5时.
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
            // The cast gives null for a child of another type, and a cell that is hidden but still
            // kept in the container is not counted. The && binds before the ?:, so both conditions
            // together decide between 1 and 0.
            cells += dynamic_cast<TableViewCell*>(child.get()) && child->isVisible() ? 1 : 0;
        }
        return cells;
    }
    /// Hands a reply to the handler that the session registered for it, as the connection does.
    template <class Message>
    static void deliver(const Message& message) {
        // The partial form does not insist on required fields, so a test can fill in only those
        // its screen needs.
        const std::string body = message.SerializePartialAsString();
        const auto handler =
            NetWorkManager::getInstance()->getDispatcher().getReceiveHandler(toWire(messageIdOf<Message>));
        ASSERT_TRUE(handler);
        handler(static_cast<int>(body.size()), body);
    }
    /// The text is shown on the screen, inside the frame under it, and overlaps no other text.
    void expectInItsFrame(const std::string& text, std::string_view frame) {
        const auto nodes = driver().nodes();
        const auto found =
            std::find_if(nodes.begin(), nodes.end(), [&text](const auto& node) { return node.text == text; });
        ASSERT_NE(found, nodes.end()) << text << " is not shown";
        const Rect box = found->box;
        const Vec2 centre{box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
        EXPECT_GE(box.minX(), VisibleRect::left().x) << text;
        EXPECT_LE(box.maxX(), VisibleRect::right().x) << text;
        // An empty frame name counts as framed from the start, which leaves the checks against the
        // screen's sides and the other texts.
        bool framed = frame.empty();
        for (const auto& node : nodes) {
            // Many rows can share one frame picture, so the frame meant is the one that holds the
            // text's centre. The text may still stick out at a side, which the two checks catch;
            // top and bottom are not compared.
            if (!frame.empty() && node.picture == frame && node.box.contains(centre)) {
                framed = true;
                EXPECT_GE(box.minX(), node.box.minX()) << text;
                EXPECT_LE(box.maxX(), node.box.maxX()) << text;
            }
            // The width two boxes share, negative when they lie apart: 100..300 and 290..400 give
            // 300 - 290 = 10. A text runs into another only when both directions share more than 1
            // unit, so boxes that merely touch pass.
            const float across = std::min(box.maxX(), node.box.maxX()) - std::max(box.minX(), node.box.minX());
            const float up = std::min(box.maxY(), node.box.maxY()) - std::max(box.minY(), node.box.minY());
            // Addresses are compared and not texts, so a second node with the very same text on
            // top of this one is still reported.
            if (&node != &*found && !node.text.empty() && across > 1 && up > 1) {
                ADD_FAILURE() << text << " runs into " << node.text;
            }
        }
        EXPECT_TRUE(framed) << text << " lies on no " << frame;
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
    // After the drag the list can rest with a row cut off at both ends, which takes one cell more
    // than before. The bound shows that the cells stay few after scrolling too, out of 200 rows.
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
    // The body is empty: the sentence 赠送了您一点体力 expected below is worded by the screen and not by
    // the mail. Sent 90000 seconds ago, 25 hours, this is the mail that shows 1天前.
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
    // The mails went straight into the store, so no reply handler announced them; this call stands
    // in for the announcement.
    popup->MessageCallBack("notification_updata_system");
    step(0.5);
    shot("mail");
    EXPECT_TRUE(showing("赠送了您一点体力"));
    EXPECT_TRUE(showing("1天前"));
    // Compares each node with this exact text against the portraits and their frames. It reads the
    // nodes anew on each call, so it serves the friends' list further down as well, and it returns
    // true when the text is not on the screen at all.
    const auto nothingOver = [this](std::string_view what) {
        const auto nodes = driver().nodes();
        for (const auto& a : nodes) {
            for (const auto& b : nodes) {
                if (a.text == what && (b.className == "HeadPortraits" || b.picture == "PublicUI/p_headframe.png") &&
                    a.box.intersects(b.box)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(nothingOver("1天前")) << "the time under the sender's portrait";
    EXPECT_TRUE(nothingOver("今天"));

    // A follower's mail: its two buttons stand apart.
    MailData follower = mail(6, 0, "", "", 0, 0, 60);
    follower._senderName = "小红";
    follower._senderIconId = 3;
    follower._senderId = 20000001;
    // The assignment replaces the whole list, so there is one row and the two buttons counted
    // below both belong to it.
    store()._friendMailVec = {follower};
    popup->showList(MAIL_FRIEND);
    popup->MessageCallBack("notification_updata_friend");
    step(0.5);
    shot("mail-friends");
    ASSERT_TRUE(showing("已经关注了您"));
    EXPECT_TRUE(nothingOver("今天"));
    EXPECT_TRUE(apart("忽略", "关注"));
    const auto nodes = driver().nodes();
    std::vector<Rect> buttons;
    for (const auto& node : nodes) {
        // The captions can stand apart while the button pictures around them touch, so the
        // pictures' own boxes are compared too.
        if (node.picture == "PublicUI/pulic_btn3.png") {
            buttons.push_back(node.box);
        }
    }
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0].intersects(buttons[1])) << "忽略 and 关注 touch";
}

TEST_F(SocialScreens, TheOwnCardShowsTheVipTimeAndTheStatistics) {
    auto card = PlayerInfo::create(PlayerInfo::kOwnCard, kOwnId);
    screen->addChild(card, 15);
    // The server's answer to the card's question, as the session leaves it.
    store()._userData._OtherZoneInfo = store()._userData._PlayerZoneInfo;
    NotificationCentre::getInstance()->post(kNotificationPlayerZone);
    step(0.2);
    shot("own-card");
    EXPECT_TRUE(showing("4天5时"));
    EXPECT_TRUE(showing("金星附中5关"));
    EXPECT_TRUE(showing("66%"));
}

TEST_F(SocialScreens, ARobotCardShowsItsOwnStatistics) {
    // No answer is delivered and no entry for 1999 is put in the store here, so the name and the
    // 93% come from the game's own side.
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
        // The nine vectors are parallel: index i describes one row in all of them, so each pass
        // must add to every one, or the later rows would mix players. Row 4 is the player, at rank
        // 5.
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

// Counts that the server sends as unsigned 32-bit fields, from 2^31 on, go through the session's own handlers and
// are shown in full on every row that shows them, never as negative numbers and never over the row's edge.
TEST_F(SocialScreens, WisdomFrom2To31OnIsShownInFullOnEveryRow) {
    constexpr std::uint32_t kTopic = 14;
    // 2^31 is the first count that a signed 32-bit number cannot hold. Read as signed, the three
    // would be -2147483648, -1294967296 and -1.
    for (const std::uint32_t wisdom : {2'147'483'648u, 3'000'000'000u, 4'294'967'295u}) {
        SCOPED_TRACE(wisdom);
        const std::string shownWisdom = std::to_string(wisdom);
        auto page = std::make_shared<PlainScreen>();
        addSprite(*page, "Background/most_bg.png", VisibleRect::center(), {.scale = 12.0f / 11});
        Director::getInstance()->replaceScene(Scene::containing(page));
        step(0.1);

        msg::GetFriendsDataResp friendsReply;
        friendsReply.set_result(0);
        // The first element names the tuple type and the braced one converts to it. The friend of
        // 100 is the small count to rank against.
        for (const auto& [accid, name, count] : {std::tuple{20000001u, "小富翁", wisdom}, {20000002u, "同学", 100u}}) {
            msg::FriendInfo* row = friendsReply.mutable_f_data()->mutable_friends()->add_friend_list();
            row->set_accid(accid);
            row->set_nickname(name);
            row->set_wisdom(count);
            row->set_icon_id(3);
            row->set_location("乌鲁木齐");
            msg::PlayerQuestionInfo* inTopic = row->add_wisdom_info();
            inTopic->set_q_type(kTopic);
            inTopic->set_q_wisdom(count);
        }
        deliver(friendsReply);

        auto friendsPopup = FriendLayer::create();
        page->addChild(friendsPopup, 15);
        step(0.2);
        shot("wide-wisdom-friends");
        expectInItsFrame(shownWisdom, "RankingList/kuang.png");
        // Left in place, the popup would keep its own copy of the number among the nodes, and
        // expectInItsFrame takes the first match it meets.
        friendsPopup->removeFromParent();

        auto ranking = RankingListLayer::create();
        page->addChild(ranking, 15);
        step(0.5);
        shot("wide-wisdom-friend-ranking");
        expectInItsFrame(shownWisdom, "RankingList/kuang.png");
        // Ranked by the whole count: the player's 300 passes only the friend of 100.
        EXPECT_TRUE(showing("您已超越1位好友"));
        // As a signed number the count would be negative and sort behind the friend of 100.
        EXPECT_EQ(store()._userData._friendVec.front()._nickname, "小富翁");

        msg::SyncRank national;
        national.set_rank_type(msg::RT_IQ);
        for (const auto& [rank, accid, name, count] :
             {std::tuple{1u, 10001u, "橘子汽水", wisdom}, {2u, static_cast<std::uint32_t>(kOwnId), "小明", 300u}}) {
            msg::RankInfo* row = national.add_r_list();
            row->set_rank(rank);
            row->set_accid(accid);
            row->set_nickname(name);
            row->set_iq(count);
            row->set_icon_id(4);
            row->set_location("乌鲁木齐");
        }
        driver().tap("全国榜");
        deliver(national);
        step(0.5);
        shot("wide-wisdom-national");
        expectInItsFrame(shownWisdom, "RankingList/kuang.png");
        ranking->removeFromParent();

        auto card = PlayerInfo::create(PlayerInfo::kOtherCard, 20000001);
        page->addChild(card, 15);
        msg::GetPlayerZoneResp zone;
        zone.mutable_pz_info()->set_accid(20000001);
        zone.mutable_pz_info()->set_nickname("小富翁");
        zone.mutable_pz_info()->set_wisdom(wisdom);
        zone.mutable_pz_info()->set_rank(wisdom);
        deliver(zone);
        step(0.3);
        shot("wide-wisdom-card");
        expectInItsFrame("智慧:" + shownWisdom, "");
        expectInItsFrame("全国排名:" + shownWisdom, "");
        card->removeFromParent();

        msg::MailListResp mails;
        msg::MailInfo* challenge = mails.add_mails();
        challenge->set_mail_id(31);
        challenge->set_mail_type(msg::PK_INFO);
        challenge->mutable_sender_info()->CopyFrom(friendsReply.f_data().friends().friend_list(0));
        challenge->mutable_pk_info()->set_type(kTopic);
        deliver(mails);
        Director::getInstance()->replaceScene(FightMessageLayer::createScene());
        step(0.5);
        shot("wide-wisdom-inbox");
        expectInItsFrame(shownWisdom, "RankingList/kuang_xiao.png");

        DataManagement& data = store();
        data.GameOverResult = 1;
        data._topicType = static_cast<int>(kTopic);
        Director::getInstance()->replaceScene(OverTest::createScene());
        step(0.8);
        shot("wide-wisdom-result");
        expectInItsFrame("智慧:" + shownWisdom, "");

        // The topic list shows the player's own figure in the topic, as the login left it in the store.
        data.m_mapTopicNum[static_cast<int>(kTopic)] = wisdom;
        data._matchKind = 1;
        Director::getInstance()->replaceScene(ChoseTopicScene::createScene());
        step(0.5);
        shot("wide-wisdom-topics");
        expectInItsFrame(shownWisdom, "RankingList/kuang_xiao.png");
        // The store outlives the round, so friends and challenges are emptied before the next
        // count; the topic figure is simply overwritten.
        data._userData._friendVec.clear();
        data.GetPKMailVec()->clear();
    }
}

} // namespace
} // namespace mirvo::test
