#pragma once

#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/NotificationCentre.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mirvo {

/// The head-up display of the answer scene: the frame of every game (background, clock plate, the player's
/// panel with portrait, name, title and score, a score bar up each side of the screen), the opponent's panel in a
/// duel, the bar of four mentor buttons, and by mode the growth road's back button and level plate or the
/// competition's back button and count of players who have finished. It animates every score: a comet flies
/// from the solved word to the top of the player's bar and the bar grows after it; on the growth road the bar
/// carries the level's star thresholds and lights a star as it passes one, and after the last answer the
/// seconds left fly in as three comets. The own score is the text of its label.
class GameUI : public Node {
public:
    GameUI();
    ~GameUI() override;

    static Handle<GameUI> create();

    void onEnter() override;
    void onExit() override;
    /// The competition's count of finished players, and its question whether to go on.
    void update(float seconds) override;

    /// Adds to the own score and plays the comet and the bar run.
    void SetPlayerScore(int add);
    /// Adds to the duel opponent's score and runs its bar; nothing scored blinks the opponent's portrait.
    void SetOpperScore(int add);
    /// A growth-road level is solved: the time bonus is being counted, so the back button goes.
    void SetIsPveOver(bool over);
    /// A bar has finished its run: the game may go on to its next question.
    void NextTopic();

    // ---- The mentor bar ----

    /// Builds the bar of four mentor buttons, all off; the scene turns them on as questions start.
    void Daoshi(float seconds);
    /// Turns mentor button 1 to 4 on or off and redraws its badge. A button whose skill the player can neither
    /// take from a card nor pay for stays off.
    void CanBeUseDaoshi(int button, bool on);
    void CanBeUseDaoshi1(bool on) { CanBeUseDaoshi(1, on); }
    void CanBeUseDaoshi2(bool on) { CanBeUseDaoshi(2, on); }
    void CanBeUseDaoshi3(bool on) { CanBeUseDaoshi(3, on); }
    void CanBeUseDaoshi4(bool on) { CanBeUseDaoshi(4, on); }
    void CanNotBeUsedDaoshi();
    /// Redraws the badge of mentor button 1 to 4 from the cards owned: the count, or the price.
    void UpdateDaoshi(int button);
    /// A press on a mentor button: posts its skill's notification.
    void ButtonEnd(int tag);

    // ---- Mentor effects ----

    /// The player's belko skill was confirmed.
    void BelkoDianXuanEffect();
    /// The player asked for selka's skill.
    void SelkaPlayEffect();
    /// The player's selka skill was confirmed: a throw to the opponent's portrait.
    void SelkaAttackEffect();
    /// The opponent used belko's skill: a throw onto the board, then the candidates blink.
    void BelkoAttackEffect();
    /// The opponent used selka's skill: a throw and a sweep over the board, then the candidates change places.
    void selkaBeAttackedEffect();

    // ---- What tests and the scene read ----

    int shownScore() const { return m_shownScore; }
    bool isPveOver() const { return m_isPveOver; }
    const Label& playerScoreLabel() const { return *m_playerScoreLabel; }
    const ProgressTimer& playerProgress() const { return *m_playerProgress; }
    bool isMentorEnabled(int button) const;
    /// The badge text of mentor button 1 to 4, empty before the bar is built.
    std::string mentorBadge(int button) const;
    std::string mentorBadgeIcon(int button) const;

    /// The name of a growth-road school; empty for a number without one.
    static std::string getSchoolName(int school);
    /// A text as the panels show it: whole up to `whole` bytes, else cut to at most `kept` bytes at a character's
    /// end, with `suffix`.
    static std::string shortened(const std::string& text, const char* suffix, std::size_t whole = 9,
                                 std::size_t kept = 9);

    /// Where the opponent's portrait sits, which the mentor throws aim at.
    static Vec2 opponentHeadPoint();

private:
    bool init();
    void AddTouxiangKuang();
    void ShowAllUI();
    void ShowPlayerUi(const std::string& portrait);
    void ShowOpperUi(const std::string& portrait);
    void ShowleftProgtess();
    void ShowleftProgtessbg();
    void ShowRightProgtess();
    void ShowRightProgtessbg();
    void PlayAnswerRightParticle();
    void startRunbar();
    void RunPlayerProcessBar(float seconds);
    void PlayStarEffect(Node& parent, Vec2 position);
    void SetOppenerError();
    void AddFDFull(float seconds);
    void AddFinishNum();
    void FDBackMenu();
    void PveBackMenu();
    /// Leaves a growth-road level or a competition game early, for `leave` to open the next screen.
    void leaveGame(bool growthRoad);

    /// The score that fills a bar on the growth road, and the comets' scale in the other modes.
    int barTop() const;
    /// The score threshold of `stars` stars for the level's question count, if the table has one.
    std::optional<int> threshold(int stars) const;
    /// A comet from `from` to the height of `score` on the own bar; it ends in `done`.
    Handle<ParticleSystem> launchComet(Vec2 from, float delay, float height, std::function<void()> done);

    struct Mentor {
        Handle<Menu> menu;
        Handle<MenuItemSprite> item;
        Handle<Sprite> icon;
        Handle<DigitLabel> badge;
    };

    Handle<ProgressTimer> m_playerProgress;
    Handle<ProgressTimer> m_opponentProgress;
    Handle<Sprite> m_playerProgressBg;
    Handle<Sprite> m_opponentProgressBg;
    Handle<Label> m_playerScoreLabel;
    Handle<Label> m_opponentScoreLabel;
    Handle<Sprite> m_opponentHead;
    Handle<Label> m_fdFinishedLabel;
    Handle<Menu> m_pveBackMenu;
    std::array<Mentor, 4> m_mentors;
    int m_scoreBeforeAdd = 0;
    int m_lastAddScore = 0;
    int m_shownScore = 0;
    bool m_isPveOver = false;
    bool m_isFDFullShown = false;
    /// The level's four star thresholds, read once; unset entries have no threshold.
    std::array<std::optional<int>, 4> m_thresholds{};
    std::vector<Subscription> m_observers;
};

} // namespace mirvo
