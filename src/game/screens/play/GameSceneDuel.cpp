// The duel's flow: seven questions of fifteen seconds each, the last counting double, against a live player, a
// robot, a challenger's recorded game or, in the new player's guided duel, three questions against a fixed score.
// A right answer scores by the seconds left; the opponent's score comes from the battle server's pushes, from the
// robot's own simulation or from the recorded game. A question closes when both sides are in (or the kind of duel
// says it may close on the player's answer alone), its answer is revealed, and the next one is announced. After the
// last one the result is reported as the kind asks and awaited, and the duel's result screen replaces the scene.

#include "engine/Random.h"
#include "game/board/AnswerLists.h"
#include "game/board/BlockSp.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/Scoring.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/StateBox.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr float kQuestionSeconds = 15;
/// The guided duel is three questions long.
constexpr int kGuidedQuestions = 3;
/// What the guided duel's opponent scores at the start of every question.
constexpr int kGuidedOpponentScore = 300;
/// The robot answers at one of the seconds below this, or misses.
constexpr int kRobotLatestSecond = 14;
constexpr char kGameOverSchedule[] = "GameOver";
constexpr float kGameOverPoll = 1.0f;
/// How long the result of a duel is awaited after its last question. A live opponent may take half a minute
/// over the last question before the battle server gives up on them; a robot's or a challenge's result is an
/// answer to one request. A result that has not come by then never will, lost with a connection or refused.
constexpr float kResultPatience = 60.0f;

bool guided() {
    return store().getIsNewbieGuide();
}

bool byMail() {
    return store()._isMailChallenge;
}

bool againstRobot() {
    return store().GetIsMatchMatine();
}

/// A game entered with the opponent's results known, or one that still waits for the battle server's sync: the
/// player's answer alone closes a question, and the skills that act on the opponent are off.
bool closesOnOwnAnswer() {
    const DataManagement& data = store();
    return data._isGameSync || data.getIsHandleChagenle();
}

void markAnswerIn(StateBox& banners, bool right) {
    store().IsPlayer_1AnswerOver = true;
    banners.SetAnswerIsRight(right);
}

void sendTimeout() {
    msg::PlayerPvpAnswer answer;
    msg::PlayerFDAnswer& nothing = *answer.mutable_opt();
    nothing.add_question_list(0);
    nothing.add_answer_list("");
    answer.set_score(0);
    sendRequest(ConnectionKind::Battle, MessageId::PlayerPvpAnswer, answer);
}

} // namespace

// ---- A question's board and its opening ----

void GameScene::PVPModeResetNextTopic() {
    ModeManage& board = *ModeManage::getinstance();
    board.PvpModeEnd();
    board.GetchooseWordManage().clear();

    m_touchedBlock.reset();
    for (const Handle<BlockSp>& cell : m_answerBlockVec) {
        cell->RemoveBlock();
    }
    for (const Handle<BlockSp>& cell : m_bgBlockVec) {
        cell->RemoveBlock();
    }
    m_answerBlockVec.clear();
    m_bgBlockVec.clear();
    m_shownAnswerId = 0;

    for (const Handle<ChoseWordMenu>& button : board.GetChoseWordMenu()) {
        button->destoryme();
    }
    board.GetChoseWordMenu().clear();
    board.PvpmodeEraseWord();
    m_isRobotAnswered = false;

    LoadMap(0);
    m_timuLabel->setOpacity(255);
    m_timuLabel->setText("");
    m_answerLabel->setText("");
    RandWordPosition();

    if (againstRobot()) {
        // Misses a little more often than it answers; when it answers, any of the seconds 1 to 13 is as likely.
        m_robotAnswerTime = random().next() % 2 == 0 ? 0 : random().next() % kRobotLatestSecond;
    }
}

