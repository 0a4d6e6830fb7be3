#include "game/kit/Routes.h"

#include "engine/Log.h"

namespace mirvo {

void Routes::noRoute(const char* what) {
    log::warning("Nothing opens {} here", what);
}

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

void Routes::closeConnection(ConnectionKind) {
    noRoute("the closing of a connection");
}

void Routes::forceLogin() {
    noRoute("the forced login");
}

void Routes::reloginSilently() {
    noRoute("the silent re-login");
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

Handle<Node> Routes::competitionStartFrame(Size) {
    noRoute("the competition's start prompt");
    return nullptr;
}

Handle<Node> Routes::rematchInvitationFrame(const std::string&, const std::string&, const std::string&, Size) {
    noRoute("the invitation to a duel by mail");
    return nullptr;
}

Routes& routes() {
    static Routes none;
    return Seam<Routes>::isConnected() ? Seam<Routes>::get() : none;
}

} // namespace mirvo
