// The routes into the national competition's screens and popups.

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/screens/competition/FDEntereScene.h"
#include "game/screens/competition/FDSceneOfMode.h"
#include "game/screens/competition/GameAccount.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {

Handle<Node> AppRoutes::competitionScene() {
    return FDSceneOfMode::create();
}

void AppRoutes::openCompetitionRoom() {
    // replaceScene takes a whole scene, so the room's node is wrapped in one first.
    Director::getInstance()->replaceScene(Scene::containing(FDEntereScene::create()));
}

Handle<Node> AppRoutes::competitionStartFrame(Size size) {
    // The same factory builds competitionChoiceFrame, which passes kContinuePrompt and the
    // caller's text where this frame passes fixed arguments.
    return GameCapacity::createEnterFDFrame(0, "", size);
}

Handle<Node> AppRoutes::competitionChoiceFrame(const std::string& text, Size size) {
    return GameCapacity::createEnterFDFrame(GameCapacity::kContinuePrompt, text, size);
}

Handle<Node> AppRoutes::competitionResult(float seconds, std::int64_t rank) {
    auto result = GameAccount::create();
    // Time and rank are filled in before the node is handed out, so the caller only has to place
    // it.
    result->SetTime(seconds);
    result->SetRank(rank);
    return result;
}

Handle<Node> AppRoutes::prizeCodePopup(const std::string& body, int mailIndex) {
    return GameCapacity::createCdkeyTipFrame(body, mailIndex);
}

} // namespace mirvo
