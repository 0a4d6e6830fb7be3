/*
 * Delivers the server's competition and level messages to the session and checks what they leave
 * in the store and which tips are opened. The store carries the state between deliveries, so tests
 * seed a field with a stale or opposite value first to prove that a handler changed it or left it
 * alone. Several tests reuse one message and alter a field between deliveries, so their steps
 * depend on their order.
 */
#include "SessionFixture.h"

namespace mirvo::test {
namespace {

class CompetitionHandlers : public SessionTest {};

TEST_F(CompetitionHandlers, TheScheduleSetsTheCountdownAndTheSignUp) {
    struct Case {
        std::uint32_t open, now, cost;
        float countdown;
        bool signedUp;
    };
    // The countdown is opening time minus server time and may be negative. Both are unsigned, so
    // 400 - 1000 would wrap to about 4.29 billion unless it is computed as signed; -600 is
    // expected. Cost types 1 and 2 mean signed up, 0 and 3 do not.
    for (const Case& row : {Case{1000, 400, 1, 600, true}, Case{400, 1000, 2, -600, true},
                            Case{1000, 400, 0, 600, false}, Case{1000, 400, 3, 600, false}}) {
        // Lowered in each round, since the flag raised by the round before would otherwise satisfy
        // the check at the end.
        store()._isFDTimeNew = false;
        msg::FDOpenTimeResp reply;
        reply.set_time(row.open);
        reply.set_server_time(row.now);
        reply.set_cost_type(row.cost);
        reply.set_cost_num(20);
        deliver(reply);
        EXPECT_FLOAT_EQ(store()._fdCountdown, row.countdown);
        EXPECT_EQ(store()._isFDSignedUp, row.signedUp) << row.cost;
        EXPECT_EQ(store()._fdServerTime, static_cast<int>(row.now));
        EXPECT_EQ(store()._fdCostNum, 20);
        EXPECT_TRUE(store()._isFDTimeNew);
    }
}

TEST_F(CompetitionHandlers, ASessionStartsWithItsQuestionsAndNobodyFinished) {
    // A count left from an earlier session, which the arrival of the questions must set back to 0.
    store()._fdFinishedNum = 37;
    msg::QuestionResp questions;
    // The added part lies above bit 31. Only the low 32 bits are the question id, so 120010003 is
    // expected.
    questions.add_question_list(0x2'0000'0000ULL + 120010003ULL);
    questions.add_question_list(150020001ULL);
    deliver(questions);
    EXPECT_EQ(store().questionlist_vec, (std::vector<int>{120010003, 150020001}));
    EXPECT_TRUE(store()._isFDQuestionReady);
    EXPECT_EQ(store()._fdFinishedNum, 0);

    msg::NotifyFDFinishedNum finished;
    finished.set_finished_num(12);
    deliver(finished);
    EXPECT_EQ(store()._fdFinishedNum, 12);

    msg::PlayerFDResult result;
    // The time arrives in thousandths of a second and is stored in seconds: 61234 becomes 61.234.
    result.set_time(61234);
    result.set_rank(3);
    deliver(result);
    EXPECT_EQ(store()._fdRank, 3);
    EXPECT_FLOAT_EQ(store()._fdTime, 61.234f);
}

TEST_F(CompetitionHandlers, ARefusedSignUpOrWithdrawalShowsWhyAndTurnsTheFlagBack) {
    // The waiting room has turned the flag over before each request; a success leaves it, a refusal undoes it.
    store()._isFDSignedUp = true;
    msg::EnterSubmitResp submit;
    deliver(submit);
    EXPECT_TRUE(store()._isFDSignedUp);
    submit.set_result(1);
    deliver(submit);
    EXPECT_FALSE(store()._isFDSignedUp);

    msg::EnterCancelResp cancel;
    deliver(cancel);
    EXPECT_FALSE(store()._isFDSignedUp);
    cancel.set_result(1);
    // The flag is down at this point, as a withdrawal leaves it, so the refusal has to raise it,
    // the reverse of a refused sign-up.
    deliver(cancel);
    EXPECT_TRUE(store()._isFDSignedUp);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 操作失败", "tip 操作失败"}));
}

TEST_F(CompetitionHandlers, AFinishedLevelRecordsOnlyMoreStarsThanItsBest) {
    store()._pveLevelId = 10005;
    store()._pveLevelStar = 3;
    store()._pveLevelScore = 900;
    store()._userData._PlayerZoneInfo._level = 10004;
    // This is the best so far, while _pveLevelStar holds the stars just won. 3 beats 2, so stars
    // and score are recorded together and the player's level rises from 10004 to 10005.
    store().setLevelStar(2);
    msg::FinishLevelResp reply;
    reply.set_level_id(10005);
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._OwnInformation.m_mapPveLevel.at(10005), (std::vector<std::int64_t>{3, 900}));
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._level, 10005u);

    // As many stars as before, or another level: only the chest is taken, and no chest clears an earlier one.
    store()._pveLevelScore = 990;
    store().setLevelStar(3);
    store()._chestResult = 1;
    store()._chestType = 2;
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._OwnInformation.m_mapPveLevel.at(10005), (std::vector<std::int64_t>{3, 900}));
    EXPECT_EQ(store()._chestResult, 0);
    EXPECT_EQ(store()._chestType, 0);

    // The store still names 10005 as the level played, so nothing is recorded for 10006 although 3
    // stars beat a best of 0. The chest in the reply is taken all the same.
    reply.set_level_id(10006);
    reply.mutable_c_info()->set_result(1);
    reply.mutable_c_info()->set_type(1);
    reply.mutable_c_info()->set_num(200);
    store().setLevelStar(0);
    deliver(reply);
    EXPECT_EQ(store().getUserInfo()._OwnInformation.m_mapPveLevel.count(10006), 0u);
    EXPECT_EQ(store()._chestType, 1);
    EXPECT_EQ(store()._chestNum, 200);

    reply.set_result(401);
    // The reply still carries the chest from the step above. Clearing the field first makes the 0
    // afterwards proof that a failed reply hands out nothing.
    store()._chestResult = 0;
    deliver(reply);
    EXPECT_EQ(store()._chestResult, 0);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 星星异常"}));
}

} // namespace
} // namespace mirvo::test
