#include "journeys/Journey.h"

#include "journeys/DuelBoard.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/board/Scoring.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// A duel played by touch in the driver's running game, its requests recorded instead of sent, and the battle
/// server's pushes put into the data store as the duel's handlers would.
class DuelScene : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        for (const char* atlas : {"Effect/compress1.plist", "Effect/compress2.plist", "Effect/compress3.plist",
                                  "Effect/compress4.plist", "Effect/compress5.plist"}) {
            SpriteFrameCache::getInstance()->addAtlas(atlas);
        }
        Seam<Outbox>::connect(&outbox);
    }
    void TearDown() override {
        Seam<Outbox>::connect(nullptr);
        Journey::TearDown();
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    static GameScene& game() { return *store().GetGameScene(); }
    static ModeManage& board() { return *ModeManage::existingInstance(); }

    /// A duel of the natural-science topic; the caller has set the kind of duel in the store.
    void enter(int questions = kDuelQuestions, int firstId = 120010001) {
        store().SetGameMode(GAME_PVP);
        store()._topicType = firstId / 10'000'000;
        store().questionlist_vec.clear();
        for (int k = 0; k < questions; ++k) {
            store().questionlist_vec.push_back(firstId + k);
        }
        store()._userData._time = -1;
        Director::getInstance()->replaceScene(GameScene::createScene());
        step(0.1);
        ASSERT_NE(store().GetGameScene(), nullptr);
    }

    template <class Condition>
    bool runUntil(Condition condition, double seconds) {
        return duel::runUntil(driver(), condition, seconds);
    }
    static bool isOpen(int number) { return duel::isOpen(number); }
    void waitOpen(int number) {
        ASSERT_TRUE(runUntil([number] { return isOpen(number); }, 30)) << number;
    }
    void waitClosed() {
        ASSERT_TRUE(runUntil([] { return game().isTopicOver(); }, 30));
    }
    static std::string answerOf(int number) { return duel::answerOf(number); }
    void waitCandidates() { duel::waitCandidates(driver()); }
    void answer(int number) { duel::answer(driver(), number); }

    void closeStory() { duel::closeStory(driver()); }
    void tapFinger() { duel::tapFinger(driver()); }

    static int ownTotal() { return store()._userData._OwnInformation._score; }
    static int opponentTotal() { return store()._userData._OpponentInformation._score; }

    std::vector<SentMessage> sent(MessageId id) const {
        std::vector<SentMessage> found;
        std::copy_if(outbox.sent.begin(), outbox.sent.end(), std::back_inserter(found),
                     [id](const SentMessage& message) { return message.id == id; });
        return found;
    }

    /// What the battle server's score push leaves in the store.
    static void pushOpponentScore(int bout, int score) {
        store().m_mapPKOppenerScore.emplace(bout, score);
        store()._isOpponentScoreNew = true;
    }

    /// The answer revealed after a question stands in the middle of the question's plate, once it has risen.
    void expectAnswerInThePlatesMiddle(const std::string& answer) {
        const std::string shown = "答案：" + answer;
        ASSERT_TRUE(runUntil([&] { return driver().waitFor(shown, 0); }, 5));
        step(0.6);
        const auto nodes = driver().nodes();
        const auto plate = std::find_if(nodes.begin(), nodes.end(), [](const drive::Driver::NodeInfo& node) {
            return node.picture == "AnswerModeScene/ams_center.png";
        });
        const auto label = std::find_if(nodes.begin(), nodes.end(),
                                        [&](const drive::Driver::NodeInfo& node) { return node.text == shown; });
        ASSERT_NE(plate, nodes.end());
        ASSERT_NE(label, nodes.end());
        EXPECT_NEAR(label->box.origin.x + label->box.size.width / 2, plate->box.origin.x + plate->box.size.width / 2,
                    2);
        EXPECT_LT(label->box.size.width, plate->box.size.width / 2) << "the label is as wide as its text";
    }

    /// Whether the duel's result screen has replaced the answer scene.
    bool resultShown() { return driver().sceneClass() == "OverTest"; }
    RecordingOutbox outbox;
};

