/*
 * Checks the screen that waits for an opponent, which looks at the store at short intervals and
 * acts on the replies it finds there. The tests open it with a kind of duel, write the server's
 * replies into the store and run time to see the status line, the requests sent and the screen
 * that follows. A reply code of 0 means success, and the start code is put back to -1 once it is
 * taken. The kind decides whether a robot is asked for, which refusal matters and where the back
 * button leads.
 */
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/DuelFixture.h"
#include "game/screens/duel/FightMessageLayer.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class Matching : public DuelTest {
protected:
    // Kind, topic and mode are set before the screen is created. Replies are mostly written after
    // this call, as if they arrived while the screen was already waiting.
    MatchPlayerScene& open(int kind) {
        store()._matchKind = kind;
        store()._topicType = 14;
        store().SetGameMode(GAME_PVP);
        show(MatchPlayerScene::createScene());
        return *running<MatchPlayerScene>();
    }
    // The ids run from 140010001 upwards, so 7 questions end at 140010007. They are added to
    // whatever the reply holds, so the list must be empty beforehand.
    void robotReplies(std::uint32_t robot, int questions) {
        store()._matchRobotResp.set_robot_id(robot);
        for (int k = 1; k <= questions; ++k) {
            store()._matchRobotResp.add_question_list(140010000u + static_cast<std::uint64_t>(k));
        }
    }
};

TEST_F(Matching, AMatchFoundAtOnceShowsTheOpponentAndOpensTheGameAfterTheLoadingPause) {
    MatchPlayerScene& screen = open(1);
    store()._startMatchResult = 0;
    store()._enterGameResult = 0;
    store()._userData._OpponentInformation._nickname = "橘子汽水";
    run(0.45);
    EXPECT_EQ(screen.statusLabel().text(), MatchPlayerScene::kFoundText);
    EXPECT_FALSE(screen.isBackShown());
    EXPECT_NE(shown(*scene, "橘子汽水"), nullptr);
    EXPECT_NE(shown(*scene, MatchPlayerScene::kLoadingText), nullptr);
    EXPECT_EQ(store()._enterGameResult, -1) << "the start is taken once";
    // This makes 1.95 seconds since the replies, still within the loading pause; the 0.2 after it
    // make 2.15, by when the game must have opened.
    run(1.5);
    EXPECT_THAT(routeLog(), IsEmpty());
    run(0.2);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
    // Goes past the roughly twelve seconds after which a waiting screen would ask for a robot.
    run(15);
    EXPECT_FALSE(wasSent(MessageId::MatchRobotReq)) << "a started game asks for no robot";
}

TEST_F(Matching, AChallengerWhoseFriendDidNotAnswerIsToldSoBeforePlayingAlone) {
    MatchPlayerScene& screen = open(2);
    store()._challengeEnemyId = 20601;
    store()._startMatchResult = 0;
    run(0.45);
    EXPECT_TRUE(screen.statusLabel().text().starts_with("等待对手"));
    // The server's word that the friend let the time pass, then the game alone.
    store()._challengeUnanswered = true;
    store()._enterGameResult = 0;
    run(0.45);
    EXPECT_TRUE(screen.statusLabel().isShown());
    EXPECT_EQ(screen.statusLabel().text(), MatchPlayerScene::kUnansweredText);
    // At 2.95 seconds after the server's word the text is still up, although an ordinary start
    // would have opened by 2.15. By 4.45 the game must be open.
    run(2.5);
    EXPECT_THAT(routeLog(), IsEmpty()) << "time to read it";
    run(1.5);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
}

// The request falls between 11.8 and 12.2 seconds after the match began. The match is cancelled
// first, and the robot is asked for with the same topic, 14.
TEST_F(Matching, NobodyFoundAsksForARobotOnceAtTheTenthCountedSecondAndPlaysIt) {
    open(1);
    store()._startMatchResult = 0;
    run(11.8);
    EXPECT_FALSE(wasSent(MessageId::MatchRobotReq));
    run(0.4);
    EXPECT_THAT(sentIds(), ElementsAre(MessageId::CancelMatchReq, MessageId::MatchRobotReq));
    EXPECT_EQ(lastSent<msg::MatchRobotReq>(MessageId::MatchRobotReq).type(), 14u);
    run(20);
    EXPECT_EQ(sentIds().size(), 2u) << "the robot is asked for once";

    // An earlier game's list never stays; the robot's card comes from the packaged table.
    store().questionlist_vec = {1, 2, 3};
    XmlTable robots;
    // The table is keyed by the robot's id written as text, so the reply for 10001 finds this row,
    // and its text fields come out as numbers on the card.
    robots["10001"] = {{"nickname", "橘子汽水"}, {"location", "杭州"}, {"gender", "1"}, {"title", "3"},
                       {"level", "6"},           {"wisdom", "420"},    {"icon_id", "2"}};
    store().GetQuestionList().insert(QuestionBankCache::kRobotTableKey, robots);
    robotReplies(10001, 7);
    run(0.6);
    // Seven and not ten: the three old ids are replaced, not added to.
    EXPECT_EQ(store().questionlist_vec.size(), 7u);
    EXPECT_EQ(store().questionlist_vec.front(), 140010001);
    const OpponentInformation& robot = store().getUserInfo()._OpponentInformation;
    EXPECT_EQ(robot._accid, 10001);
    EXPECT_EQ(robot._nickname, "橘子汽水");
    EXPECT_EQ(robot._iconId, 2);
    EXPECT_TRUE(store().GetIsMatchMatine());
    EXPECT_EQ(store()._matchRobotResp.question_list_size(), 0) << "the next robot waits for its own reply";
    run(2);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
}

