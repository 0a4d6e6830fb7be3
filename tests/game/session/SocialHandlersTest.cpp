/*
 * Delivers replies and pushes about friends and mail and checks the lists, flags and notifications
 * they leave behind. Lists and flags are often filled with a recognisable value first, so that a
 * refused reply, a replaced list and a kept entry can be told apart. The follow test also lets
 * game time run, because part of that reply's work happens later. Duel mails get the closest look,
 * since they are stored under a key, kept when already present, and also held as the current
 * invitation or refusal.
 */
#include "SessionFixture.h"

#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

// Builds a mail with a sender and a duel room whatever its type, so tests can check that those
// parts are carried over for the duel kinds.
msg::MailInfo mail(std::uint64_t id, msg::MailType type, const std::string& title) {
    msg::MailInfo info;
    info.set_mail_id(id);
    info.set_mail_type(type);
    info.set_title(title);
    info.set_status(1);
    info.mutable_sender_info()->set_accid(23456789);
    info.mutable_sender_info()->set_nickname("小红");
    info.mutable_pk_info()->set_room_id(77);
    return info;
}

class SocialHandlers : public SessionTest {};

TEST_F(SocialHandlers, ASearchShowsThePlayerFoundAndAFailedOneKeepsTheLast) {
    Posts posts{kNotificationSearchFriend};
    msg::SearchFriendResp reply;
    reply.mutable_f_info()->set_accid(23456789);
    reply.mutable_f_info()->set_nickname("小红");
    reply.mutable_f_info()->set_wisdom(300);
    deliver(reply);
    // The refused reply still carries a different name; if its contents were copied, the last
    // player found would be lost.
    reply.set_result(320);
    reply.mutable_f_info()->set_nickname("别人");
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._FriendSearchData._nickname, "小红");
    EXPECT_EQ(store().getUserInfo()._FriendSearchData._wisdom, 300);
    // One post for two replies, and its value is the notification's own name, unlike the player
    // card further down, which posts an empty value.
    EXPECT_EQ(posts.seen, (std::vector<std::pair<std::string, std::string>>{
                              {kNotificationSearchFriend, kNotificationSearchFriend}}));
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 用户ID不存在"}));
}

TEST_F(SocialHandlers, AFollowTellsTheScreenThatAskedAndCountsForTasksAndAchievements) {
    Posts posts{kNotificationAddFriend, kNotificationAddFriendFromZone, kNotificationAddFriendFromGame};
    // A follow is reported to the task statistics here, so the store is given a running task of
    // that type to count for.
    store()._userData._Task_Data.m_mapTaskId1[TASK_ADD_FRIEND] = 601;
    msg::AddFriendResp accepted;

    store()._isAddFriendFromZone = true;
    deliver(accepted);
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::StatisticTaskInfoReq}));
    // The task request leaves within the reply, but the achievement request is delayed. A little
    // over a second of game time brings it out.
    run(1.1);
    EXPECT_EQ(sentIds(), (std::vector<MessageId>{MessageId::StatisticTaskInfoReq, MessageId::SetAchievementReq}));
    // Achievement numbers start at 1 and the counters at 0, hence the offset.
    EXPECT_EQ(store().getUserInfo()._achieveNum[ACHIEVE_ADD_FRIEND - 1], 1);

    // A refused follow from the duel result still ends that screen's claim on the next one.
    store()._isAddFriendFromGame = true;
    msg::AddFriendResp refused;
    refused.set_result(1);
    deliver(refused);
    EXPECT_FALSE(store()._isAddFriendFromGame);
    // With the duel screen's flag already dropped by the refusal, this follow is announced by the
    // general notification. The refusal itself posted nothing.
    deliver(accepted);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationAddFriendFromZone, kNotificationAddFriend}));
    EXPECT_FALSE(store()._isAddFriendFromZone);

    // The achievement step belongs to the scene of the reply: a new scene drops it.
    outbox.sent.clear();
    director().replaceScene(Scene::create());
    run(1.1);
    EXPECT_TRUE(outbox.sent.empty());
}