TEST_F(DuelScene, ARobotDuelScoresBothSidesByTheSecondsLeftAndReportsItsOutcomeAtTheEnd) {
    store().SetIsMatchMatine(true);
    enter();
    int expectedOpponent = 0;
    for (int number = 1; number <= kDuelQuestions; ++number) {
        waitOpen(number);
        const int robotSecond = game().robotAnswerTime();
        ASSERT_GE(robotSecond, 0);
        ASSERT_LE(robotSecond, 13);
        const int before = ownTotal();
        answer(number);
        const int secondsLeft = store()._userData._time;
        // The bar runs after the comet; the total counts at once.
        EXPECT_EQ(ownTotal() - before, duelAnswerScore(number, secondsLeft, store()._userData._scoreRate));
        // A robot that answers later than the player still closes the question at its own moment.
        EXPECT_FALSE(game().isTopicOver());
        waitClosed();
        expectedOpponent += robotAnswerScore(number, robotSecond);
        EXPECT_EQ(opponentTotal(), expectedOpponent) << "question " << number;
        EXPECT_EQ(store()._userData._time, 15) << "the hidden clock is set back";
        if (number == 1) {
            expectAnswerInThePlatesMiddle(answerOf(number));
        }
    }
    // Right answers against a robot are reported only with the outcome.
    EXPECT_TRUE(sent(MessageId::PlayerPvpAnswer).empty());
    ASSERT_TRUE(runUntil([this] { return !sent(MessageId::FinishRobotGameReq).empty(); }, 10));
    const auto report = sent(MessageId::FinishRobotGameReq).back().as<msg::FinishRobotGameReq>();
    EXPECT_EQ(report.result(), ownTotal() > opponentTotal() ? msg::WINNER : msg::BISECT);
    EXPECT_EQ(report.type(), 12u);
    std::vector<std::uint64_t> ids(store().questionlist_vec.begin(), store().questionlist_vec.end());
    EXPECT_THAT(report.question_list(), ElementsAreArray(ids));
    ASSERT_EQ(report.answer_list_size(), kDuelQuestions);
    EXPECT_EQ(report.answer_list(6), answerOf(7));

    // The result screen waits for the server to take the outcome.
    step(3);
    EXPECT_FALSE(resultShown());
    store().SetMatchMatineIsOver(true);
    step(1.1);
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(store().GameOverResult, static_cast<int>(report.result()));
    EXPECT_TRUE(store().GetIsMatchMatine()) << "a rematch keeps the robot";
}

TEST_F(DuelScene, ALiveQuestionClosesOnceBothSidesAreInAndEachPushCountsOnce) {
    enter();
    // The opponent is quicker: its score is shown before the player's answer is in.
    waitOpen(1);
    pushOpponentScore(1, 280);
    step(0.05);
    EXPECT_EQ(opponentTotal(), 280);
    EXPECT_FALSE(game().isTopicOver());
    answer(1);
    const auto answers = sent(MessageId::PlayerPvpAnswer);
    ASSERT_EQ(answers.size(), 1u);
    const auto first = answers.front().as<msg::PlayerPvpAnswer>();
    EXPECT_EQ(static_cast<int>(first.score()), ownTotal());
    EXPECT_THAT(first.opt().question_list(), ElementsAre(120010001u));
    EXPECT_THAT(first.opt().answer_list(), ElementsAre(answerOf(1)));
    EXPECT_FALSE(first.has_answer_id());
    waitClosed();

    // The opponent's answers to questions 2 and 3 come while question 1 is still revealed: neither is counted
    // twice, and question 3 does not wait for a push that came already.
    pushOpponentScore(2, 200);
    step(0.05);
    pushOpponentScore(3, 0);
    step(0.05);
    EXPECT_EQ(opponentTotal(), 280);
    waitOpen(2);
    EXPECT_EQ(opponentTotal(), 480);
    answer(2);
    waitClosed();
    waitOpen(3);
    answer(3);
    waitClosed();
    EXPECT_EQ(opponentTotal(), 480);
    EXPECT_EQ(sent(MessageId::PlayerPvpAnswer).size(), 3u);
}

