// The routes into the duel's screens and out of them, to the answer scene.

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/DuelTopics.h"
#include "game/screens/duel/FightMessageLayer.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/Newhandanimation.h"
#include "game/screens/duel/OverTest.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {

Handle<Node> AppRoutes::rematchInvitationFrame(const std::string& challenger, const std::string& text, int topic,
                                               Size size) {
    // The invitation carries the topic as a number; topicOfType finds its entry in the duel
    // topics, and the frame is given that entry's name to show.
    return GameCapacity::createEnterFightFrame(GameCapacity::kInvitationWithButtons, challenger, text,
                                               topicOfType(readDuelTopics(), topic).name, size);
}

Handle<Node> AppRoutes::newPlayerStory() {
    return Newhandanimation::create();
}

void AppRoutes::startGuidedDuel() {
    // A static call, so the guided duel can start without the node that newPlayerStory creates.
    Newhandanimation::GotoNewbieGuide();
}

Handle<Node> AppRoutes::challengeInboxScene() {
    return FightMessageLayer::create();
}

Handle<Node> AppRoutes::topicChoiceScene() {
    return ChoseTopicScene::create();
}

Handle<Node> AppRoutes::matchingScene() {
    return MatchPlayerScene::create();
}

void AppRoutes::openMatchingScene() {
    // Replaces the running scene at once, whereas matchingScene hands the caller a node and leaves
    // the running scene alone.
    Director::getInstance()->replaceScene(MatchPlayerScene::createScene());
}

void AppRoutes::openDuelResult() {
    Director::getInstance()->replaceScene(OverTest::createScene());
}

} // namespace mirvo
