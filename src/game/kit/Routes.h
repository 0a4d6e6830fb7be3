#pragma once

#include "engine/Node.h"
#include "engine/Singleton.h"
#include "game/model/Outbox.h"

#include <cstdint>
#include <string>

namespace mirvo {

/// What the end of a growth-road level shows on its result screen. The amounts are display only: the server
/// credits what it credits.
struct LevelResult {
    int stars = 0; ///< 0 (not passed) to 4
    int gameScore = 0;
    int roleBonus = 0;
    int finalScore = 0;
    int gold = 0;
    int stamina = 0;
};

/// The screens and popups that one part of the game opens in another that is built later: the kit's widgets and
/// the popups reach them through here, and the application connects the implementation. Each method builds what
/// it names and hands it back unplaced, unless it says otherwise; the caller positions and adds it.
///
/// Every method has a default that opens nothing and says so in the log, so that a feature adds its own method
/// here without touching the other implementations, and a test overrides only what it watches.
class Routes {
public:
    virtual ~Routes() = default;

    /// The standard message box: the text and one OK button that closes it.
    virtual Handle<Node> tipFrame(const std::string& text);
    /// The box that says the network failed, with the ways back to the login and to a new connection.
    virtual Handle<Node> networkErrorFrame(const std::string& text);
    /// The shop page.
    virtual Handle<Node> shopPage();
    /// A player's personal card: kind 0 the own zone, 1 a friend's, 2 another player's.
    virtual Handle<Node> playerCard(int kind, std::int64_t accountId);
    /// Puts the tutorial overlay over the running scene with a dark mask that lets no touch through, and tells the
    /// story `storyId` in it; after the last line of one of the exchange remarks the overlay goes again.
    virtual void tellStory(int storyId);
    /// The prompt that a competition session opens in a minute, in a frame of the given size: its countdown, and
    /// the way to the competition's entry.
    virtual Handle<Node> competitionStartFrame(Size size);
    /// The invitation to answer a duel that the challenger sent by mail, with its line of text and the name of the
    /// duel's topic, in a frame of the given size. Its answer clears `DataManagement::_isCapacityOn` and
    /// `DataManagement::IsGetPkmail`.
    virtual Handle<Node> rematchInvitationFrame(const std::string& challenger, const std::string& text, int topic,
                                                Size size);

    /// The question whether to go on with a competition game now that enough other players have finished, with
    /// its text, in a frame of the given size; either answer only closes it.
    virtual Handle<Node> competitionChoiceFrame(const std::string& text, Size size);
    /// Replaces the running scene with the competition's waiting room for the session kind that
    /// `DataManagement::FDMode` holds.
    virtual void openCompetitionRoom();
    /// The result of a finished competition game: the seconds the puzzle took and the rank last reported.
    virtual Handle<Node> competitionResult(float seconds, std::int64_t rank);

    // The growth road.
    /// Replaces the running scene with the level pages of a school (1 to 10); `_pveLevelBase` names it already.
    virtual void openLevelPage(int school);
    /// Replaces the running scene with the result screen of the level just played.
    virtual void openLevelResult(const LevelResult& result);
    /// Replaces the running scene with a new answer scene, which starts a game in the mode that the data store
    /// holds: for the growth road the level `_pveLevelBase` + `_pveLevelIndex`.
    virtual void openAnswerScene();
    /// The box that says the stamina is not enough, with the way to the shop.
    virtual Handle<Node> noStaminaFrame(const std::string& text);
    /// The popup of a player's growth stage: kind 0 the own, any other a card looked at. `isNewStage` says that a
    /// school was just finished, before the stage is raised.
    virtual Handle<Node> portraitScreen(int kind, std::int64_t accountId, bool isNewStage);
    /// The detail box of achievement 1 to 41.
    virtual Handle<Node> achievementDetail(int achievementId);

    // Duels.
    /// Replaces the running scene with the matching screen, which waits for the duel that the data store sets up.
    virtual void openMatchingScene();
    /// Replaces the running scene with the result screen of the duel just played.
    virtual void openDuelResult();

    // The login road.
    /// Replaces the running scene with the login scene, which starts the login from the beginning.
    virtual void openLoginScene();
    /// Replaces the running scene with a new main menu.
    virtual void openMainMenu();
    /// Closes one connection to the servers. A platform connection that goes down logs in again by itself, unless
    /// `DataManagement::_isUserLogout` is set.
    virtual void closeConnection(ConnectionKind connection);
    /// Takes the account over from the device where it is online: the platform connection is closed and opened
    /// again, and the entry request that follows carries `DataManagement::_forceIn`.
    virtual void forceLogin();
    /// The silent re-login: the platform connection is closed and the remembered account logs in again through
    /// the login server. `DataManagement::_isLoginAgain` keeps the player on the current screen.
    virtual void reloginSilently();

    /// The new player's picture story, which ends by starting the guided first duel; null while there is none.
    virtual Handle<Node> newPlayerStory();
    /// Sets up the new player's guided first duel against the tutorial robot and opens its matching screen.
    virtual void startGuidedDuel();

    // The screens of the main menu's buttons. A page goes over the menu; the screen of a scene replaces the menu.
    virtual Handle<Node> settingsPage();
    virtual Handle<Node> tasksPage();
    virtual Handle<Node> friendsPage();
    virtual Handle<Node> mailPage();
    virtual Handle<Node> rankingPage();
    virtual Handle<Node> exchangePage();
    virtual Handle<Node> activitiesPage();
    virtual Handle<Node> achievementsScene();
    virtual Handle<Node> shakeGiftScene();
    virtual Handle<Node> challengeInboxScene();
    virtual Handle<Node> growthRoadScene();
    virtual Handle<Node> topicChoiceScene();
    virtual Handle<Node> competitionScene();
    // What the social screens open in other features.
    /// The matching screen, which waits for the challenged friend's answer.
    virtual Handle<Node> matchingScene();
    /// The prize-code popup of a notice mail, from its body and the mail's place in the system list.
    virtual Handle<Node> prizeCodePopup(const std::string& body, int mailIndex);

    // The guided first duel, which the tutorial's stories hand back to the answer scene when they end. Each does
    // nothing while no answer scene, or no question timer, is registered in the data store.
    /// The introduction was told: the answer scene starts the game, and its timer 0.1 s later.
    virtual void guidedDuelReady();
    /// The first question was announced: the answer scene goes on to it.
    virtual void guidedDuelNextQuestion();
    /// The hint about a wrong character was told: the held question timer runs again.
    virtual void guidedDuelResumeTimer();
    /// A story told during a growth-road level holds the level's running clock while it shows; true when it held
    /// the clock, which `releaseLevelClock` then lets run again.
    virtual bool holdLevelClock();
    virtual void releaseLevelClock();

protected:
    /// Logs that nothing implements `what`.
    static void noRoute(const char* what);
};

/// The connected routes, or the defaults when the application connected none.
Routes& routes();

/// The most boxes that arrive unasked (a server's failures, a lost connection, an achievement) that one holder
/// keeps open at once. Each arrival gets a box of its own, but a server that keeps failing must not pile them up
/// without end: past this many, a new one is left out and only logged.
constexpr int kMostUnaskedBoxes = 8;
/// Whether the holder has room for one more box that arrives unasked.
bool roomForUnasked(const Node& holder);
/// Adds a box that arrives unasked to the holder at its origin, at the drawing order given, when there is room.
/// False when nothing was added.
bool showUnasked(Node& holder, Handle<Node> box, int zOrder = 0);
/// The message box of this text, put over the running scene in that way.
void showUnaskedTip(const std::string& text, int zOrder = 0);

} // namespace mirvo