TEST_F(DuelScene, ALiveQuestionRunOutWaitsForTheOpponentUnlessTheOpponentHasGone) {
    enter();
    // The player lets question 1 run out and then finishes the word: both are reported, the late one with the
    // points of no second left. The question stays open for the opponent.
    waitOpen(1);
    ASSERT_TRUE(runUntil([] { return store()._userData._time == 0; }, 16));
    step(0.1);
    ASSERT_EQ(sent(MessageId::PlayerPvpAnswer).size(), 1u);
    const auto timeout = sent(MessageId::PlayerPvpAnswer).back().as<msg::PlayerPvpAnswer>();
    EXPECT_EQ(timeout.score(), 0u);
    EXPECT_THAT(timeout.opt().question_list(), ElementsAre(0u));
    EXPECT_THAT(timeout.opt().answer_list(), ElementsAre(""));
    answer(1);
    EXPECT_EQ(ownTotal(), duelAnswerScore(1, 0, store()._userData._scoreRate));
    EXPECT_EQ(sent(MessageId::PlayerPvpAnswer).size(), 2u);
    step(2);
    EXPECT_FALSE(game().isTopicOver());

    // The opponent goes: the questions close on the player's answer alone, and the skills on it are off.
    store()._isOpponentOnline = false;
    waitClosed();
    waitOpen(2);
    EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(1));
    EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(4));
    answer(2);
    waitClosed();
    EXPECT_EQ(opponentTotal(), 0);
}

TEST_F(DuelScene, ALiveDuelWhoseBattleConnectionWentDownEndsOnTheWayBackToTheMenu) {
    enter();
    waitOpen(1);
    // The opponent went offline first; the questions close on the player's answer alone, but no result would come.
    store()._isOpponentOnline = false;
    step(0.1);
    store()._isBattleLost = true;
    step(0.1);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_TRUE(driver().waitFor("您的网络出了问题，请重连！", 0));
    tap("确 定");
    step(0.5);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
}

TEST_F(DuelScene, AResultThatDoesNotComeWithinAMinuteEndsOnTheWayBackToTheMenu) {
    // A robot duel whose outcome the server never takes: nothing else would end it.
    store().SetIsMatchMatine(true);
    enter();
    waitOpen(1);
    for (int second = 1; second < 60; ++second) {
        game().GameOver(1.0f);
    }
    EXPECT_FALSE(Director::getInstance()->isPaused());
    game().GameOver(1.0f);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_TRUE(driver().waitFor("您的网络出了问题，请重连！", 0));
    tap("确 定");
    step(0.5);
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
}

TEST_F(DuelScene, ARobotDuelPaysNoHeedToTheBattleConnection) {
    store().SetIsMatchMatine(true);
    store()._isBattleLost = true;
    enter();
    waitOpen(1);
    step(0.5);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    answer(1);
    waitClosed();
}

TEST_F(DuelScene, EachSkillAnswerGoesToTheRequestItAnswersInTheOrderTheyWereSent) {
    store().m_mapItemNum[10010] = 1;
    store().m_mapItemNum[10008] = 1;
    enter();
    waitOpen(1);
    tapPicture("Game/daoshi01.png");
    tapPicture("Game/daoshi02.png");
    tapPicture("Game/daoshi02.png");
    EXPECT_EQ(sent(MessageId::PlayerUseItem).size(), 2u) << "a press while its request waits asks nothing more";

    // Both answers come between two looks: the belko refused, the kalep let through.
    store().answerItemUse(false);
    store().answerItemUse(true);
    step(0.5);
    EXPECT_FALSE(board().GetIsUseDaoshi_1());
    EXPECT_EQ(store().m_mapItemNum[10010], 1) << "the refused skill costs nothing";
    EXPECT_TRUE(board().GetIsUseDaoshi_2());
    EXPECT_EQ(store().m_mapItemNum[10008], 0);
    const auto& buttons = board().GetChoseWordMenu();
    EXPECT_EQ(
        std::count_if(buttons.begin(), buttons.end(), [](const auto& button) { return button->GetIsErrorWord(); }), 8);

    // After its refusal a press asks again, and the answer to that request plays it.
    tapPicture("Game/daoshi01.png");
    EXPECT_EQ(sent(MessageId::PlayerUseItem).size(), 3u);
    store().answerItemUse(true);
    step(0.5);
    EXPECT_TRUE(board().GetIsUseDaoshi_1());
    EXPECT_EQ(store().m_mapItemNum[10010], 0);
}

