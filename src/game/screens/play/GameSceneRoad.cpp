// The growth road's flow: one board against an 80-second clock. Every right answer scores, a solved board turns
// the seconds left into points, the score is rated with up to four stars against the level's thresholds, a
// passed level is reported to the platform server, and the level's result replaces the scene. When the clock
// runs out first the level ends at once, rated on what it scored.

#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/Scoring.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"

namespace mirvo {
namespace {

constexpr char kTimeBonusSchedule[] = "PVEWinGetTimeScore";
constexpr float kTimeBonusDelay = 2.5f;
constexpr char kLevelEndSchedule[] = "PVEModeIswin";
constexpr float kLevelEndDelay = 1.2f;
constexpr char kSwipeHintSchedule[] = "PVeNewBieGuide";
constexpr float kSwipeHintDelay = 0.3f;
/// The tutorial's swipe hint: the hole over the first word, at these fractions of the visible area, wide enough
/// for the five cells of the tutorial level's first word on our board.
constexpr Vec2 kSwipeHole{0.194f, 0.6145f};
constexpr Size kSwipeSize{652, 130};

float scoreRate() {
    JisuanEwaiAddFenshu();
    return store()._userData._scoreRate;
}

void clearAnswerFlags() {
    store().IsOpponentReceive = false;
    store().IsPlayer_1AnswerOver = false;
    store()._isAnswerRight = false;
}

} // namespace

void GameScene::PVEShowTimer(float) {
    m_gameTimer = GameTimer::createTimer(kRoadSeconds);
    m_gameTimer->setPosition(0.94f * VisibleRect::center().x, 0.95f * VisibleRect::top().y);
    addChild(m_gameTimer);
    m_canTouch = true;

    ModeManage* board = ModeManage::existingInstance();
    if (board) {
        board->SetIsUseDaoshi_1(false);
        board->SetIsUseDaoshi_2(false);
        board->SetIsUseDaoshi_3(false);
        board->SetIsUseDaoshi_4(false);
    }
    const bool tutorial = store().getIsPVENewbieGuide();
    if (!tutorial) {
        m_gameUI->CanBeUseDaoshi2(true);
        m_gameUI->CanBeUseDaoshi3(true);
    }
    scheduleUpdate();
    if (board) {
        for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
            button->SetIsTouched(false);
        }
    }
    if (tutorial) {
        scheduleOnce(
            kSwipeHintSchedule, [this](float seconds) { PVeNewBieGuide(seconds); }, kSwipeHintDelay);
    }
}

void GameScene::PVEModeAddScore() {
    const float rate = scoreRate();
    m_pveScore = roadScoreAfterAnswer(m_pveScore, rate);
    m_gameUI->SetPlayerScore(roadAnswerPoints(rate));
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->SetPveAnsweredTimu(1);
    }
    store()._isAnswerRight = true;
    store().IsPlayer_1AnswerOver = true;
}

void GameScene::PVEScheduleGetTimeScore() {
    StopTime();
    scheduleOnce(
        kTimeBonusSchedule, [this](float seconds) { PVEWinGetTimeScore(seconds); }, kTimeBonusDelay);
}

void GameScene::PVEWinGetTimeScore(float) {
    const float rate = scoreRate();
    m_gameUI->SetIsPveOver(true);
    m_gameUI->SetPlayerScore(roadTimeBonus(store()._userData._time, rate));
}

void GameScene::PVEScheduleWin() {
    if (m_isLevelEnded) {
        return;
    }
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->SetPveunUsedTime(store()._userData._time);
    }
    // Both the score bar and the board's win poll ask for the end; it runs once.
    scheduleOnce(
        kLevelEndSchedule, [this](float seconds) { PVEModeIswin(seconds); }, kLevelEndDelay);
}

void GameScene::PVEModeIswin(float) {
    if (m_isLevelEnded) {
        return;
    }
    m_isLevelEnded = true;
    unschedule(kLevelEndSchedule);
    PveSendAnswerToServer();

    JisuanEwaiAddFenshu();
    const UserData& user = store()._userData;
    const ModeManage* board = ModeManage::existingInstance();
    LevelResult result;
    result.stars = board ? board->GetPveStarNum() : 0;
    result.finalScore = m_pveScore;
    result.gameScore = roadBaseScore(m_pveScore, user._scoreRate);
    result.roleBonus = result.finalScore - result.gameScore;
    result.stamina = levelStaminaReward(store().getLevelStarNum(), result.stars);
    result.gold =
        levelGoldReward(board ? board->GetPveunUsedTime() : 0, result.stars, user._rewardRate, VIPIsKaiTong());
    clearAnswerFlags();
    m_isTopicOver = false;
    routes().openLevelResult(result);
}

void GameScene::PveSendAnswerToServer() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const float rate = scoreRate();
    m_pveScore = roadFinalScore(m_pveScore, board->GetPveunUsedTime(), rate);
    DataManagement& data = store();
    const int questions = static_cast<int>(data.questionlist_vec.size());
    const int stars = starsForScore(board->GetPvePingfenMap(), questions, m_pveScore);
    if (stars == 0) {
        return;
    }
    msg::FinishLevelReq report;
    report.set_level_id(static_cast<std::uint32_t>(data._pveLevelBase + data._pveLevelIndex));
    report.set_score(static_cast<std::uint32_t>(m_pveScore));
    report.set_star(static_cast<std::uint32_t>(stars));
    report.set_right_num(static_cast<std::uint32_t>(board->GetPveAnsweredTimu()));
    report.set_remain_time(static_cast<std::uint32_t>(board->GetPveunUsedTime()));
    board->SetPveStarNum(stars);
    data._pveLevelId = data._pveLevelBase + data._pveLevelIndex;
    data._pveLevelStar = stars;
    data._pveLevelScore = m_pveScore;
    sendRequest(ConnectionKind::Platform, MessageId::FinishLevelReq, report);
}

void GameScene::PVENetWorkjudge() {
    if (store()._userData._time != 0 || m_isTopicOver) {
        return;
    }
    m_isTopicOver = true;
    if (m_gameTimer) {
        m_gameTimer->removeFromParent();
    }
    unscheduleUpdate();
    PVEModeIswin(0);
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->GameEnd();
    }
    clearAnswerFlags();
    m_isTopicOver = false;
}

void GameScene::PVeNewBieGuide(float) {
    Handle<NewbieGuide> guide = m_newbieGuide.lock();
    if (guide) {
        guide->AddjuqingToPveofSilde();
        const Vec2 corner = VisibleRect::rightTop();
        const Vec2 hole{kSwipeHole.x * corner.x, kSwipeHole.y * corner.y};
        guide->MengBan(true, hole, kSwipeSize);
        guide->CreateShouAni(hole, kSwipeSize);
    }
    m_gameUI->CanNotBeUsedDaoshi();
}

} // namespace mirvo
