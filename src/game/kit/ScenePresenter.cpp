/*
 * Puts popups built by the routes or by BlockLayer over whichever scene is running, with the
 * drawing order deciding which of them lies on top.
 */
#include "game/kit/ScenePresenter.h"

#include "engine/Director.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Routes.h"

namespace mirvo {
namespace {

void showOnScene(Handle<Node> popup, int zOrder) {
    Scene* scene = Director::getInstance()->runningScene();
    // A route may hand back null, and there may be no running scene; in either case the popup is
    // dropped without a message.
    if (popup && scene) {
        popup->setPosition(0, 0);
        scene->addChild(std::move(popup), zOrder);
    }
}

} // namespace

void ScenePresenter::showTip(const std::string& text) {
    showOnScene(routes().tipFrame(text), 0);
}

void ScenePresenter::showWaitOverlay() {
    showOnScene(BlockLayer::createLoading(), BlockLayer::kOverlayZ);
}

void ScenePresenter::showNetworkError(const std::string& text) {
    showOnScene(routes().networkErrorFrame(text), BlockLayer::kNetworkErrorZ);
}

void ScenePresenter::showNewAchievement(int achievementId, int zOrder) {
    showOnScene(routes().achievementFrame(achievementId), zOrder);
}

} // namespace mirvo
