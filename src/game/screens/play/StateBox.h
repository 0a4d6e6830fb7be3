#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace mirvo {

/// The banners that pace a game, over the board: the number of the next duel question (the last one counts
/// double), the start of a growth-road level or a competition game, the combo of consecutive right answers and the
/// all-right effect of a duel answered without a miss. The end of a question banner is also the moment the
/// question is put: the box tells the scene so, by notification in a duel and directly otherwise. In the first
/// guided duel it hands the first question over to the tutorial's story instead. The box lies at the scene's
/// origin, so its positions are those of the visible area.
class StateBox : public Node {
public:
    static Handle<StateBox> create();

    /// Announces question `number` in a duel, or the start in the other modes; until the question's clock runs the
    /// mentor skills count as used and their buttons are off. The flag has no effect.
    void AddWaveNumLabel(int number, bool flag);
    /// Counts consecutive right answers and shows the combo from the second on; a wrong answer or a timeout resets
    /// the count.
    void SetAnswerIsRight(bool right);

    int comboCount() const { return m_comboCount; }
    int waveNum() const { return m_waveNum; }

    /// The duel's questions; the banner of the last reads "score times two".
    static constexpr int kLastQuestion = 7;

private:
    bool init();
    void ShowWave(float seconds);
    void ShowStartGame(float seconds);
    void RemoveWaveLabel();
    void ShowNewbie(float seconds);
    void AddLianJILabel(int count);
    void ShowAllRight();
    /// The flash that goes with a banner; it removes itself when it has played.
    void addFlash();

    /// Each banner, combo and effect removes its own node when it ends; these only find the one on show.
    WeakHandle<Sprite> m_bannerSprite;
    WeakHandle<Sprite> m_comboSprite;
    WeakHandle<Sprite> m_effectSprite;
    WeakHandle<Sprite> m_allRightSprite;
    int m_comboCount = 0;
    int m_waveNum = 1;
};

} // namespace mirvo
