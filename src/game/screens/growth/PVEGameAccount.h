#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <array>

namespace mirvo {

class Scene;

/// The end of a growth-road level: the player's card, a pass or fail banner, the score with the growth stage's
/// bonus, the gold and stamina won, and the level's stars flying in one after another. A pass counts for the
/// tasks and achievements and, on the last level of the school of the player's stage, raises the stage. From
/// here the player goes back to the level pages, shares, and plays on (after a pass) or again (after a fail).
class PVEGameAccount : public Layer {
public:
    PVEGameAccount();
    static Handle<PVEGameAccount> create();
    bool init();
    void onExit() override;

    // What the answer scene hands over, in this order.
    void showStar(int stars);
    void AddData(int gameScore, int roleBonus, int finalScore);
    void Adddaoju(int gold, int stamina);

    /// The stars that `showStar` was given; 1 before.
    int starCount() const { return m_starCount; }

    /// The tag of every button of the screen, which it tells apart by their pictures' places.
    static constexpr int kButtonTag = 200;

private:
    void AddName();
    void Addlable(bool passed);
    void AddButton(bool passed);
    /// Counts the pass for the achievements, once, a moment after the screen opened or when it goes.
    void reportPass();
    /// Advances the growth stage when the level was the last of the school that matches it.
    void advanceStage();

    // The star animation's steps, each started by the end of the one before.
    void xingtexiaoend_1();
    void xingtexiaoend_2();
    void xingtexiaoend_3();
    void xingtexiaoend_4();
    void xingtexiaoend_5();
    /// A star falls from eight times its size and fades in.
    void flyIn(Sprite& star, float seconds, void (PVEGameAccount::*then)());

    void back(MenuItem& item);
    void share(bool passed);
    void replay();
    void goOn();
    /// Shows the no-stamina box and answers false when a level cannot start.
    bool hasStamina();
    /// Ends the question engine's game and starts the level `_pveLevelIndex` afresh.
    void startLevel();
    /// Tells the story that duels are open.
    void haveOpenPVP();

    Handle<Sprite> m_scorePanel;
    // The glows and stars: glow 1, star 1, star 2, glow 2, star 3, glow 3, star 4.
    Handle<Sprite> m_glow1, m_star1, m_star2, m_glow2, m_star3, m_glow3, m_star4;
    int m_starCount = 1;
    bool m_passPending = false;
};

} // namespace mirvo