TEST_F(DuelScene, AChallengeByMailShowsTheRecordedScoresAndReportsOnlyTheAnsweredQuestions) {
    store()._isMailChallenge = true;
    store()._pkMailId = 7001;
    store()._pkEnemyId = 20600;
    store().m_mapPKOppenerScore = {{1, 250}, {2, 0}, {3, 290}, {5, 160}, {6, 300}, {7, 500}};
    enter();
    std::map<int, int> own;
    for (int number = 1; number <= kDuelQuestions; ++number) {
        waitOpen(number);
        if (number == 4) {
            // No answer: the question closes at 0 like any other.
            waitClosed();
            continue;
        }
        const int before = ownTotal();
        answer(number);
        own[number] = ownTotal() - before;
        waitClosed();
    }
    EXPECT_EQ(opponentTotal(), 250 + 0 + 290 + 160 + 300 + 500);
    EXPECT_TRUE(sent(MessageId::PlayerPvpAnswer).empty()) << "not even the time-out";
    ASSERT_TRUE(runUntil([this] { return !sent(MessageId::SendPKResult).empty(); }, 10));
    const auto report = sent(MessageId::SendPKResult).back().as<msg::SendPKResult>();
    EXPECT_EQ(report.mail_id(), 7001u);
    EXPECT_EQ(report.pk_result().enemy_id(), 20600u);
    std::map<int, int> reported;
    for (const msg::AnswerInfo& answered : report.pk_result().answer_infos()) {
        reported[static_cast<int>(answered.bout())] = static_cast<int>(answered.score());
        EXPECT_FALSE(answered.has_answer());
    }
    EXPECT_EQ(reported, own);
    EXPECT_EQ(report.use_items_size(), 0);

    // The result screen waits for the server's result of the challenge.
    step(3);
    EXPECT_FALSE(resultShown());
    store().GameOverResult = msg::LOSER;
    step(1.1);
    EXPECT_TRUE(resultShown());
    EXPECT_FALSE(store()._isMailChallenge);
}

TEST_F(DuelScene, DelvoAgainstAGameWithKnownResultsClosesTheQuestionBeforeItsClockRunsOut) {
    store()._isGameSync = true;
    store().m_mapPKOppenerScore = {{1, 220}};
    enter();
    waitOpen(1);
    store().SetIsUsedItem(true);
    game().DelvoSkill();
    EXPECT_TRUE(game().isTopicOver()) << "closed in the same frame";
    EXPECT_FALSE(game().gameTimer()->digits().isVisible());
    EXPECT_EQ(opponentTotal(), 220);
    // The reveal outlasts what was left on the clock; the next question still gets its whole time.
    waitOpen(2);
    EXPECT_EQ(game().topicNum(), 2);
    EXPECT_EQ(store()._userData._time, 15);
    answer(2);
    waitClosed();
    EXPECT_EQ(opponentTotal(), 220) << "a question without a recorded score is the opponent's miss";
    EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(1));
}

TEST_F(DuelScene, TheGuidedDuelWalksTheFingerOverTheAnswersAndEndsWithoutAServer) {
    store().SetIsNewbieGuide(true);
    store().SetIsPVENewbieGuide(true);
    enter(3, 970010001);
    // The introduction and the first question's story are told before the first question opens.
    for (int story = 0; story < 2; ++story) {
        ASSERT_TRUE(runUntil([this] { return storyShown(); }, 20)) << "story " << story;
        closeStory();
    }
    for (int number = 1; number <= 3; ++number) {
        waitOpen(number);
        EXPECT_EQ(opponentTotal(), 300 * number);
        EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(2));
        EXPECT_FALSE(game().GetUiLayer()->isMentorEnabled(3));
        if (number < 3) {
            answer(number);
        } else {
            // Two right characters, then the finger shows a wrong one; its tap tells the story of the miss.
            EXPECT_TRUE(game().gameTimer()->isPaused()) << "the clock waits for the guidance";
            waitCandidates();
            tapFinger();
            tapFinger();
            tapFinger();
            ASSERT_TRUE(runUntil([this] { return storyShown(); }, 5));
            closeStory();
            tapFinger(); // takes the wrong character back
            tapFinger(); // the last right one
            EXPECT_EQ(store().getNewBieguidNode(), nullptr) << "the guidance has ended";
        }
        waitClosed();
    }
    EXPECT_TRUE(outbox.sent.empty());
    ASSERT_TRUE(runUntil([this] { return resultShown(); }, 10));
}

} // namespace
} // namespace mirvo::test
