// The friends popup, the mail box, the player card and the rankings, worked as a player works them, with the
// server's replies posted as the session posts them.

#include "engine/NotificationCentre.h"
#include "game/kit/GetAward.h"
#include "game/model/ModelFixture.h"
#include "game/model/QuestionBankCache.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/social/FriendLayer.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/RankingListLayer.h"
#include "game/session/SessionNotifications.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The player's own account. The fixture writes it to both records of the player, because the
// screens tell the own row and card by it.
constexpr int kOwnId = 10000001;

class Social : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // From here on requests are recorded in `outbox` and no server answers them. A test plays
        // the server by filling the store and calling reply().
        Seam<Outbox>::connect(&outbox);
        store()._userData._OwnInformation._accid = kOwnId;
        store()._userData._PlayerZoneInfo._accid = kOwnId;
        store()._userData._OwnInformation._brain = 10;
    }
    void TearDown() override {
        // The outbox is a member of this fixture, so the seam must let go of its address before
        // the fixture is gone.
        Seam<Outbox>::connect(nullptr);
        ScreenTest::TearDown();
    }

    /// A notification as the session posts it, and the moment its handling waits.
    void reply(const char* name) {
        // The notification carries nothing but its own name. Whatever the server would have
        // delivered must already be in the store when this is called.
        NotificationCentre::getInstance()->post(name, Value(name));
        run(0.3);
    }
    // Decodes the recorded requests with this id, oldest first. `Message` has to be the type that
    // belongs to the id, as the caller names both.
    template <class Message>
    std::vector<Message> sent(MessageId id) {
        std::vector<Message> found;
        for (const auto& message : outbox.sent) {
            if (message.id == id) {
                found.push_back(message.as<Message>());
            }
        }
        return found;
    }
    // An `isBrain` of 1 marks a friend who has already been given stamina. The nickname takes the
    // id's last two digits as a number, so 20000002 is called "友2".
    static FriendData friendOf(std::uint32_t accid, std::uint32_t isBrain = 0, std::uint32_t wisdom = 100) {
        FriendData entry;
        entry._accid = accid;
        entry._nickname = "友" + std::to_string(accid % 100);
        entry._isBrain = isBrain;
        entry._wisdom = wisdom;
        return entry;
    }
    // The live list, not a copy: what a popup does to it is visible through this at once.
    static std::vector<FriendData>& friends() { return store()._userData._friendVec; }
    /// The button of the running scene with this tag, drawn last.
    MenuItem* button(int tag) {
        // Later matches replace earlier ones, so where two shown buttons share a tag the topmost
        // wins. Hidden buttons are skipped.
        MenuItem* found = nullptr;
        scene->walkInDrawingOrder([&](Node& node) {
            if (auto* item = dynamic_cast<MenuItem*>(&node); item && item->isShown() && item->tag() == tag) {
                found = item;
            }
        });
        return found;
    }
    void press(int tag) {
        MenuItem* item = button(tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        // Activates the button directly, without a touch, so it works even for a row that
        // something else covers.
        item->activate();
        run(0.02);
    }

    RecordingOutbox outbox;
};

using FriendsPopup = Social;

TEST_F(FriendsPopup, GivingToAllSendsFromTheLastFriendAndTheFirstConfirmationMarksThemAll) {
    // The second friend has had stamina already and is left out. The others are asked for from the
    // end of the list: 4, 3, 1.
    friends() = {friendOf(20000001), friendOf(20000002, 1), friendOf(20000003), friendOf(20000004)};
    auto popup = FriendLayer::create();
    scene->addChild(popup);
    run(0.02);
    popup->giveAll();
    std::vector<std::uint32_t> ids;
    for (const auto& request : sent<msg::SendBrainReq>(MessageId::SendBrainReq)) {
        ids.push_back(request.accid());
    }
    EXPECT_THAT(ids, ElementsAre(20000004u, 20000003u, 20000001u));
    // One confirmation for each of the three requests. As the first already marks the whole list,
    // the other two must find nothing left to do and do no harm.
    for (int i = 0; i < 3; ++i) {
        reply(kNotificationSendPower);
    }
    for (const auto& entry : friends()) {
        EXPECT_EQ(entry._isBrain, 1u) << entry._accid;
    }
    EXPECT_THAT(routeLog(), ElementsAre()) << "tips are the popup's own";
    EXPECT_NE(shown(*scene, "成功为您的所有好友补充体力！"), nullptr);
    // Emptied so that the second attempt can be seen to send nothing at all.
    outbox.sent.clear();
    popup->giveAll();
    EXPECT_THAT(outbox.sent, IsEmpty()) << "everybody has had stamina today";
}

