// What the main menu's buttons open: a page over the menu for the social, reward and settings screens, a new
// scene for the game modes, the achievements, the shake gift and the challenges. Screens of other features come
// through the routes.

#include "engine/Director.h"
#include "engine/Log.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/screens/menu/MainMenuScene.h"
#include "game/screens/menu/newAnnouncementLayer.h"

namespace mirvo {
namespace {

/// `DataManagement::_matchKind` as the friends list and the topic choice start a duel from the menu.
constexpr int kMatchFromFriends = 0;
constexpr int kMatchAtRandom = 1;

} // namespace

void MainMenuScene::AnthoreMenuBack(MenuItem& sender) {
    MusicManager& sound = *MusicManager::getInstance();
    sound.stopEffect();
    sound.playEffect(Sound::Button);
    DataManagement& store = *DataManagement::getInstance();
    const int tag = sender.tag();
    store._menuTag = tag;

    Routes& to = routes();
    switch (tag) {
    case kAchievements:
        openScene(to.achievementsScene());
        break;
    case kTasks:
        openPanel(to.tasksPage());
        break;
    case kFriends:
        store._matchKind = kMatchFromFriends;
        openPanel(to.friendsPage());
        break;
    case kMail:
        openPanel(to.mailPage());
        break;
    case kRanking:
        openPanel(to.rankingPage());
        break;
    case kShake:
        openScene(to.shakeGiftScene());
        break;
    case kOwnZone:
    case kPortrait:
        openPanel(to.playerCard(0, store._userData._OwnInformation._accid));
        break;
    case kSettings:
        openPanel(to.settingsPage());
        break;
    case kExchange:
        openPanel(to.exchangePage());
        break;
    case kChallenges:
        openScene(to.challengeInboxScene());
        break;
    case kShop:
        openPanel(to.shopPage());
        break;
    case kActivities:
        openPanel(to.activitiesPage());
        break;
    case kGrowthRoad:
        openScene(to.growthRoadScene());
        sound.stopEffect();
        break;
    case kDuel:
        store._matchKind = kMatchAtRandom;
        openScene(to.topicChoiceScene());
        sound.stopEffect();
        break;
    case kCompetition:
        openScene(to.competitionScene());
        sound.stopEffect();
        break;
    case kAnnouncements:
        if (auto board = newAnnouncementLayer::create()) {
            addChild(board, kAnnouncementZ);
        }
        break;
    default:
        break;
    }
}

void MainMenuScene::openPanel(Handle<Node> page) {
    if (page) {
        addChild(std::move(page), kPanelZ);
        return;
    }
    log::warning("the screen of menu entry {} could not be built", DataManagement::getInstance()->_menuTag);
    DataManagement::getInstance()->_menuTag = kNoEntry;
}

void MainMenuScene::openScene(Handle<Node> screen, float fadeSeconds) {
    if (screen) {
        Director::getInstance()->replaceScene(Scene::containing(std::move(screen)), fadeSeconds);
        return;
    }
    openPanel(nullptr);
}

} // namespace mirvo
