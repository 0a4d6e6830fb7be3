// The competition's flow: one crossword that every entrant of the session solves, against a clock that counts up
// from 0 and has no limit. There is no judge in the frame: no opponent, no time-out and no watch on the
// connection. When the last word is solved the answers and the time go to the platform server, and the result
// opens over the board.

#include "game/board/ModeManage.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"

namespace mirvo {
namespace {

constexpr int kResultZ = 20;

/// The clock's reading in milliseconds: whole seconds and hundredths of the running one.
std::uint32_t elapsedMilliseconds() {
    const UserData& user = DataManagement::getInstance()->_userData;
    return static_cast<std::uint32_t>(user._timeSeconds * 1000 + user._timeHundredths * 10);
}

} // namespace

void GameScene::FDShowTimer() {
    m_gameTimer = GameTimer::createTimerUp(0);
    m_gameTimer->setPosition(0.94f * VisibleRect::center().x, 0.95f * VisibleRect::top().y);
    addChild(m_gameTimer);
    m_canTouch = true;
}

void GameScene::FDModeIswin() {
    if (m_isCompetitionEnded) {
        return;
    }
    m_isCompetitionEnded = true;
    StopTime();

    msg::PlayerFDAnswer answers;
    if (ModeManage* board = ModeManage::existingInstance()) {
        // The record is ordered by answer id, as the server takes the answers.
        for (const auto& [answerId, text] : board->GetcheckAnswerToServer()) {
            answers.add_question_list(static_cast<std::uint64_t>(static_cast<std::int64_t>(answerId)));
            answers.add_answer_list(text);
        }
    }
    const std::uint32_t milliseconds = elapsedMilliseconds();
    answers.set_time(milliseconds);
    sendRequest(ConnectionKind::Platform, MessageId::PlayerFDAnswer, answers);

    // The result of this game comes later; the rank shown is the one held now.
    const auto seconds = static_cast<float>(static_cast<double>(milliseconds) / 1000);
    if (auto result = routes().competitionResult(seconds, DataManagement::getInstance()->_fdRank)) {
        addChild(result, kResultZ);
    }
}

} // namespace mirvo