TEST_F(FriendsPopup, ARefusedGiftIsNotMarkedByTheNextOne) {
    friends() = {friendOf(20000001), friendOf(20000002)};
    auto popup = FriendLayer::create();
    scene->addChild(popup);
    run(0.02);
    popup->giveOne(20000001); // refused: the session shows the error and posts nothing
    popup->giveOne(20000002);
    // The confirmation names no friend, so the popup has to credit it to the gift asked for last.
    // Crediting the oldest open request would mark 20000001, whose gift was refused.
    reply(kNotificationSendPower);
    EXPECT_EQ(friends()[0]._isBrain, 0u);
    EXPECT_EQ(friends()[1]._isBrain, 1u);
}

TEST_F(FriendsPopup, RowButtonsActOnTheirOwnRowAndAFollowAddsThePlayerOnce) {
    friends() = {friendOf(20000001), friendOf(20000002)};
    auto popup = FriendLayer::create();
    scene->addChild(popup);
    run(0.02);
    // A row's buttons carry the base tag plus the row's index, so + 1 is the second friend,
    // 20000002.
    press(FriendLayer::kChallengeTag + 1);
    EXPECT_EQ(store()._challengeEnemyId, 20000002);
    EXPECT_EQ(store()._userData._OpponentInformation._accid, 20000002);
    EXPECT_EQ(store()._matchKind, 2) << "from the menu a challenge goes through the topic list";

    // The search result is the player who is already in the second row, so the follow that comes
    // next must not add a second entry.
    FriendSearchData& found = store()._userData._FriendSearchData;
    found._accid = 20000002;
    found._nickname = "友02";
    reply(kNotificationSearchFriend);
    EXPECT_EQ(popup->listMode(), FriendLayer::kSearchResult);
    EXPECT_FALSE(popup->giveAllButton().isVisible());
    press(FriendLayer::kFollowTag);
    ASSERT_THAT(sent<msg::AddFriendReq>(MessageId::AddFriendReq), SizeIs(1));
    reply(kNotificationAddFriend);
    EXPECT_THAT(friends(), SizeIs(2)) << "already a friend";
    // The confirmed follow also leads back from the search result to the friend list.
    EXPECT_EQ(popup->listMode(), FriendLayer::kFriendList);
    EXPECT_NE(shown(*scene, "关注好友成功"), nullptr);
}

// `kind` is the sort of mail and `type` the sort of its attachment; the two are numbered
// separately. A type and amount of 0 make a mail that brings nothing.
MailData mail(std::uint64_t id, int kind, int type, int amount, const std::string& title = "奖励") {
    MailData entry;
    entry._mailId = id;
    entry._sysMailType = kind;
    entry._title = title;
    entry._attachment._type = static_cast<std::uint32_t>(type);
    entry._attachment._amount = static_cast<std::uint32_t>(amount);
    entry._status = 1;
    return entry;
}

