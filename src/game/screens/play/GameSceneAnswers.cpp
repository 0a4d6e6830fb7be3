// Right answers: the judge after the delvo skill filled a word in, the reveal of a closed duel question's answer,
// the question text at the opening of a question, the warning of the last seconds, and the finger over the right
// candidates in the guided duel's first questions.

#include "engine/Actions.h"
#include "game/board/BlockSp.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/Scoring.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/StateBox.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr char kTimeUpPicture[] = "Game/timeupsp.png";
/// Over the cells and the question, which reach the middle of the screen on the tallest boards.
constexpr int kTimeUpZ = 12;
constexpr float kRevealRise = 150;
constexpr float kQuestionOutSeconds = 0.2f;
constexpr float kAnswerInSeconds = 0.5f;
constexpr float kAnswerHoldSeconds = 1.0f;
constexpr float kWarningFadeSeconds = 0.5f;
constexpr char kTimeBonusSchedule[] = "PVEWinGetTimeScore";
constexpr float kTimeBonusDelay = 2.5f;
/// The hole of a tutorial hint around a candidate, and the corner it starts from.
constexpr Size kHintHole{116, 116};
constexpr Vec2 kHintCorner{58, 58};

} // namespace

void GameScene::GameJudge() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const CellList& all = board->GetAllBlockVec();
    const bool complete =
        std::all_of(all.begin(), all.end(), [](const Handle<BlockSp>& cell) { return cell->GetIsRight(); });
    if (!complete) {
        if (!board->GetChosenBlockVec().empty()) {
            PVEModeAddScore();
        }
    } else {
        switch (DataManagement::getInstance()->GetGameMode()) {
        case GAME_PVE: {
            JisuanEwaiAddFenshu();
            const float rate = DataManagement::getInstance()->_userData._scoreRate;
            m_pveScore = roadScoreAfterAnswer(m_pveScore, rate);
            m_gameUI->SetPlayerScore(roadAnswerPoints(rate));
            board->SetPveAnsweredTimu(1);
            StopTime();
            scheduleOnce(
                kTimeBonusSchedule, [this](float seconds) { PVEWinGetTimeScore(seconds); }, kTimeBonusDelay);
            break;
        }
        case GAME_PVP: {
            PVPAddScore();
            m_stateBox->SetAnswerIsRight(true);
            DataManagement& store = *DataManagement::getInstance();
            store._isAnswerRight = true;
            store.IsPlayer_1AnswerOver = true;
            // Against a recorded game the answer closes the question at once; the clock must stop with it, or
            // it would run out in the reveal and end the next question too.
            if (store._isGameSync) {
                closeDuelQuestion();
            }
            break;
        }
        default:
            // The competition has nothing more to do.
            break;
        }
    }
    MusicManager::getInstance()->playEffect(Sound::Praise);
}

void GameScene::ShowRightAnswer() {
    if (m_guideStep != 0 && DataManagement::getInstance()->getIsNewbieGuide()) {
        if (Handle<NewbieGuide> guide = m_newbieGuide.lock()) {
            guide->RemoveShouzhi();
        }
    }
    if (ModeManage* board = ModeManage::existingInstance()) {
        for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
            button->SetIsTouched(true);
        }
    }
    m_timuLabel->runAction(sequence(spawn(moveBy(kQuestionOutSeconds, {0, kRevealRise}), fadeOut(kQuestionOutSeconds)),
                                    callFunc([this] { addAnswerLabelEffectEnd(); })));
}

void GameScene::addAnswerLabelEffectEnd() {
    m_timuLabel->setPosition(m_timuLabel->position() - Vec2{0, kRevealRise});
    const int question = ModeManage::questionIdAt(static_cast<std::size_t>(m_topicNum - 1));
    const std::string answer =
        ModeManage::existingInstance() ? ModeManage::existingInstance()->GetAnswerFormXml(question) : std::string();
    m_answerLabel->setText("答案：" + answer);
    m_answerLabel->runAction(sequence(spawn(fadeIn(kAnswerInSeconds), moveBy(kAnswerInSeconds, {0, kRevealRise})),
                                      delayTime(kAnswerHoldSeconds), callFunc([this] { AnswerLabelEndEffect(); })));
}

void GameScene::AnswerLabelEndEffect() {
    m_answerLabel->setOpacity(0);
    m_answerLabel->setPosition(m_answerLabel->position() - Vec2{0, kRevealRise});
    PlayTimoend();
    if (DataManagement::getInstance()->GetGameMode() == GAME_PVP) {
        PVPModeJudge();
    }
}

void GameScene::PlayTimoend() {
    if (Handle<Sprite> plate = m_timubgSprite.lock()) {
        plate->removeFromParent();
    }
    m_timubgSprite.reset();
}

void GameScene::showTimubgEffectEnd() {
    ModeManage* board = ModeManage::existingInstance();
    const int question = ModeManage::questionIdAt(static_cast<std::size_t>(m_topicNum - 1));
    switch (DataManagement::getInstance()->GetGameMode()) {
    case GAME_PVP:
        m_timuLabel->setText(board ? board->GetQuestionFormXml(question) : std::string());
        break;
    case GAME_PVE:
        // On a crossword the question shows when a word is selected: the first word is, so that the clock never
        // runs over an empty plate. The tutorial's first level leaves the choice to the slide that it teaches.
        m_timuLabel->setText(isSingleQuestionLevel() && board ? board->GetQuestionFormXml(question) : std::string());
        if (!isSingleQuestionLevel() && board && !DataManagement::getInstance()->getIsPVENewbieGuide()) {
            board->chooseWord(ModeManage::questionIdAt(0));
        }
        break;
    default:
        break;
    }
}

void GameScene::TimeUpEffect(float) {
    if (DataManagement::getInstance()->IsPlayer_1AnswerOver) {
        return;
    }
    MusicManager::getInstance()->playEffect(Sound::Warning);
    auto warning = Sprite::create(kTimeUpPicture);
    warning->setOpacity(0);
    warning->setPosition(VisibleRect::center());
    addChild(warning, kTimeUpZ);
    // Each warning removes its own picture, whatever later ones do meanwhile.
    warning->runAction(sequence(fadeIn(kWarningFadeSeconds), fadeOut(kWarningFadeSeconds), removeSelf()));
}

void GameScene::SetRightAnswer() {
    Handle<NewbieGuide> guide = m_newbieGuide.lock();
    const int step = m_guideStep;
    const auto showHint = [&](std::size_t position) {
        if (guide && position < m_shouzhiPosVec.size()) {
            const Vec2 at = m_shouzhiPosVec[position];
            guide->CreateShouAni(at);
            guide->MengBan(false, at - kHintCorner, kHintHole);
        }
    };
    if (step == 0) {
        m_shouzhiPosVec.clear();
        DelvoSkill();
        showHint(0);
    } else if (step >= 1 && step <= static_cast<int>(m_shouzhiPosVec.size()) - 1) {
        if (guide) {
            guide->RemoveMengbang();
            guide->RemoveShouzhi();
        }
        showHint(static_cast<std::size_t>(step));
    } else {
        if (guide) {
            guide->RemoveMengbang();
            guide->RemoveShouzhi();
        }
        if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
            timer->GamePase(false);
        }
        m_guideStep = -1;
    }
    ++m_guideStep;
}

} // namespace mirvo
