// The new player's guided first duel: a finger and a clear mask show which candidate to tap. In the first two
// questions the finger walks over the right candidates; in the third it shows all but the last right one, then a
// wrong one, and once that is tapped a story explains the miss before the finger shows the last right candidate.
// Each candidate tap moves the guidance on by one step, whichever candidate it hits.

#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"

namespace mirvo {
namespace {

/// The question in which the player is shown a wrong candidate too.
constexpr int kMissQuestion = 3;
/// The hole of a hint around a candidate, and the corner it starts from.
constexpr Size kHintHole{116, 116};
constexpr Vec2 kHintCorner{58, 58};

void holdClock(bool held) {
    if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
        timer->GamePase(held);
    }
}

} // namespace

void GameScene::NewGuide() {
    Handle<NewbieGuide> guide = m_newbieGuide.lock();
    // Once the guidance has ended, its overlay is gone and nothing more is shown.
    if (!guide) {
        return;
    }
    if (m_topicNum < kMissQuestion) {
        SetRightAnswer();
        return;
    }
    if (m_topicNum != kMissQuestion) {
        return;
    }
    const auto showAt = [&guide](const std::vector<Vec2>& hints, int position) {
        if (position >= 0 && position < static_cast<int>(hints.size())) {
            const Vec2 at = hints[static_cast<std::size_t>(position)];
            guide->CreateShouAni(at);
            guide->MengBan(false, at - kHintCorner, kHintHole);
        }
    };
    const auto clear = [&guide] {
        guide->RemoveMengbang();
        guide->RemoveShouzhi();
    };
    const int step = m_guideStep;
    const int rights = static_cast<int>(m_shouzhiPosVec.size());
    if (step > 0 && step < rights - 1) {
        clear();
        showAt(m_shouzhiPosVec, step);
    } else if (step == 0) {
        m_shouzhiPosVec.clear();
        m_shouzhiPosVec2.clear();
        DelvoSkill();
        kalepSkill();
        showAt(m_shouzhiPosVec, 0);
        holdClock(true);
    } else if (step == static_cast<int>(m_shouzhiPosVec.size())) {
        guide->SetShouzhiVisible(false);
        // The story's end shows the finger again and lets the clock run.
        guide->AddjuqingByID(ST_FIRST_MATCH_ANSWER);
    } else if (step == rights + 1) {
        clear();
        showAt(m_shouzhiPosVec, rights - 1);
    } else if (step == rights - 1) {
        clear();
        showAt(m_shouzhiPosVec2, 0);
    } else {
        clear();
        holdClock(false);
        guide->RemoveNewguide();
        m_newbieGuide.reset();
        m_guideStep = -1;
    }
    ++m_guideStep;
}

} // namespace mirvo