class MailBoxTest : public Social {
protected:
    // The mails have to be in the store before this, since the posted reply is what makes the list
    // take them. Clearing the outbox afterwards leaves the requests of the test's own actions
    // alone to be counted.
    Handle<MailLayer> open() {
        auto popup = MailLayer::create();
        scene->addChild(popup);
        reply(kNotificationSystemMails);
        outbox.sent.clear();
        return popup;
    }
    // The ids asked for by the read request at this place, counted from 0. If there was no such
    // request the result is empty, so the comparison fails instead of reading past the end.
    std::vector<std::uint64_t> readIds(std::size_t request) {
        const auto reads = sent<msg::ReadMailReq>(MessageId::ReadMailReq);
        return reads.size() > request
                   ? std::vector<std::uint64_t>(reads[request].mail_id().begin(), reads[request].mail_id().end())
                   : std::vector<std::uint64_t>{};
    }
};

TEST_F(MailBoxTest, CollectingAllAfterARefusalSendsEachMailOnceAndSettlesOnlyThose) {
    // Gold, a notice without attachment, gold, diamonds, and stamina from the operators.
    // Collecting all takes four of the five, because the notice has nothing to give.
    store()._systemMailVec = {mail(1, 3, 1, 100), mail(2, 2, 0, 0), mail(3, 3, 1, 50), mail(4, 4, 2, 20),
                              mail(5, 1, 4, 5, "《Mirvo》运营团队")};
    auto popup = open();
    popup->collectAll();
    EXPECT_THAT(readIds(0), ElementsAre(1u, 3u, 4u, 5u));
    // Refused: no notification. A mail left meanwhile, and the player tries again.
    store()._systemMailVec.erase(store()._systemMailVec.begin());
    // The list of ids must be made anew. Adding to the refused one would ask for 1, 3, 4, 5, 3, 4,
    // 5, and later pay out for mail 1, which is no longer there.
    popup->collectAll();
    EXPECT_THAT(readIds(1), ElementsAre(3u, 4u, 5u));
    reply(kNotificationReadMail);
    ASSERT_THAT(store()._systemMailVec, SizeIs(1));
    EXPECT_EQ(store()._systemMailVec[0]._mailId, 2u) << "the notice stays";
    // The 50 of mail 3 alone: the 100 of mail 1 went with the refused request. The array starts at
    // 0 while the award kinds start at 1, hence the - 1.
    EXPECT_EQ(store()._userData._awardNum[AWARD_GOLD - 1], 50);
    EXPECT_EQ(store()._userData._awardNum[AWARD_DIAMOND - 1], 20);
    EXPECT_EQ(store()._userData._awardNum[AWARD_TILI - 1], 5);

    // Only the notice is left now, so a further try sends no request and shows a tip instead.
    outbox.sent.clear();
    popup->collectAll();
    EXPECT_THAT(outbox.sent, IsEmpty());
    EXPECT_NE(shown(*scene, "您没有邮件可领取"), nullptr);
}

TEST_F(MailBoxTest, ARefusedGiftPackDoesNotTurnTheNextCollectionIntoAGift) {
    store()._systemMailVec = {mail(7, 8, 8, 1), mail(8, 3, 1, 300)};
    auto popup = open();
    // Touches the first row without a tap on the screen. Mail 7 is a gift pack, which sets the
    // flag that the reply's handling depends on.
    popup->cellTouched(popup->list().table(), *popup->list().table().cellAtIndex(0));
    EXPECT_EQ(store()._isGiftMail, 1);
    // The gift was refused; now the gold.
    popup->cellTouched(popup->list().table(), *popup->list().table().cellAtIndex(1));
    // Had the flag stayed at 1 from the refused pack, the coming reply would be settled as a gift
    // and not as 300 gold.
    EXPECT_EQ(store()._isGiftMail, 0);
    reply(kNotificationReadMail);
    ASSERT_THAT(store()._systemMailVec, SizeIs(1));
    EXPECT_EQ(store()._systemMailVec[0]._mailId, 7u);
    EXPECT_EQ(store()._userData._awardNum[AWARD_GOLD - 1], 300);
}

