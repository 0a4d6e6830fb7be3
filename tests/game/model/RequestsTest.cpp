/*
 * Calls the store's request methods and decodes what reaches the recording outbox. The messages
 * sit there in call order, so the indexes in the checks follow the order of the calls above them.
 * Attention goes to field presence as well as values: a field set to empty text differs from one
 * never set. The last test covers arguments for which nothing may be sent.
 */
#include "game/model/ModelFixture.h"

namespace mirvo::test {
namespace {

using Requests = ModelTest;

TEST_F(Requests, SetTheirFieldsEvenWhenEmptyAndNoOthers) {
    DataManagement& data = store();
    data.setDataToServerLogin(false, true, "", "", "", "");
    data.LoginIpVec = {"10.0.0.1", "10.0.0.2"};
    data.LoginPortVec = {1, 2};
    data.LoginIndexVec = {4, 9};
    ASSERT_TRUE(data.chooseLoginServer(1));
    // The list losing an entry later leaves the chosen entry number as it was.
    data.LoginIndexVec.erase(data.LoginIndexVec.begin());
    // After the erase the list holds only 9 at position 0, so looking up position 1 again would
    // miss it. The 9 expected below has to come from the number stored when the server was chosen.
    data.setDateToServerUserInfor(77, 123456789012ULL, "北京", 0, 0, "", "");
    data.sendDataToServerReadMail({}, 99);
    data.sendDataToServerGetFriendData();
    data.setDateToServerChallengeFriend(20001, 23);
    data.sendDataToServerNicname("小明");
    // The checks below index into the list, so a wrong count has to stop the test here.
    ASSERT_EQ(outbox.sent.size(), 6u);

    const auto login = outbox.sent[0].as<msg::LoginRequest>();
    EXPECT_EQ(outbox.sent[0].connection, ConnectionKind::Login);
    // The texts passed were empty, and an empty value reads the same as an unset one. Only the
    // presence checks can tell that the fields were filled in.
    EXPECT_TRUE(login.has_accname() && login.has_password() && login.has_tourist_accname() &&
                login.has_tourist_password());
    EXPECT_TRUE(login.is_tourist() && !login.is_register());
    // No call set this; it is the store's start value.
    EXPECT_EQ(login.sdk_type(), 2u);

    const auto enter = outbox.sent[1].as<msg::EnterServer>();
    EXPECT_EQ(outbox.sent[1].id, MessageId::EnterServer);
    EXPECT_EQ(enter.accid(), 77u);
    EXPECT_EQ(enter.session_id(), 123456789012ULL);
    EXPECT_EQ(enter.login_index(), 9u);
    EXPECT_EQ(enter.location(), "北京");
    EXPECT_TRUE(enter.has_gender() && enter.has_nickname() && enter.has_imei() && enter.has_force_in());
    EXPECT_FALSE(enter.has_direct_in());

    const auto read = outbox.sent[2].as<msg::ReadMailReq>();
    EXPECT_EQ(read.mail_id_size(), 0);
    // Option 99 is expected to travel as OPT_NONE, and an empty list of mails is still sent.
    EXPECT_EQ(read.opt(), msg::OPT_NONE);
    // A request without fields serialises to no bytes, so the id alone identifies it.
    EXPECT_TRUE(outbox.sent[3].body.empty());
    EXPECT_EQ(outbox.sent[3].id, MessageId::GetFriendsDataReq);

    const auto challenge = outbox.sent[4].as<msg::ChallengeReq>();
    EXPECT_EQ(challenge.model(), msg::GM_PVP);
    EXPECT_EQ(challenge.enemy_id(), 20001u);
    EXPECT_EQ(challenge.type(), 23u);
    EXPECT_FALSE(challenge.has_p_info());
    EXPECT_EQ(outbox.sent[5].as<msg::UpdateNicknameReq>().nickname(), "小明");
    // Login is the one request here with a connection of its own; the rest must use the platform
    // connection.
    for (const auto& sent : outbox.sent) {
        if (sent.id != MessageId::LoginRequest) {
            EXPECT_EQ(sent.connection, ConnectionKind::Platform);
        }
    }
}

TEST_F(Requests, CarryTheirArgumentsToTheirMessages) {
    DataManagement& data = store();
    data.setDateToServerSearFriends(20005);
    data.setDateToServerAddFriends(20006);
    data.setDateToServerSendPower(20007);
    data.sendDataToServerMail(MAIL_FRIEND);
    data.sendDataToServerReadMail({5, 6}, 4);
    data.sendDataToServerBuyProp(3, "{\"name\":\"小明\"}");
    data.sendDataToServerRankList(4);
    data.sendDataToServerMall(6);
    data.sendDataToServerTaskGetAward(12);
    data.sendDataToServerTaskTouch(13, 2);
    data.sendDataToServerExchangeGift("GIFT-1");
    ASSERT_EQ(outbox.sent.size(), 11u);
    EXPECT_EQ(outbox.sent[0].as<msg::SearchFriendReq>().accid(), 20005u);
    EXPECT_EQ(outbox.sent[1].as<msg::AddFriendReq>().accid(), 20006u);
    EXPECT_EQ(outbox.sent[2].as<msg::SendBrainReq>().accid(), 20007u);
    // The game's own mail kind is translated into the message's enumeration, as are option 4 and
    // rank kind 4 further down.
    EXPECT_EQ(outbox.sent[3].as<msg::MailListReq>().mail_type(), msg::ADD_FRIEND);
    const auto read = outbox.sent[4].as<msg::ReadMailReq>();
    EXPECT_EQ(std::vector<std::uint64_t>(read.mail_id().begin(), read.mail_id().end()),
              (std::vector<std::uint64_t>{5, 6}));
    EXPECT_EQ(read.opt(), msg::OPT_ADD_FRIEND);
    EXPECT_EQ(outbox.sent[5].as<msg::BuyCommodityReq>().json_data(), "{\"name\":\"小明\"}");
    EXPECT_EQ(outbox.sent[6].as<msg::GetRank>().rank_type(), msg::RT_IQ);
    const auto mall = outbox.sent[7].as<msg::GetCommodityListReq>();
    EXPECT_EQ(mall.type(), 6u);
    // The page is left unset, not sent as 0.
    EXPECT_FALSE(mall.has_page());
    EXPECT_EQ(outbox.sent[8].as<msg::GetTaskAwardReq>().task_id(), 12u);
    EXPECT_EQ(outbox.sent[9].as<msg::StatisticTaskInfoReq>().num(), 2u);
    const auto gift = outbox.sent[10].as<msg::GetPrivilegeCodeAwardReq>();
    EXPECT_EQ(gift.privilege_code(), "GIFT-1");
    EXPECT_FALSE(gift.has_sdk_type() || gift.has_opt());
}

TEST_F(Requests, RefuseValuesTheirMessagesCannotCarry) {
    store().sendDataToServerMail(static_cast<MAIL_TPYE>(3));
    // Option 42 is refused, although the larger 99 is accepted in the first test, so a simple
    // upper limit would not do. A refused call must send nothing, not even a message with the
    // doubtful field left out.
    store().sendDataToServerReadMail({1}, 42);
    store().sendDataToServerRankList(9);
    EXPECT_TRUE(outbox.sent.empty());
}

} // namespace
} // namespace mirvo::test