TEST_F(SocialHandlers, TheFriendListIsReplacedOnlyBySuccess) {
    Posts posts{kNotificationFriendRanking};
    // A blank friend with id 0 stands in the list, so after the refusal the id shows that it is
    // still the old entry and not 1999.
    store()._userData._friendVec.push_back(FriendData{});
    msg::GetFriendsDataResp reply;
    reply.set_result(1);
    reply.mutable_f_data()->mutable_friends()->add_friend_list()->set_accid(1999);
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._friendVec.size(), 1u);
    EXPECT_EQ(store().getUserInfo()._friendVec[0]._accid, 0u);
    reply.set_result(0);
    // The same question type is listed twice, with 5 and then 9. The first value stays, as the
    // check for 5 below shows.
    auto* twice = reply.mutable_f_data()->mutable_friends()->mutable_friend_list(0)->add_wisdom_info();
    twice->set_q_type(12);
    twice->set_q_wisdom(5);
    auto* again = reply.mutable_f_data()->mutable_friends()->mutable_friend_list(0)->add_wisdom_info();
    again->set_q_type(12);
    again->set_q_wisdom(9);
    deliver(reply);
    ASSERT_EQ(store().getUserInfo()._friendVec.size(), 1u);
    EXPECT_EQ(store().getUserInfo()._friendVec[0]._accid, 1999u);
    EXPECT_EQ(store().getUserInfo()._friendVec[0].m_mapWisdom.at(12), 5);
    EXPECT_EQ(posts.seen.size(), 1u);

    Posts card{kNotificationPlayerZone};
    msg::GetPlayerZoneResp zone;
    zone.mutable_pz_info()->set_nickname("小红");
    zone.mutable_pz_info()->set_rank(8);
    deliver(zone);
    EXPECT_EQ(store().getUserInfo()._OtherZoneInfo._nickname, "小红");
    EXPECT_EQ(store().getUserInfo()._OtherZoneInfo._rank, 8u);
    EXPECT_EQ(card.seen, (std::vector<std::pair<std::string, std::string>>{{kNotificationPlayerZone, ""}}));
}

TEST_F(SocialHandlers, AMailListRefillsBothListsAndAddsTheDuelMailsItDoesNotHave) {
    Posts posts{kNotificationSystemMails, kNotificationFriendMails};
    // The reply announces system mail, yet this entry disappears as well: both lists are emptied
    // before being refilled.
    store()._friendMailVec.push_back(MailData{});
    PKMailData kept;
    kept._title = "已有";
    store().PKMailVec[5] = kept;

    msg::MailListResp reply;
    reply.set_mail_type(msg::SYSTEM);
    *reply.add_mails() = mail(1, msg::SYSTEM, "系统");
    *reply.add_mails() = mail(5, msg::PK_INFO, "新挑战");
    *reply.add_mails() = mail(0x1'0000'0006ULL, msg::PK_RESULT, "结果");
    *reply.add_mails() = mail(0x2'0000'0006ULL, msg::PK_RESULT, "同键");
    *reply.add_mails() = mail(7, msg::DEL_FRIEND, "删除");
    // A mail without a type is put in neither the system nor the friend list, even though the
    // reply as a whole says SYSTEM.
    msg::MailInfo unknownKind = mail(8, msg::SYSTEM, "未知");
    unknownKind.clear_mail_type();
    *reply.add_mails() = unknownKind;
    deliver(reply);

    ASSERT_EQ(store()._systemMailVec.size(), 1u);
    EXPECT_EQ(store()._systemMailVec[0]._title, "系统");
    EXPECT_TRUE(store()._friendMailVec.empty());
    EXPECT_EQ(store().PKMailVec.at(5)._title, "已有");
    ASSERT_EQ(store().PKResultMailVec.size(), 1u);
    // The two result mails have ids 0x1'0000'0006 and 0x2'0000'0006. Both shorten to the key 6
    // when cut to 32 bits, and the first one listed keeps the place.
    const PKMailData& result = store().PKResultMailVec.at(6);
    EXPECT_EQ(result._title, "结果");
    // Listed like pushed: the challenger's card and the duel come along.
    EXPECT_EQ(result._senderInfo.nickname(), "小红");
    EXPECT_EQ(result._pkInfo.room_id(), 77u);
    // The type of the reply decides the post, so the friend list is emptied without an
    // announcement.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{kNotificationSystemMails}));
}

TEST_F(SocialHandlers, UnreadCountsRaiseTheNewMailMarkOncePerListWithMail) {
    Posts posts{kNotificationMailIsNew};
    msg::UpdateMailCount push;
    for (auto [type, unread] :
         {std::pair{msg::SYSTEM, 2u}, std::pair{msg::ADD_FRIEND, 1u}, std::pair{msg::PK_INFO, 4u}}) {
        auto* count = push.add_unread_num_list();
        count->set_mail_type(type);
        count->set_unread_num(unread);
    }
    deliver(push);
    EXPECT_TRUE(store()._isNewMail);
    // Three entries report unread mail but only two posts follow: not every mail type raises the
    // mark.
    EXPECT_EQ(posts.seen.size(), 2u);

    for (auto& count : *push.mutable_unread_num_list()) {
        count.set_unread_num(0);
    }
    deliver(push);
    // Counts of zero neither post nor take the mark back, so it has to be cleared elsewhere.
    EXPECT_TRUE(store()._isNewMail);
    EXPECT_EQ(posts.seen.size(), 2u);
}