TEST_F(MailBoxTest, TheAwardPopupShowsEachKindCollectedAndWearsOnlyATitleThatCame) {
    // A mail of kind 6 whose attachment names an item: two of the mentor card 10010. Mail 10 is
    // also of kind 6 but brings VIP, so the kind alone does not tell them apart.
    MailData card = mail(11, 6, 6, 2);
    card._attachment._itemId = 10010;
    store()._systemMailVec = {mail(10, 6, 7, 3), card, mail(12, 3, 1, 80), mail(13, 8, 8, 1)};
    store()._userData._PlayerZoneInfo._title = 7;
    auto popup = open();
    // Takes the VIP, the card and the gold. The gift pack, mail 13, stays behind, as it has to be
    // opened by itself.
    popup->collectAll();
    reply(kNotificationReadMail);
    EXPECT_NE(shownPicture(*scene, "PublicUI/vip.png"), nullptr);
    EXPECT_NE(shownPicture(*scene, "Store/daoshi01.png"), nullptr);
    EXPECT_NE(shownPicture(*scene, "PublicUI/gold_1.png"), nullptr);
    EXPECT_EQ(shownPicture(*scene, "Store/daoshi03.png"), nullptr) << "the VIP is no mentor card";
    EXPECT_EQ(shownPicture(*scene, "AchieveMenu39.png"), nullptr) << "the card is no title";
    // Gives a delayed change of title the time to happen, so that the old title 7 and the lack of
    // a request mean something.
    run(1.5);
    EXPECT_EQ(store()._userData._PlayerZoneInfo._title, 7u);
    EXPECT_THAT(sent<msg::SetAchievementReq>(MessageId::SetAchievementReq), IsEmpty());

    // The gift pack left: a title and gold.
    popup->cellTouched(popup->list().table(), *popup->list().table().cellAtIndex(0));
    Attachment title;
    title._type = msg::TITLE;
    title._itemId = 10015;
    title._amount = 1;
    Attachment gold;
    gold._type = msg::GOLD;
    gold._amount = 200;
    // The contents of a pack are not in its mail. They are put here before the reply, which then
    // turns them into the award.
    store()._attachmentVec = {title, gold};
    reply(kNotificationReadMail);
    EXPECT_NE(shown(*scene, "200"), nullptr);
    // Collecting a title also puts it on: the 7 held until now becomes 41.
    EXPECT_EQ(store()._userData._PlayerZoneInfo._title, 41u) << "the title of the item 10015";
}

TEST_F(MailBoxTest, AFollowBackIsReportedAndAddedOnlyWhenTheFollowWasAccepted) {
    MailData follower = mail(9, 0, 0, 0);
    follower._senderId = 20000007;
    follower._senderName = "小红";
    store()._friendMailVec = {follower};
    auto popup = open();
    // Following back takes two requests, one after the other: first the follow, and once that is
    // confirmed the reading of the mail. The mail leaves the list with the second confirmation.
    popup->followBack(9);
    ASSERT_THAT(sent<msg::AddFriendReq>(MessageId::AddFriendReq), SizeIs(1));
    EXPECT_THAT(sent<msg::ReadMailReq>(MessageId::ReadMailReq), IsEmpty()) << "the mail waits for the follow";
    // Refused: nothing is posted, the mail stays, and the player may try again.
    popup->followBack(9);
    reply(kNotificationAddFriend);
    const auto reads = sent<msg::ReadMailReq>(MessageId::ReadMailReq);
    // One read request although the button was pressed twice: the refused attempt leaves nothing
    // behind that would send another.
    ASSERT_THAT(reads, SizeIs(1));
    EXPECT_EQ(reads[0].opt(), msg::OPT_ADD_FRIEND);
    // The friend is in the list before the last confirmation arrives, which must then remove the
    // mail without adding the player again.
    friends() = {friendOf(20000007)};
    reply(kNotificationFollowBack);
    EXPECT_THAT(friends(), SizeIs(1)) << "already followed";
    EXPECT_THAT(store()._friendMailVec, IsEmpty());
    EXPECT_NE(shown(*scene, "关注好友成功"), nullptr);
}

