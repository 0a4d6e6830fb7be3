#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NotificationCentre.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/board/BoardHost.h"
#include "game/board/ModeManage.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mirvo {

class BlockSp;
class GameTimer;
class GameUI;
class NewbieGuide;
class ReadyGoLayer;
class StateBox;
struct Touch;

/// The one scene in which a game is played, in every mode: a duel, a growth-road level or a competition game.
/// It lays out the board (a one-answer grid or a crossword, and sixteen candidate buttons), turns slides over the
/// grid into the selection of a word and taps on a filled cell into taking its character back, shows the selected
/// word's question, runs the mentor skills, and paces the game with its clock, banners and head-up display. The
/// mode is read from the data store at each decision, never kept here.
///
/// The class is split into files by concern: GameScene.cpp (construction, notifications, the frame, the opening
/// of a question), GameSceneBoard.cpp (the grid and the candidates), GameSceneTouch.cpp (touches, the question
/// shown and undo), GameSceneAnswers.cpp (right answers, their reveal and the time-up warning),
/// GameSceneSkills.cpp (the mentor skills), and one file for each mode's flow: GameSceneRoad.cpp for the growth
/// road, GameSceneDuel.cpp for the duel, GameSceneGuidedDuel.cpp for the new player's guided first duel and
/// GameSceneCompetition.cpp for the competition. A mode's flow joins the shared steps where they branch by mode
/// (the first question, the frame's judge, the end of the board's flip, a board that a skill completed, the end of an
/// answer's reveal) and adds its notifications to the table in GameScene.cpp.
class GameScene : public Layer, public BoardHost {
public:
    GameScene();
    ~GameScene() override;

    /// A new scene holding a new answer scene, for the caller to show. The game's mode and data must be in the
    /// data store already: the question list of a duel or a competition, or the growth-road level in play.
    static Handle<Scene> createScene();
    static Handle<GameScene> create();

    GameUI* GetUiLayer() const { return m_gameUI.get(); }

    void onEnter() override;
    void onExit() override;
    /// The frame's judges, while a flow has scheduled them: the connection, the opponent's item and the mode's own.
    void update(float seconds) override;

    /// The opening animation has ended: the first question comes 0.1 s later.
    void ReadyGoOver();
    void AddTimer(float seconds);

    // ---- The board (GameSceneBoard.cpp) ----

    /// Builds the grid of the mode and the sixteen candidate buttons; the argument does not matter.
    void LoadMap(int unused);
    void addCreateGrid();
    /// The one-answer grid of the current question, whose whole answer is selected at once. The arguments do not
    /// change the grid.
    void addPVPGrid(const std::string& file, const std::string& key);
    /// The crossword of the game's question list from a level file; on the growth road from the store's copy.
    void addFDGrid(const std::string& file, const std::string& key);
    /// A growth-road level: one question on the one-answer grid, more on a crossword.
    void addPVEGrid();
    void AddChosenWord_();
    /// Deals the selected answer's candidates onto the buttons and marks those already used or struck out.
    void RandWordPosition();
    /// A new question label, which becomes the one shown; the earlier one stays with its text.
    void AddTimoLable(const std::string& text);
    /// A new answer label, transparent until the answer's reveal.
    void addAnswerLabel(const std::string& text);
    /// The flash that opens a question's text, then its plate.
    void AddTimo();
    void PlayTimoStart();

    // ---- Touches, the question shown and undo (GameSceneTouch.cpp) ----

    bool onBoardTouchBegan(const Touch& touch);
    void onBoardTouchMoved(const Touch& touch);
    void onBoardTouchEnded(const Touch& touch);
    /// A slide selected a word: show its question and deal its candidates, unless it is the word on show.
    void ShowTimu();
    /// Frees the candidate whose character stood in the cell at place `markNum` of the selected word.
    void RemoveCheXiao(int markNum, const std::string& answerType);

    // ---- The opening of a question, in every mode (GameScene.cpp) ----

