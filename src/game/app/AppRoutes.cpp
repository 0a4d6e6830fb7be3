/*
 * Answers the game's requests for screens, popups, connections and the level clock by passing each
 * to the feature or manager that handles it. Functions that return a node only build it and leave
 * placing it to the caller, while the open functions replace the running scene through the
 * Director. What the presenter shows unasked goes onto the scene running at that moment and is
 * dropped when there is none. Managers, scene and timer are looked up anew in each call, so
 * nothing here holds a pointer to a scene that has since been replaced.
 */
#include "game/app/AppRoutes.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/net/NetManager.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/SetLayer.h"
#include "game/screens/growth/GrowUpScene.h"
#include "game/screens/growth/PVEGameAccount.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/growth/ShowreplacePlayerPic.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/menu/MainMenuScene.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/social/FriendLayer.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/RankingListLayer.h"
#include "game/session/NetWorkManager.h"

namespace mirvo {
namespace {

/// Tips over the running scene lie above the screen's own panels.
constexpr int kTipZ = 20;
// Higher than kTipZ, so a story lies over tips on the same scene.
constexpr int kStoryOverlayZ = 100;

/// Puts the node at the origin of the running scene; a frame without a scene shows nothing.
void showOnRunningScene(const Handle<Node>& node, int z) {
    Scene* scene = Director::getInstance()->runningScene();
    // A null node is dropped here as well, so a factory's result can be passed in unchecked.
    if (node && scene) {
        node->setPosition(0, 0);
        scene->addChild(node, z);
    }
}

} // namespace

Handle<Node> AppRoutes::tipFrame(const std::string& text) {
    return GameCapacity::createTipFrame(text);
}

Handle<Node> AppRoutes::networkErrorFrame(const std::string& text) {
    return GameCapacity::createNetworkErrorTipFrame(text);
}

void AppRoutes::tellStory(int storyId) {
    const Vec2 centre = VisibleRect::center();
    // The vector is scaled from the visible centre: a centre of (320, 480) gives (384, 624).
    auto guide = NewbieGuide::create({1.2f * centre.x, 1.3f * centre.y});
    showOnRunningScene(guide, kStoryOverlayZ);
    // The guide has joined the scene before it is set up; the local handle keeps it alive through
    // these calls even when no scene took it.
    guide->MengBan(true, centre, {0, 0});
    guide->AddjuqingByID(static_cast<e_StoryType>(storyId));
}

void AppRoutes::closeConnection(ConnectionKind connection) {
    NetWorkManager& session = *NetWorkManager::getInstance();
    // The login connection is closed on its own manager, whereas the platform and battle
    // connections are sockets 1 and 2 of the session.
    switch (connection) {
    case ConnectionKind::Login:
        NetManager0::getInstance()->disconnect();
        break;
    case ConnectionKind::Platform:
        session.closeSocket1();
        break;
    case ConnectionKind::Battle:
        session.closeSocket2();
        break;
    }
}

void AppRoutes::forceLogin() {
    NetWorkManager& session = *NetWorkManager::getInstance();
    // The platform socket is closed before the new connection is asked for, so the two do not
    // overlap.
    session.closeSocket1();
    session.connectServer(1);
}

void AppRoutes::reloginSilently() {
    NetWorkManager& session = *NetWorkManager::getInstance();
    session.closeSocket1();
    // The type has to be in place before connectServer starts the login; forceLogin sets none
    // itself.
    session.setLoginType(NetWorkManager::kSilentRelogin);
    session.connectServer(0);
}

void AppRoutes::guidedDuelReady() {
    // Without an answer scene in DataManagement the call is simply dropped.
    if (GameScene* game = DataManagement::getInstance()->GetGameScene()) {
        game->ReadyGoOver();
    }
}

void AppRoutes::guidedDuelNextQuestion() {
    if (GameScene* game = DataManagement::getInstance()->GetGameScene()) {
        game->PVPModeNextTopic();
    }
}

void AppRoutes::guidedDuelResumeTimer() {
    if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
        timer->GamePase(false);
    }
}