TEST_F(MailBoxTest, AnEmptyTabSaysThatItHoldsNothingYet) {
    store()._systemMailVec = {mail(1, 3, 1, 100)};
    auto popup = open();
    EXPECT_EQ(shown(*scene, MailLayer::kNoSystemMail), nullptr);
    popup->showList(MAIL_FRIEND);
    // The hint for an empty tab depends on the list that came, so each change of tab or mail is
    // followed by its reply before looking.
    reply(kNotificationFriendMails);
    EXPECT_NE(shown(*scene, MailLayer::kNoFriendMail), nullptr);
    MailData follower = mail(9, 0, 0, 0);
    follower._senderName = "小红";
    store()._friendMailVec = {follower};
    // The same notification again, now with a mail in the store: the hint has to be taken away,
    // not just left out at the first build.
    reply(kNotificationFriendMails);
    EXPECT_EQ(shown(*scene, MailLayer::kNoFriendMail), nullptr);
    store()._systemMailVec.clear();
    popup->showList(MAIL_SYSTEM);
    reply(kNotificationSystemMails);
    EXPECT_NE(shown(*scene, MailLayer::kNoSystemMail), nullptr);
}

TEST(MailAwards, EachKindOfMailAndGiftBringsItsReward) {
    MailAwards awards;
    // Same kind, type and amount as the next mail, and only the title differs. The friend's mail
    // counts 1 whatever its amount, the operators' counts its 5, together 6.
    addMailAward(awards, mail(1, 1, 4, 5, "小红"));
    addMailAward(awards, mail(2, 1, 4, 5, "《Mirvo》运营团队"));
    MailData vip = mail(3, 6, 7, 3);
    addMailAward(awards, vip);
    vip._attachment._amount = 7;
    // VIP replaces what was gathered before instead of adding to it: 3 and then 7 give 7, not 10.
    addMailAward(awards, vip);
    Attachment title;
    title._type = msg::TITLE;
    title._itemId = 10015;
    title._amount = 1;
    addGiftAward(awards, title);
    EXPECT_EQ(awards[AWARD_TILI], 6) << "a friend's gift is always one point";
    EXPECT_EQ(awards[AWARD_VIP], 7) << "the last VIP item gathered";
    EXPECT_EQ(awards[AWARD_TITLE40], 1);
}

using PlayerCard = Social;

TEST_F(PlayerCard, ACardIsBuiltOnceAndOnlyFromTheReplyForItsOwnPlayer) {
    auto late = PlayerInfo::create(PlayerInfo::kOtherCard, 20000005);
    scene->addChild(late);
    ASSERT_THAT(sent<msg::GetPlayerZoneReq>(MessageId::GetPlayerZoneReq), SizeIs(1));
    // All cards of other players share this one record, so a card has to compare the id in it with
    // its own before it builds itself from a reply.
    store()._userData._OtherZoneInfo._accid = 20000009;
    reply(kNotificationPlayerZone);
    EXPECT_FALSE(late->isBuilt()) << "another player's reply";
    store()._userData._OtherZoneInfo._accid = 20000005;
    store()._userData._OtherZoneInfo._nickname = "小刚";
    reply(kNotificationPlayerZone);
    EXPECT_TRUE(late->isBuilt());
    EXPECT_TRUE(late->followItem()->isVisible());
}

