#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

#include <array>
#include <string>

namespace mirvo {

class Scene;

/// The screen between the choice of a duel and the answer scene: the player's own card at the bottom, the
/// opponent's at the top once known, a pulsing ring on a podium and a status line. It polls the data store every
/// 0.4 s until the server's answers say that the game can begin, then shows a short loading pause and opens the
/// answer scene. Its back button cancels the match or the challenge; a random match that finds nobody within ten
/// counted seconds falls back to a robot (MatchPlayerSceneRobot.cpp).
///
/// `DataManagement::_matchKind` tells how the duel was started: 1 a random match, 2 a challenge of a player, 4 a
/// rematch against a robot, 5 a challenge from the inbox or an accepted one.
class MatchPlayerScene : public Layer {
public:
    ~MatchPlayerScene() override;

    /// A new scene holding a new matching screen; the only way the screen is opened.
    static Handle<Scene> createScene();
    static Handle<MatchPlayerScene> create();

    /// The start-now and cancel replies, watched once a frame after the back or start-now button.
    void update(float seconds) override;

    // The two polls, every 0.4 s.
    void CheckIsLoading(float seconds);
    void CheckIsMatchPlayer(float seconds);

    // The robot fallback (MatchPlayerSceneRobot.cpp).
    /// Asks for a robot, first cancelling the match unless the opponent is a robot already.
    void MatchMatine();
    void SendMatchMatineMess();
    /// Takes the robot's reply once it is in: its questions, its card, and the start of the game.
    void MatchRobotResp(float seconds);

    const Label& statusLabel() const { return *_statusLabel; }
    bool isStartNowShown() const { return _startNowMenu->isVisible(); }
    bool isBackShown() const { return _backMenu->isVisible(); }
    int countedSeconds() const { return _secondCount; }

    static constexpr int kRingTag = 1;
    static constexpr int kBackTag = 100;
    static constexpr char kLoadingText[] = "正在加载...";
    static constexpr char kRefusedText[] = "对方拒绝了挑战";
    static constexpr char kUnansweredText[] = "好友未及时应战，先由你独自答题";
    static constexpr char kFoundText[] = "已匹配到玩家";
    /// The robot comes at this counted second of a random match.
    static constexpr int kRobotSecond = 10;

private:
    bool init();
    void InitOwnInformation();
    void InitOpponentInformation();
    /// The game can begin: the opponent is shown and the loading pause runs.
    void startGame();
    /// Shows the text with its middle at the screen's.
    void showStatus(const std::string& text);
    /// The challenged player refused by mail: says so and waits for the back button.
    bool checkRefusal();
    void ReadyGo();
    void RemoveReady(Node& node);
    void RemoveGo(Node& node);

    // The buttons.
    void goBack();
    void CancelMatch();
    void SendCancelMatchMess();
    void CancelChallenge();
    void sendCancelChallenge();
    void DirectStartGame();
    /// Leaves for the topic list once a cancel is confirmed.
    void leaveForTopics();

    Handle<Sprite> _background;
    Handle<Label> _statusLabel;
    std::array<std::string, 4> _statusTexts;
    int _statusIndex = 0;
    Handle<Menu> _startNowMenu;
    Handle<Menu> _backMenu;
    int _secondCount = 0;
    float _secondAccum = 0;
    bool _robotAsked = false;
    bool _opponentShown = false;
};

} // namespace mirvo