bool AppRoutes::holdLevelClock() {
    const DataManagement& store = *DataManagement::getInstance();
    GameTimer* timer = store.getGameTimeNode();
    // True means that this very call stopped the clock, and only then does the caller owe a
    // releaseLevelClock. A clock that is already paused gives false, so a popup that opens during
    // another pause does not end that pause when it closes.
    if (store.GetGameMode() != GAME_PVE || !store.GetGameScene() || !timer || timer->isPaused()) {
        return false;
    }
    timer->StopTime();
    return true;
}

void AppRoutes::releaseLevelClock() {
    // Checks neither the game mode nor who stopped the clock: any timer that exists is set going.
    // Call it only after holdLevelClock returned true.
    if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
        timer->GamePase(false);
    }
}

void AppRoutes::openLoginScene() {
    Director::getInstance()->replaceScene(LoginLayer::createScene());
}

void AppRoutes::openMainMenu() {
    Director::getInstance()->replaceScene(MainMenuScene::createScene());
}

Handle<Node> AppRoutes::settingsPage() {
    return SetLayer::create();
}

Handle<Node> AppRoutes::playerCard(int kind, std::int64_t accountId) {
    return PlayerInfo::create(kind, accountId);
}

Handle<Node> AppRoutes::friendsPage() {
    return FriendLayer::create();
}

Handle<Node> AppRoutes::mailPage() {
    return MailLayer::create();
}

Handle<Node> AppRoutes::rankingPage() {
    return RankingListLayer::create();
}

void AppPresenter::showTip(const std::string& text) {
    showUnaskedTip(text, kTipZ);
}

void AppPresenter::showWaitOverlay() {
    // Unlike the network error and the achievement, the overlay does not ask roomForUnasked; a
    // running scene is enough.
    showOnRunningScene(BlockLayer::createLoading(), BlockLayer::kOverlayZ);
}

void AppPresenter::showNetworkError(const std::string& text) {
    // Room is checked before the frame is built, and a message that finds none is dropped, not
    // kept for later.
    if (Scene* scene = Director::getInstance()->runningScene(); scene && roomForUnasked(*scene)) {
        showUnasked(*scene, GameCapacity::createNetworkErrorTipFrame(text), kTipZ);
    }
}

void AppPresenter::showNewAchievement(int achievementId, int zOrder) {
    if (Scene* scene = Director::getInstance()->runningScene(); scene && roomForUnasked(*scene)) {
        showUnasked(*scene, GameCapacity::createNewAchieve(achievementId), zOrder);
    }
}

Handle<Node> AppRoutes::growthRoadScene() {
    return GrowUpScene::create();
}

void AppRoutes::openLevelPage(int school) {
    Director::getInstance()->replaceScene(SelectLevelScene::createScene(school));
}

void AppRoutes::openLevelResult(const LevelResult& result) {
    // The handle is kept because Scene::containing returns the scene, while the calls after the
    // replacement fill in the screen itself.
    auto screen = PVEGameAccount::create();
    Director::getInstance()->replaceScene(Scene::containing(screen));
    screen->showStar(result.stars);
    screen->AddData(result.gameScore, result.roleBonus, result.finalScore);
    screen->Adddaoju(result.gold, result.stamina);
}

void AppRoutes::openAnswerScene() {
    Director::getInstance()->replaceScene(GameScene::createScene());
}

Handle<Node> AppRoutes::noStaminaFrame(const std::string& text) {
    return GameCapacity::createUnhaveTiliFrame(text, {0, 0});
}

Handle<Node> AppRoutes::portraitScreen(int kind, std::int64_t accountId, bool isNewStage) {
    return ShowreplacePlayerPic::create(kind, static_cast<int>(accountId), isNewStage);
}

} // namespace mirvo