TEST_F(PlayerCard, TheOwnCardShowsTheGamesTheServerCountedSinceTheLogin) {
    PlayerZoneInfo& own = store()._userData._PlayerZoneInfo;
    // Wisdom and stage here are ahead of what the server reports below (40 against 30, 10003
    // against 10002), and the card must show these.
    own._wisdom = 40;
    own._level = 10003;
    store()._isZoneShown = true; // shown once already in this run, before the games
    auto card = PlayerInfo::create(PlayerInfo::kOwnCard, kOwnId);
    scene->addChild(card);
    const auto asked = sent<msg::GetPlayerZoneReq>(MessageId::GetPlayerZoneReq);
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].query_id(), static_cast<std::uint32_t>(kOwnId));

    PlayerZoneInfo& counted = store()._userData._OtherZoneInfo;
    // Cleared first, so that the figures come from this reply and not from a card shown earlier.
    counted = {};
    counted._accid = kOwnId;
    counted._rank = 17;
    counted._wisdom = 30; // a duel's wisdom not yet in the server's list
    counted._level = 10002;
    counted._gameNum = 5;
    counted._pkNum = 2;
    counted._pkWinNum = 1;
    counted._fdNum = 0;
    counted._pkWeekUp = 1;
    counted._pkWeekDown = 1;
    reply(kNotificationPlayerZone);
    ASSERT_TRUE(card->isBuilt());
    // The rate is games won over games played, 1 of 2 = 50%. Wisdom 40 and stage 3 are the
    // player's own values, while the rank and the counts are the server's.
    for (const char* figure : {"5次", "2次", "50%", "全国排名:17", "智慧:40", "ET幼儿园3关"}) {
        EXPECT_NE(shown(*scene, figure), nullptr) << figure;
    }
}

TEST_F(PlayerCard, ARankRowNeverLowersTheOwnWisdomOrStage) {
    PlayerZoneInfo& own = store()._userData._PlayerZoneInfo;
    own._wisdom = 500;
    own._iconId = 6;
    RankingList& rows = store()._userData._RankingList;
    // The ranking is kept as parallel lists, where one index describes one player. This row is the
    // player's own, with lower wisdom (300 against 500) and an older icon.
    rows.v_accid = {kOwnId};
    rows.v_iq = {300};
    rows.v_iconId = {4};
    rows.v_nickname = {"小明"};
    rows.v_gender = {0};
    store()._isZoneShown = true;
    scene->addChild(PlayerInfo::create(PlayerInfo::kOwnCard, kOwnId));
    EXPECT_EQ(own._wisdom, 500u);
    EXPECT_EQ(own._iconId, 6);
}

TEST_F(PlayerCard, ARandomRobotShowsItsOwnIdAndTheVipLineGoesWhenItRunsOut) {
    // Left over from another player's card. The robot's card must write its own id over it,
    // without waiting for a reply.
    store()._userData._OtherZoneInfo._accid = 20000005;
    store()._userData._OtherZoneInfo._nickname = "小刚";
    auto robot = PlayerInfo::create(PlayerInfo::kOtherCard, 10002);
    scene->addChild(robot);
    EXPECT_EQ(store()._userData._OtherZoneInfo._accid, 10002u);
    EXPECT_NE(shown(*scene, "ID:10002"), nullptr);
    EXPECT_FALSE(robot->followItem()->isVisible());
    // Closes the robot's card, so that the own card is the one on the scene for the rest of the
    // test.
    robot->BackMenu();

    store()._serverTime = 1'000'000;
    store()._userData._PlayerZoneInfo._vip = 1'000'100;
    store()._isZoneShown = true;
    auto own = PlayerInfo::create(PlayerInfo::kOwnCard, kOwnId);
    scene->addChild(own);
    store()._userData._OtherZoneInfo._accid = kOwnId;
    reply(kNotificationPlayerZone);
    ASSERT_NE(own->vipTimeLabel(), nullptr);
    EXPECT_TRUE(own->vipTimeLabel()->isShown());
    // 1'000'100 - 1'000'000 left 100 of VIP time; now the two are equal and nothing is left. The
    // next frame has to hide the line while the card stays open.
    store()._serverTime = 1'000'100;
    run(0.05);
    EXPECT_FALSE(own->vipTimeLabel()->isShown()) << "no VIP time is left";
}