TEST_F(SocialHandlers, AMailActionReplyActsByItsOptionAndAPlainReadingIsNoAcceptedDuel) {
    Posts posts{kNotificationFollowBack, kNotificationIgnore, kNotificationReadMail};
    msg::ReadMailResp reply;
    for (msg::MailOpt option : {msg::OPT_ADD_FRIEND, msg::OPT_IGNORE_FRIEND, msg::OPT_REFUSE_PK, msg::OPT_PK_AGAIN}) {
        reply.set_opt(option);
        deliver(reply);
    }
    EXPECT_TRUE(store().GetReadRefusePKMail());
    // None of the four options sent so far may count as accepting a duel.
    EXPECT_FALSE(store().GetIsAccpectPKMail());

    // Without an option the reply reads as a plain reading; with a gift mail open it brings the gifts.
    store()._isGiftMail = 1;
    // A leftover attachment; the single entry with id 10008 afterwards shows that the gifts
    // replace the list and are not appended.
    store()._attachmentVec.push_back(Attachment{});
    msg::ReadMailResp reading;
    auto* gift = reading.add_items();
    gift->set_item_id(10008);
    gift->set_amount(2);
    gift->set_cdkey("ABCD-1234");
    deliver(reading);
    EXPECT_FALSE(store().GetIsAccpectPKMail());
    ASSERT_EQ(store()._attachmentVec.size(), 1u);
    EXPECT_EQ(store()._attachmentVec[0]._itemId, 10008u);
    // The reply does carry a code for this gift, but the attachment is stored without it.
    EXPECT_EQ(store()._attachmentVec[0]._cdkey, "");
    EXPECT_EQ(posts.names(),
              (std::vector<std::string>{kNotificationFollowBack, kNotificationIgnore, kNotificationReadMail}));

    reply.set_opt(msg::OPT_ACCEPT_PK);
    // The opponent's result comes with the acceptance and is kept for the duel that follows.
    reply.mutable_enemy_result()->set_score(640);
    deliver(reply);
    EXPECT_TRUE(store().GetIsAccpectPKMail());
    EXPECT_TRUE(store().GetReadPKMail());
    EXPECT_EQ(store()._pkResultInfo.score(), 640u);
}

TEST_F(SocialHandlers, PushedDuelMailsInviteAndTheFirstRefusalIsNotKept) {
    PKMailData old;
    old._title = "旧结果";
    // Results from earlier duels are emptied when the push arrives, even though it contains no
    // result mail.
    store().PKResultMailVec[1] = old;
    store().PKMailVec[5]._title = "已有";

    msg::PushNewMail push;
    *push.add_mail_info() = mail(5, msg::PK_INFO, "再来一局");
    *push.add_mail_info() = mail(9, msg::PK_REFUSE, "拒绝一");
    deliver(push);
    EXPECT_TRUE(store().PKResultMailVec.empty());
    EXPECT_EQ(store().PKMailVec.at(5)._title, "已有");
    // Mail 5 is already in the map, which keeps the old title, while the current invitation takes
    // the pushed one. The two are separate copies.
    EXPECT_EQ(store().GetPKMail()._title, "再来一局");
    EXPECT_EQ(store().GetPKMail()._senderName, "小红");
    EXPECT_EQ(store().GetPKMail()._type, 0u);
    EXPECT_TRUE(store().GetIsGetPkmail());
    EXPECT_EQ(store().PKRefuseMailVec.count(9), 1u);
    EXPECT_FALSE(store().GetIsFirstRefuse());
    // The first refusal is filed in the map and uses up the first-refusal flag, but the current
    // refusal stays blank. From the second on it is filled, as checked below.
    EXPECT_EQ(store().GetPKRefuseMail()._title, "");

    msg::PushNewMail second;
    *second.add_mail_info() = mail(10, msg::PK_REFUSE, "拒绝二");
    deliver(second);
    EXPECT_EQ(store().GetPKRefuseMail()._title, "拒绝二");
}

} // namespace
} // namespace mirvo::test