void GameScene::PVPModeShowTimer(float) {
    m_canTouch = true;
    if (!m_gameTimer) {
        m_gameTimer = GameTimer::createTimer(kQuestionSeconds);
        m_gameTimer->setPosition(0.94f * VisibleRect::center().x, 0.95f * VisibleRect::top().y);
        addChild(m_gameTimer);
        scheduleUpdate();
    } else {
        m_gameTimer->SetVisible(true);
        m_gameTimer->ResetTime(kQuestionSeconds);
    }
    if (guided()) {
        addOpponentScore(m_topicNum, kGuidedOpponentScore);
        m_guideStep = 0;
        NewGuide();
    }
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    board->SetIsUseDaoshi_1(false);
    board->SetIsUseDaoshi_2(false);
    board->SetIsUseDaoshi_3(false);
    board->SetIsUseDaoshi_4(false);
    if (board->GetCanBeUsedItemNum() < 1) {
        m_gameUI->CanNotBeUsedDaoshi();
        return;
    }
    const bool onOpponent = !closesOnOwnAnswer();
    m_gameUI->CanBeUseDaoshi1(onOpponent);
    m_gameUI->CanBeUseDaoshi4(onOpponent);
    // The guided duel sends no request, so nothing would confirm a skill: its buttons stay off.
    m_gameUI->CanBeUseDaoshi2(!guided());
    m_gameUI->CanBeUseDaoshi3(!guided());
}

// ---- The player's answer ----

void GameScene::PVPModeAddScore() {
    PVPAddScore();
    store()._isAnswerRight = true;
    markAnswerIn(*m_stateBox, true);
}

void GameScene::PVPAddScore() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    JisuanEwaiAddFenshu();
    const int secondsLeft = std::max(0, store()._userData._time);
    const int score = duelAnswerScore(m_topicNum, secondsLeft, store()._userData._scoreRate);
    m_gameUI->SetPlayerScore(score);
    if (!byMail() && !guided() && !againstRobot()) {
        msg::PlayerPvpAnswer answer;
        copyAnswerLists(board->GetcheckAnswerToServer(), *answer.mutable_opt());
        answer.set_score(static_cast<std::uint32_t>(score));
        sendRequest(ConnectionKind::Battle, MessageId::PlayerPvpAnswer, answer);
        board->GetcheckAnswerToServer().clear();
    }
    board->m_PKGameResult_map.emplace(m_topicNum, score);
}

// ---- The judge of each frame ----

void GameScene::addOpponentScore(int question, int score) {
    if (m_opponentScored.insert(question).second) {
        m_gameUI->SetOpperScore(score);
    }
}

void GameScene::PVPNetWorkJudge() {
    DataManagement& data = store();
    const int secondsLeft = data._userData._time;
    ModeManage* board = ModeManage::existingInstance();

    if (againstRobot() && !m_isRobotAnswered && secondsLeft == m_robotAnswerTime) {
        addOpponentScore(m_topicNum, robotAnswerScore(m_topicNum, m_robotAnswerTime));
        m_isRobotAnswered = true;
    }

    // A push may come before its question is on the board, or while the last one is still revealed: each
    // question's score is added once, when that question is the one played.
    const auto pushed = data.m_mapPKOppenerScore.find(m_topicNum);
    const bool pushedNow = pushed != data.m_mapPKOppenerScore.end() && !m_opponentScored.contains(m_topicNum);
    if (!byMail() && !data._isGameSync && !guided() && pushedNow) {
        addOpponentScore(m_topicNum, pushed->second);
        data.IsOpponentReceive = true;
    }
    data._isOpponentScoreNew = false;

    // A challenge by mail reports its time-outs with its result; the other kinds report each one at once. Either
    // way a time-out lets the question close without waiting for a score to run up its bar.
    if (secondsLeft == 0 && (byMail() || !data.IsPlayer_1AnswerOver)) {
        if (!data.IsPlayer_1AnswerOver) {
            if (!byMail() && !guided()) {
                sendTimeout();
            }
            markAnswerIn(*m_stateBox, false);
        }
        if (board) {
            board->SetCanBeNextTopic(true);
        }
    }

    if (!m_isTopicOver && data.IsPlayer_1AnswerOver) {
        const bool mayGoOn = board && board->GetCanBeNextTopic();
        bool close = false;
        if (byMail()) {
            close = mayGoOn;
        } else if (closesOnOwnAnswer() || guided()) {
            close = secondsLeft >= 0;
        } else {
            const bool opponentIn = data.IsOpponentReceive || m_netLost == 1 || m_isRobotAnswered;
            close = opponentIn && secondsLeft >= 0 && mayGoOn;
        }
        if (close) {
            closeDuelQuestion();
        }
    }

    if (byMail() || closesOnOwnAnswer() || guided() || m_netLost == 1) {
        m_gameUI->CanBeUseDaoshi1(false);
        m_gameUI->CanBeUseDaoshi4(false);
    }
}