// Kind 4 asks for its robot by the first poll, without a cancel before it. No table row is given
// for 13579, so the card has to be reset: icon 1 in place of the last opponent's 9.
TEST_F(Matching, ARobotMissingFromTheTableShowsAPlainCardNotTheLastOpponent) {
    store()._userData._OpponentInformation._nickname = "上一个对手";
    store()._userData._OpponentInformation._iconId = 9;
    store().SetIsMatchMatine(true);
    open(4);
    store()._startMatchResult = 0;
    run(0.45);
    EXPECT_THAT(sentIds(), ElementsAre(MessageId::MatchRobotReq)) << "a robot rematch cancels no match";
    robotReplies(13579, 7);
    run(1);
    EXPECT_NE(store().getUserInfo()._OpponentInformation._nickname, "上一个对手");
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._iconId, 1);
}

TEST_F(Matching, OnlyARefusalOfThisChallengeIsShown) {
    struct Case {
        std::uint32_t sender;
        int topic;
        bool refused;
    };
    // Sender and topic must both match: the second case differs in the sender and the third in the
    // topic. In the last one everything is 0, so a plain comparison would take an empty refusal
    // for a real one.
    const Case cases[] = {{20601, 14, true}, {20602, 14, false}, {20601, 24, false}, {0, 0, false}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.sender);
        MatchPlayerScene& screen = open(2);
        store()._startMatchResult = 0;
        store()._challengeEnemyId = 20601;
        if (one.sender != 0) {
            store().SetPKRefuseMail(duelMail(5, one.sender, one.topic));
        } else {
            // An emptied refusal names no sender, and neither does an unset challenge.
            store().SetPKRefuseMail({});
            store()._challengeEnemyId = 0;
            store()._topicType = 0;
        }
        run(0.45);
        EXPECT_EQ(screen.statusLabel().text() == MatchPlayerScene::kRefusedText, one.refused);
        // A refusal that is shown also clears the challenged player's id, while one that does not
        // belong here leaves 20601 in place.
        EXPECT_EQ(store()._challengeEnemyId == 0, one.refused || one.sender == 0);
    }
}

TEST_F(Matching, TheBackButtonLeavesByTheWayTheDuelWasStarted) {
    struct Case {
        int kind;
        bool accepted;   ///< the invitation's accept set IsRefusePK
        bool challenged; ///< the challenge reply is in
        std::vector<MessageId> sent;
        std::vector<std::string> routed;
        bool inbox;
    };
    // A cancelled match or challenge of kind 1 or 2 stays on the screen until the server confirms
    // it. Kind 5 sends its cancel and returns to the inbox at once. A duel accepted from an
    // invitation, like a robot rematch, has nothing to cancel and goes to the main menu.
    const Case cases[] = {
        {1, false, false, {MessageId::CancelMatchReq}, {}, false},
        {2, false, true, {MessageId::CancelChallengeReq}, {}, false},
        {2, true, false, {}, {"main menu"}, false},
        {4, false, false, {}, {"main menu"}, false},
        {5, false, true, {MessageId::CancelChallengeReq}, {}, true},
        {5, true, false, {}, {"main menu"}, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.kind);
        open(one.kind);
        store().SetIsRefusePK(one.accepted);
        store().IsChallenge = one.challenged;
        // Empties both logs so that each case sees just what its own tap causes.
        outbox.sent.clear();
        routeLog().clear();
        tap({108, 1824});
        run(0.02);
        EXPECT_EQ(sentIds(), one.sent);
        EXPECT_EQ(routeLog(), one.routed);
        EXPECT_EQ(running<FightMessageLayer>() != nullptr, one.inbox);
    }
}

// A second tap before the confirmation sends the cancel again, so the button stays usable while
// waiting. The flag is lowered once it has been acted on, or it would answer a later cancel.
TEST_F(Matching, ACancelConfirmedReturnsToTheTopicList) {
    open(1);
    tap({108, 1824});
    tap({108, 1824});
    EXPECT_EQ(sentIds(), (std::vector{MessageId::CancelMatchReq, MessageId::CancelMatchReq}));
    store().SetIsCancelMatch(true);
    run(0.05);
    EXPECT_NE(running<ChoseTopicScene>(), nullptr);
    EXPECT_FALSE(store().getIsCancelMatch());
}

// The replies are in the store before the screen opens, as the story leaves them. The tutorial
// opponent 1999 has a picture of its own, and it is there before any time has run.
TEST_F(Matching, TheGuidedFirstDuelStartsAtTheFirstPollWithTheTutorialRobotsPicture) {
    store().SetIsNewbieGuide(true);
    store()._startMatchResult = 0;
    store()._enterGameResult = 0;
    store()._userData._OpponentInformation._accid = 1999;
    open(2);
    EXPECT_NE(shownPicture(*scene, "PublicUI/manicon/beirejiadehaiziwoman.png"), nullptr);
    run(0.45);
    EXPECT_NE(shown(*scene, MatchPlayerScene::kLoadingText), nullptr);
    run(1.7);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
}

TEST_F(Matching, AGameOfAnotherModeStaysOnTheLoadingLine) {
    open(1);
    // Has to come after open, which sets the mode itself. The 3 seconds run below exceed the 2.15
    // within which an ordinary duel opens.
    store().SetGameMode(GAME_PVP_MENU_ENTRY);
    store()._startMatchResult = 0;
    store()._enterGameResult = 0;
    run(3);
    EXPECT_NE(shown(*scene, MatchPlayerScene::kLoadingText), nullptr);
    EXPECT_THAT(routeLog(), Not(Contains("answer scene")));
}

} // namespace
} // namespace mirvo::test