    /// The question's banner has ended: the board turns over 2 s later.
    void PVPModeNextTopic();
    /// Turns the board over and starts the mode's clock.
    void PlayFlixGridEffect();
    /// Watches the connections: a rival gone offline, the device's own network lost, or a live duel's battle
    /// connection gone.
    void PlayerNetWorkJudge();
    /// Stops the game under the box whose one way on is the main menu; once a game.
    void showNetworkLost();

    // ---- Right answers (GameSceneAnswers.cpp) ----

    /// Judges the board after the delvo skill filled the selected answer in.
    void GameJudge();
    /// Reveals a closed duel question's answer.
    void ShowRightAnswer();
    void addAnswerLabelEffectEnd();
    void AnswerLabelEndEffect();
    void PlayTimoend();
    /// The question's plate has opened: its text shows where the mode shows it at once.
    void showTimubgEffectEnd();
    /// The warning of the last three seconds, unless the player's answer is in.
    void TimeUpEffect(float seconds);
    /// One step of the finger over the right candidates in the guided duel's first two questions.
    void SetRightAnswer();

    // ---- The growth road (GameSceneRoad.cpp) ----

    void PVEShowTimer(float seconds);
    /// A right answer on the growth road.
    void PVEModeAddScore();
    void PVEScheduleGetTimeScore() override;
    void PVEWinGetTimeScore(float seconds);
    void PVEScheduleWin() override;
    void PVEModeIswin(float seconds);
    void PveSendAnswerToServer();
    void PVENetWorkjudge();
    void PVeNewBieGuide(float seconds);

    // ---- The duel (GameSceneDuel.cpp) ----

    /// A question's banner has started: the board of that question is built and the robot's moment drawn.
    void PVPModeResetNextTopic();
    void PVPModeShowTimer(float seconds);
    /// The player solved the duel word.
    void PVPModeAddScore();
    /// Scores a right answer by the seconds left, and reports it in a live duel.
    void PVPAddScore();
    /// The duel's judge of each frame: the robot, the opponent's score, the time-out and the close of a question.
    void PVPNetWorkJudge();
    /// A closed question's answer has been shown: the next question, or the end of the game.
    void PVPModeJudge();
    /// Decides a robot duel and reports its outcome.
    void SendMatchMatineMess();
    /// Waits for the game's result, then opens the result screen; a result that does not come within a minute
    /// ends the game under the network-lost box.
    void GameOver(float seconds);

    // ---- The guided first duel (GameSceneGuidedDuel.cpp) ----

    /// One step of the finger over the candidates of the guided duel; a candidate tap runs it before it places.
    void NewGuide() override;

    // ---- The competition (GameSceneCompetition.cpp) ----

    /// The board has turned over: the clock counts up from 0 and the board takes touches.
    void FDShowTimer();
    /// The whole board is solved: the clock stops, the answers and the time go to the server, and the result
    /// opens over the scene.
    void FDModeIswin();

    // ---- Mentor skills (GameSceneSkills.cpp) ----

    void DaoshiSkill_belko();
    void DaoshiSkill_kalep();
    void DaoshiSkill_delvo();
    void DaoshiSkill_selka();
    /// The confirmation polls of the four skills.
    void UseItemjudge_1(float seconds);
    void UseItemjudge_2(float seconds);
    void UseItemjudge_3(float seconds);
    void UseItemjudge_4(float seconds);
    /// The opponent's skill, played when its push has arrived.
    void OppeneruseItem();
    void BelkoSkill();
    void SelkaSkill();
    void MoveToHead();
    void BelkoPlayEffect();
    /// Strikes out up to eight wrong candidates of the selected word.
    void kalepSkill();
    /// Fills the selected word in and judges it.
    void DelvoSkill();
    void SaveDaoshiSkillId(int itemId);

    // ---- What the board asks ----

    void StopTime() override;
    void CanNotBeUsedDaoshi() override;

    // ---- What the game's other screens and tests read ----