void GameScene::closeDuelQuestion() {
    m_isTopicOver = true;
    if (m_gameTimer) {
        m_gameTimer->SetVisible(false);
    }
    DataManagement& data = store();
    const auto recorded = data.m_mapPKOppenerScore.find(m_topicNum);
    const bool hasRecord = recorded != data.m_mapPKOppenerScore.end();
    if (byMail()) {
        if (hasRecord) {
            addOpponentScore(m_topicNum, recorded->second);
        }
    } else if (data._isGameSync) {
        // A question that the recorded game has no score for is the opponent's miss.
        addOpponentScore(m_topicNum, hasRecord ? recorded->second : 0);
    }
    ShowRightAnswer();
}

// ---- The next question, and the end ----

void GameScene::PVPModeJudge() {
    ++m_topicNum;
    const int last = guided() ? kGuidedQuestions : kDuelQuestions;
    DataManagement& data = store();
    if (m_topicNum > last) {
        endDuel();
    } else {
        data._userData._time = -1;
        m_stateBox->AddWaveNumLabel(m_topicNum, false);
    }
    data.IsOpponentReceive = false;
    data.IsPlayer_1AnswerOver = false;
    data._isAnswerRight = false;
    m_isTopicOver = false;
}

void GameScene::endDuel() {
    if (isScheduled(kGameOverSchedule)) {
        return;
    }
    ModeManage* board = ModeManage::existingInstance();
    DataManagement& data = store();
    if (!guided() && byMail() && board) {
        msg::SendPKResult report;
        report.set_mail_id(data._pkMailId);
        msg::PKResultInfo& result = *report.mutable_pk_result();
        result.set_enemy_id(static_cast<std::uint32_t>(data._pkEnemyId));
        for (const auto& [question, score] : board->m_PKGameResult_map) {
            msg::AnswerInfo& answer = *result.add_answer_infos();
            answer.set_score(static_cast<std::uint32_t>(score));
            answer.set_bout(static_cast<std::uint32_t>(question));
        }
        for (const auto& [item, uses] : board->m_UseItem_map) {
            msg::ItemBaseInfo& used = *report.add_use_items();
            used.set_item_id(static_cast<std::uint64_t>(item));
            used.set_use_num(static_cast<std::uint32_t>(uses));
        }
        sendRequest(ConnectionKind::Platform, MessageId::SendPKResult, report);
        board->GetcheckAnswerToServer().clear();
    } else if (!guided() && againstRobot()) {
        SendMatchMatineMess();
    }
    schedule(
        kGameOverSchedule, [this](float seconds) { GameOver(seconds); }, kGameOverPoll);
}

void GameScene::SendMatchMatineMess() {
    const UserData& user = store()._userData;
    const int own = user._OwnInformation._score;
    const int opponent = user._OpponentInformation._score;
    m_robotResult = own < opponent ? msg::LOSER : own == opponent ? msg::BISECT : msg::WINNER;
    msg::FinishRobotGameReq report;
    report.set_result(static_cast<msg::GameResultState>(m_robotResult));
    report.set_type(static_cast<std::uint32_t>(store()._topicType));
    if (ModeManage* board = ModeManage::existingInstance()) {
        copyAnswerLists(board->GetcheckAnswerToServer(), report);
        board->GetcheckAnswerToServer().clear();
    }
    sendRequest(ConnectionKind::Platform, MessageId::FinishRobotGameReq, report);
}

void GameScene::GameOver(float seconds) {
    DataManagement& data = store();
    if (data.GameOverResult < 1 && !guided() && !data.GetMatchMatineIsOver()) {
        m_resultWaited += seconds;
        if (m_resultWaited >= kResultPatience) {
            // Nothing else would ever take the player off this board.
            unschedule(kGameOverSchedule);
            showNetworkLost();
        }
        return;
    }
    if (againstRobot()) {
        data.GameOverResult = m_robotResult;
    }
    data.SetMatchMatineIsOver(false);
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->GameEnd();
    }
    data.SetIsHandleChagenle(false);
    data._isMailChallenge = false;
    unschedule(kGameOverSchedule);
    routes().openDuelResult();
}

} // namespace mirvo
