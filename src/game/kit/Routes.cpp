/*
 * Supplies the fallback behind the game's routes: apart from the two level-clock methods, which
 * stay silent, a default only logs what was asked for and hands back null where a node is
 * expected. Callers go through routes(), which picks the connected implementation at the time of
 * the call and otherwise these defaults. The rest limits boxes that arrive unasked:
 * showUnaskedTip() builds a message box for the running scene, showUnasked() marks and adds a box,
 * and roomForUnasked() counts the marked ones. The mark is the node's name, so no separate counter
 * has to be kept in step when a box closes.
 */
#include "game/kit/Routes.h"

#include "engine/Director.h"
#include "engine/Log.h"

#include <algorithm>

namespace mirvo {

void Routes::noRoute(const char* what) {
    log::warning("Nothing opens {} here", what);
}

// Null is the regular answer of a default, so whoever places the result has to allow for it, as
// showUnasked() does.
Handle<Node> Routes::tipFrame(const std::string&) {
    noRoute("the message box");
    return nullptr;
}

Handle<Node> Routes::networkErrorFrame(const std::string&) {
    noRoute("the network-error box");
    return nullptr;
}

Handle<Node> Routes::shopPage() {
    noRoute("the shop");
    return nullptr;
}

Handle<Node> Routes::playerCard(int, std::int64_t) {
    noRoute("the personal card");
    return nullptr;
}

void Routes::tellStory(int) {
    noRoute("the story dialogue");
}

Handle<Node> Routes::competitionChoiceFrame(const std::string&, Size) {
    noRoute("the competition's question whether to go on");
    return nullptr;
}

void Routes::openCompetitionRoom() {
    noRoute("the competition's waiting room");
}

Handle<Node> Routes::competitionResult(float, std::int64_t) {
    noRoute("the competition's result");
    return nullptr;
}

void Routes::openLevelPage(int) {
    noRoute("the level pages");
}

void Routes::openLevelResult(const LevelResult&) {
    noRoute("the level result screen");
}

void Routes::openLoginScene() {
    noRoute("the login scene");
}

void Routes::openMainMenu() {
    noRoute("the main menu");
}

// The default leaves the connection as it is, so nothing that should follow from its closing may
// be expected here.
void Routes::closeConnection(ConnectionKind) {
    noRoute("the closing of a connection");
}

void Routes::forceLogin() {
    noRoute("the forced login");
}

void Routes::reloginSilently() {
    noRoute("the silent re-login");
}

Handle<Node> Routes::newPlayerStory() {
    noRoute("the new player's story");
    return nullptr;
}

void Routes::startGuidedDuel() {
    noRoute("the guided first duel");
}

Handle<Node> Routes::settingsPage() {
    noRoute("the settings page");
    return nullptr;
}

Handle<Node> Routes::tasksPage() {
    noRoute("the tasks");
    return nullptr;
}

Handle<Node> Routes::friendsPage() {
    noRoute("the friends list");
    return nullptr;
}

Handle<Node> Routes::mailPage() {
    noRoute("the mail box");
    return nullptr;
}

Handle<Node> Routes::rankingPage() {
    noRoute("the rankings");
    return nullptr;
}

Handle<Node> Routes::exchangePage() {
    noRoute("the ticket exchange");
    return nullptr;
}

Handle<Node> Routes::activitiesPage() {
    noRoute("the activities");
    return nullptr;
}

Handle<Node> Routes::achievementsScene() {
    noRoute("the achievements");
    return nullptr;
}

Handle<Node> Routes::shakeGiftScene() {
    noRoute("the shake gift");
    return nullptr;
}

Handle<Node> Routes::challengeInboxScene() {
    noRoute("the challenge inbox");
    return nullptr;
}

Handle<Node> Routes::growthRoadScene() {
    noRoute("the growth road");
    return nullptr;
}

Handle<Node> Routes::topicChoiceScene() {
    noRoute("the duel topics");
    return nullptr;
}

Handle<Node> Routes::competitionScene() {
    noRoute("the competition");
    return nullptr;
}

// Logs the same words as openMatchingScene(), so the log alone does not tell which of the two was
// called.
Handle<Node> Routes::matchingScene() {
    noRoute("the matching screen");
    return nullptr;
}

Handle<Node> Routes::prizeCodePopup(const std::string&, int) {
    noRoute("the prize code of a notice");
    return nullptr;
}

void Routes::guidedDuelReady() {
    noRoute("the start of the guided duel");
}

void Routes::guidedDuelNextQuestion() {
    noRoute("the next question of the guided duel");
}

void Routes::guidedDuelResumeTimer() {
    noRoute("the guided duel's timer");
}

// False says that no clock was held, so a story shown under the defaults has nothing to release
// afterwards.
bool Routes::holdLevelClock() {
    return false;
}

void Routes::releaseLevelClock() {}

Handle<Node> Routes::competitionStartFrame(Size) {
    noRoute("the competition's start prompt");
    return nullptr;
}

Handle<Node> Routes::rematchInvitationFrame(const std::string&, const std::string&, int, Size) {
    noRoute("the invitation to a duel by mail");
    return nullptr;
}

Handle<Node> Routes::noStaminaFrame(const std::string&) {
    noRoute("the no-stamina box");
    return nullptr;
}

void Routes::openMatchingScene() {
    noRoute("the matching screen");
}

void Routes::openAnswerScene() {
    noRoute("the answer scene");
}

Handle<Node> Routes::portraitScreen(int, std::int64_t, bool) {
    noRoute("the growth-stage portrait");
    return nullptr;
}

Handle<Node> Routes::achievementDetail(int) {
    noRoute("the achievement's detail box");
    return nullptr;
}

void Routes::openDuelResult() {
    noRoute("the duel's result");
}

// The fallback object is built on the first call and lives until the program ends, so the
// reference stays valid. The connection is looked up on each call: routes connected later take
// effect at the next call, and a caller that keeps the reference would miss the change.
Routes& routes() {
    static Routes none;
    return Seam<Routes>::isConnected() ? Seam<Routes>::get() : none;
}

namespace {

/// The name that marks a box that arrived unasked among its holder's children.
constexpr char kUnaskedName[] = "unasked box";

} // namespace

// Looks at the holder's direct children only, and counts just those that showUnasked() has named.
// With 7 open there is room for one more; with 8 the answer is no and the refusal is logged.
bool roomForUnasked(const Node& holder) {
    const auto& children = holder.children();
    const auto open = std::count_if(children.begin(), children.end(),
                                    [](const Handle<Node>& child) { return child->name() == kUnaskedName; });
    if (open < kMostUnaskedBoxes) {
        return true;
    }
    log::warning("{} boxes are open already: one more is left out", open);
    return false;
}

// Takes the box over: when nothing is added, the handle passed in is simply dropped.
bool showUnasked(Node& holder, Handle<Node> box, int zOrder) {
    // Null is tested first, so a route that built nothing neither counts the children nor logs a
    // full holder.
    if (!box || !roomForUnasked(holder)) {
        return false;
    }
    // The name is what roomForUnasked() counts by. It replaces any name the box had, and a box
    // renamed while open would no longer count towards the limit.
    box->setName(kUnaskedName);
    box->setPosition(0, 0);
    holder.addChild(std::move(box), zOrder);
    return true;
}

void showUnaskedTip(const std::string& text, int zOrder) {
    // The box is built only when there is room for it.
    if (Scene* scene = Director::getInstance()->runningScene(); scene && roomForUnasked(*scene)) {
        // showUnasked() checks the room again and also catches a null from the route, so a missing
        // message box leaves the scene unchanged.
        showUnasked(*scene, routes().tipFrame(text), zOrder);
    }
}

} // namespace mirvo
