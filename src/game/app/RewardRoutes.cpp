// The screens of the rewards and the economy, as the main menu, the currency bar and the popups open them.

#include "game/app/AppRoutes.h"
#include "game/screens/rewards/AchieveBombbox.h"
#include "game/screens/rewards/AchieveSystem.h"
#include "game/screens/rewards/Exchange.h"
#include "game/screens/rewards/GameActivityLayer.h"
#include "game/screens/rewards/ShakeGiftScene.h"
#include "game/screens/rewards/ShopLayer.h"
#include "game/screens/rewards/TaskSystem.h"

namespace mirvo {

Handle<Node> AppRoutes::shopPage() {
    return ShopLayer::create();
}

Handle<Node> AppRoutes::tasksPage() {
    return TaskSystem::create();
}

Handle<Node> AppRoutes::exchangePage() {
    return Exchange::create();
}

Handle<Node> AppRoutes::activitiesPage() {
    return GameActivityLayer::create();
}

Handle<Node> AppRoutes::shakeGiftScene() {
    return ShakeGiftScene::create();
}

Handle<Node> AppRoutes::achievementsScene() {
    return AchieveSystem::createLayer(1, 38);
}

Handle<Node> AppRoutes::achievementDetail(int achievementId) {
    return AchieveBombbox::createLayer(achievementId);
}

} // namespace mirvo
