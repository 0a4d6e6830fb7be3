/*
 * Converts server messages into the game's own records and checks which fields each conversion
 * keeps, then that copied records are independent of their source. One sample mail feeds both the
 * duel and the ordinary conversions, so differences in the results come from the conversion and
 * not from the input.
 */
#include "game/model/MailRecords.h"
#include "game/model/PlayerRecords.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Fills the sender, the duel data and the attachment together, so that a part a conversion leaves
// out shows up as empty.
msg::MailInfo duelMail() {
    msg::MailInfo info;
    info.set_mail_id(900000000001ULL);
    info.set_sys_mail_type(static_cast<msg::SysMailType>(2));
    info.set_title("挑战书");
    info.set_sentdate(1700000000);
    info.mutable_sender_info()->set_accid(20001);
    info.mutable_sender_info()->set_nickname("小红");
    info.mutable_pk_info()->add_question_list(230010001);
    info.mutable_attachment()->set_cdkey("CODE");
    return info;
}

TEST(Records, FriendsKeepTheFirstWisdomOfACategory) {
    msg::FriendInfo info;
    info.set_accid(20002);
    info.set_nickname("阿明");
    // Topic 23 arrives twice, with 100 and then 900. The first value must stay, so overwriting on
    // insert would break this.
    for (const auto& [topic, wisdom] : {std::pair{23, 100}, {23, 900}, {14, 50}}) {
        auto* entry = info.add_wisdom_info();
        entry->set_q_type(topic);
        entry->set_q_wisdom(wisdom);
    }
    FriendData friendData = FriendData::fromWire(info);
    EXPECT_EQ(friendData.m_mapWisdom, (std::map<int, std::int64_t>{{14, 50}, {23, 100}}));
    EXPECT_EQ(friendData._accid, 20002u);

    const FriendData moved = std::move(friendData);
    EXPECT_EQ(moved._nickname, "阿明");
    // The standard promises only a valid state for a moved-from string, not an empty one, so this
    // holds FriendData to a stricter rule.
    EXPECT_TRUE(friendData._nickname.empty() && friendData.m_mapWisdom.empty()); // NOLINT(bugprone-use-after-move)
}

TEST(Records, DuelMailsFromAListAndFromAPushDiffer) {
    const PKMailData listed = PKMailData::fromMailList(duelMail());
    const PKMailData pushed = PKMailData::fromPush(duelMail());
    EXPECT_EQ(listed._type, 2u);
    // A size of 0 means that no field of the sender was set, although the sender's id is still
    // kept separately in _senderId.
    EXPECT_EQ(listed._senderInfo.ByteSizeLong(), 0u);
    EXPECT_EQ(listed._pkInfo.question_list_size(), 0);
    EXPECT_EQ(pushed._type, 0u);
    EXPECT_EQ(pushed._senderInfo.nickname(), "小红");
    EXPECT_EQ(pushed._pkInfo.question_list(0), 230010001u);
    for (const PKMailData* mail : {&listed, &pushed}) {
        EXPECT_EQ(mail->_mailId, 900000000001ULL);
        EXPECT_EQ(mail->_senderId, 20001u);
        // Neither duel conversion takes over the attachment, although the sample carries "CODE".
        EXPECT_EQ(mail->_attachment._cdkey, "");
    }
}

TEST(Records, CopiesShareNothing) {
    MailData mail = MailData::fromWire(duelMail());
    MailData copy = mail;
    copy._attachment._cdkey = "OTHER";
    EXPECT_EQ(mail._attachment._cdkey, "CODE");

    UserData user;
    user._friendVec.push_back(FriendData{});
    user._mall.v_price = {10};
    UserData other = user;
    // Changes a nested list element, a price and a plain field in the copy, so a record that
    // shared any of these containers would be caught.
    other._friendVec[0]._nickname = "改";
    other._mall.v_price[0] = 99;
    other._OwnInformation._gold = 5;
    EXPECT_EQ(user._friendVec[0]._nickname, "");
    EXPECT_EQ(user._mall.v_price[0], 10);
    EXPECT_EQ(user._OwnInformation._gold, 0);
}

} // namespace
} // namespace mirvo
