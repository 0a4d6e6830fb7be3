/*
 * Sends a new player's small requests to the server and checks the replies, result codes included.
 * A test first takes in what the login left waiting, so that the next message received belongs to
 * its own request. Feedback is limited by count and a gift code by account, while the other
 * requests are checked for a plain answer.
 */
#include "server/ServerTestKit.h"

namespace mirvo::test {
namespace {

using AccountChores = ServerTest;

TEST_F(AccountChores, FeedbackSucceedsAFewTimesADayAndAlwaysWithSubmissionsLeft) {
    auto client = newPlayer();
    client->pending();
    msg::GameSuggestReq feedback;
    feedback.set_content("题目很好玩，希望多一些诗词题。");
    std::vector<std::uint32_t> left;
    // The count includes the submission just made: 5 on the first, 1 on the fifth. The sixth would
    // have to report 0, and is refused with 825 instead.
    for (int i = 0; i < 5; ++i) {
        client->send(feedback);
        const auto reply = client->receive<msg::GameSuggestResp>();
        ASSERT_EQ(reply.result(), 0u);
        left.push_back(reply.residue_num());
    }
    // The client takes a count of 0 with a success for a refusal.
    EXPECT_EQ(left, (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));
    client->send(feedback);
    EXPECT_EQ(client->receive<msg::GameSuggestResp>().result(), 825u);
}

TEST_F(AccountChores, AGiftCodeGivesItsRewardOnceToEachAccount) {
    msg::LoginResponse visitor;
    auto client = newPlayer(&visitor);
    // Read before the code is redeemed, since the update carries the new total and not the 500
    // added.
    const std::uint32_t gold = snapshot.p_info().gold();
    client->pending();

    msg::GetPrivilegeCodeAwardReq redeem;
    // Spaces around the code and small letters are accepted; the second account redeems it as
    // MIRVO.
    redeem.set_privilege_code(" mirvo ");
    client->send(redeem);
    EXPECT_EQ(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), 0u);
    const auto total = client->receive<msg::UpdateGold>();
    EXPECT_EQ(total.accid(), visitor.accid());
    EXPECT_EQ(total.gold(), gold + 500);

    client->send(redeem);
    EXPECT_EQ(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), 827u);
    redeem.set_privilege_code("NOSUCHCODE");
    client->send(redeem);
    EXPECT_EQ(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), 300u);
    EXPECT_TRUE(client->pending().empty()) << "a refused code changes no balance";

    auto other = newPlayer();
    other->pending();
    redeem.set_privilege_code("MIRVO");
    other->send(redeem);
    EXPECT_EQ(other->receive<msg::GetPrivilegeCodeAwardResp>().result(), 0u);
}

TEST_F(AccountChores, TutorialRecordsTheCompetitionScheduleAndTheTaskListAreAnswered) {
    auto client = newPlayer();
    client->pending();
    msg::RecordGuideReq record;
    record.set_guide_type(msg::GT_PVP);
    client->send(record);
    EXPECT_EQ(client->receive<msg::RecordGuideResp>().result(), 0u);

    client->send(msg::FDOpenTimeReq());
    const auto schedule = client->receive<msg::FDOpenTimeResp>();
    EXPECT_EQ(schedule.server_time(), m_clock.wallMilliseconds() / 1000);
    EXPECT_EQ(schedule.time(), 0u) << "no session is planned";

    client->send(msg::TaskInfoReq());
    EXPECT_EQ(client->receive<msg::TaskInfoResp>().task_list_size(), 0);
}

} // namespace
} // namespace mirvo::test