    GameTimer* gameTimer() const { return m_gameTimer.get(); }
    StateBox* stateBox() const { return m_stateBox.get(); }
    const Label* questionLabel() const { return m_timuLabel.get(); }
    bool canTouch() const { return m_canTouch; }
    int pveScore() const { return m_pveScore; }
    int topicNum() const { return m_topicNum; }
    bool isTopicOver() const { return m_isTopicOver; }
    int robotAnswerTime() const { return m_robotAnswerTime; }
    int guideStep() const { return m_guideStep; }
    const CellList& answerCells() const { return m_answerBlockVec; }
    const CellList& backgroundCells() const { return m_bgBlockVec; }

    /// How far a finger must travel for a slide, and how near a cell's centre a tap must land.
    static constexpr float kSlideThreshold = 30;
    static constexpr float kHitHalf = 35;

private:
    bool init();
    void CreateGameUi();
    void AddStateBox();
    void AddReadyGolayer();
    /// Mode 2 with exactly one question is played on the one-answer grid.
    static bool isSingleQuestionLevel();
    /// Whether a selected skill's word still has a cell to fill.
    static bool chainHasOpenCell();
    /// Routes an item-use request by the kind of game, then waits for its confirmation.
    void requestSkill(int button, int itemId);
    /// Marks a skill's use as confirmed at once, in a game whose server takes no request for it.
    void confirmWithoutServer(int itemId);
    /// The answer to the oldest skill request still waiting, when that request is this button's: true when the
    /// skill may be played. An answer waits while an older request of another button is unanswered.
    std::optional<bool> takeSkillAnswer(int button);
    /// Ends the duel question: the clock goes, the opponent's score of a recorded game is added as the kind of duel
    /// says, and the right answer is revealed.
    void closeDuelQuestion();
    /// Adds the opponent's score of a question once, however often its score is met.
    void addOpponentScore(int question, int score);
    /// The last question of the game was closed: the result is reported as the kind of duel asks, then awaited.
    void endDuel();

    Handle<GameUI> m_gameUI;
    Handle<ReadyGoLayer> m_readyGoLayer;
    Handle<StateBox> m_stateBox;
    WeakHandle<NewbieGuide> m_newbieGuide;
    CellList m_answerBlockVec;
    CellList m_bgBlockVec;
    std::vector<Vec2> m_shouzhiPosVec;
    std::vector<Vec2> m_shouzhiPosVec2;
    Handle<Label> m_timuLabel;
    Handle<Label> m_answerLabel;
    float m_slideDistance = 0;
    /// The filled cell under the finger when the touch began; it goes with the grid it belongs to.
    WeakHandle<BlockSp> m_touchedBlock;
    Handle<GameTimer> m_gameTimer;
    int m_shownAnswerId = 0;
    int m_topicNum = 1;
    bool m_isTopicOver = false;
    bool m_isNetTipShown = false;
    bool m_isNetworkLostShown = false;
    int m_netLost = 0;
    bool m_canTouch = false;
    int m_pveScore = 0;
    int m_guideStep = 0;
    bool m_isPveGuideShown = false;
    /// The growth-road level's end has run: its result opens once.
    bool m_isLevelEnded = false;
    /// The seconds left at which the robot answers this question; 0 is a miss.
    int m_robotAnswerTime = 0;
    bool m_isRobotAnswered = false;
    /// The outcome of a robot duel, as the result state counts: 1 won, 2 lost, 3 drawn; 0 until decided.
    int m_robotResult = 0;
    /// The questions whose opponent's score has been added.
    std::set<int> m_opponentScored;
    /// The mentor buttons whose item requests await the server's answer, oldest first.
    std::deque<int> m_skillRequests;
    /// Seconds that the duel's result has been awaited since its last question.
    float m_resultWaited = 0;

    /// The competition game's end has run: its answers go once.
    bool m_isCompetitionEnded = false;
    WeakHandle<Sprite> m_timubgSprite;
    std::vector<Subscription> m_observers;
};

} // namespace mirvo