TEST_F(PlayerCard, ARobotOpenedFromARankRowShowsTheRowsNameAndWisdom) {
    XmlTable robots;
    // The table is keyed by the id as text, and its values are text as well.
    robots["10002"] = {{"nickname", "橘子汽水"}, {"gender", "1"}, {"icon_id", "2"}, {"wisdom", "420"}};
    robots["10003"] = {{"nickname", "海盐"}, {"gender", "0"}, {"icon_id", "3"}, {"wisdom", "120"}};
    store().GetQuestionList().insert(QuestionBankCache::kRobotTableKey, robots);
    RankingList& rows = store()._userData._RankingList;
    // Robot 10002 stands at index 1, so its row reads 星河, 777 and icon 5. These win over the
    // packaged 橘子汽水, 420 and icon 2.
    rows.v_accid = {20000005, 10002};
    rows.v_iq = {900, 777};
    rows.v_iconId = {4, 5};
    rows.v_nickname = {"小刚", "星河"};
    rows.v_gender = {0, 0};

    auto ranked = PlayerInfo::create(PlayerInfo::kOtherCard, 10002);
    scene->addChild(ranked);
    EXPECT_NE(shown(*scene, "星河"), nullptr);
    EXPECT_NE(shown(*scene, "智慧:777"), nullptr);
    EXPECT_EQ(shown(*scene, "橘子汽水"), nullptr);
    EXPECT_EQ(store()._userData._OtherZoneInfo._iconId, 5);
    // Closed before the next card, whose texts are looked for in the whole scene.
    ranked->BackMenu();

    // A robot that no row names: the packaged one.
    auto unranked = PlayerInfo::create(PlayerInfo::kOtherCard, 10003);
    scene->addChild(unranked);
    EXPECT_NE(shown(*scene, "海盐"), nullptr);
    EXPECT_NE(shown(*scene, "智慧:120"), nullptr);
}

using Rankings = Social;

TEST_F(Rankings, TheOwnRowIsFramedByTheAccountAndStaleRowsAreNotBuilt) {
    // One friend below the player's 300 and one above. The popup adds the player to this list for
    // the ranking, which then runs 900, 300, 50: second place, with one friend surpassed.
    friends() = {friendOf(20000001, 0, 50), friendOf(20000002, 0, 900)};
    store()._userData._PlayerZoneInfo._wisdom = 300;
    store()._userData._OwnInformation._wisdom = 300;
    auto popup = RankingListLayer::create();
    scene->addChild(popup);
    run(0.02);
    reply(kNotificationFriendRanking);
    ASSERT_THAT(friends(), SizeIs(3));
    EXPECT_EQ(friends()[1]._accid, static_cast<std::uint32_t>(kOwnId)) << "sorted by wisdom";
    EXPECT_EQ(popup->shareLabel()->text(), "您已超越1位好友");
    EXPECT_NE(shownPicture(*scene, "RankingList/ownkuang.png"), nullptr);

    // Another tab: the friends' row count stays until the list comes, and the rows it asks for are not there.
    store()._userData._RankingList = {};
    popup->MenuAllCallback(RankingListLayer::kWinStreakTab);
    // Row 2 still exists by the friends' count of three, but the new tab's lists are empty.
    // Building it from them would read past their end, so the row has to be left unbuilt.
    popup->list().table().updateCellAtIndex(2);
    EXPECT_THAT(sent<msg::GetRank>(MessageId::GetRank), SizeIs(1));
    reply(kNotificationRankUp);
    // The reply brought no rows, so the count drops from 3 to 0 and the frame around the own row
    // goes too.
    EXPECT_EQ(popup->list().table().cellCount(), 0);
    EXPECT_EQ(shownPicture(*scene, "RankingList/ownkuang.png"), nullptr);

    popup->MenuAllCallback(RankingListLayer::kBack);
    // The test's own handle would keep the popup alive after it has closed. Letting go of it and
    // running a moment lets the popup end and take the player's row out of the friends again.
    popup.reset();
    run(0.02);
    EXPECT_THAT(friends(), SizeIs(2)) << "the own row goes with the popup";
}

} // namespace
} // namespace mirvo::test
