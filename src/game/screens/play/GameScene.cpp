/*
 * Builds the answer scene, connects it to the board and the notifications, and carries a question
 * from the opening animation to the running clock. Construction fills the scene from the data
 * store; entering the stage subscribes the handlers, and leaving it drops them and tears the board
 * down. ReadyGoOver leads through AddTimer to the question's banner, whose notification runs
 * PVPModeNextTopic, then PlayFlixGridEffect, which hands over to the clock of the mode. The store
 * singleton is the shared state: it holds the mode, the question list, the connection flags and
 * the scene that currently counts as the game's.
 */
#include "game/screens/play/GameScene.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/PlayNames.h"
#include "game/screens/play/ReadyGoLayer.h"
#include "game/screens/play/StateBox.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

// Children of this scene share one order of depth: the guide lies over the banners, these over the
// network box, and that over the opening animation.
constexpr int kStateBoxZ = 100;
constexpr int kReadyGoZ = 11;
constexpr int kGuideZ = 300;
constexpr int kNetworkTipZ = 20;

constexpr char kAddTimer[] = "AddTimer";
constexpr float kFirstQuestionDelay = 0.1f;
/// After a question's banner, the board turns over once the question has been read.
constexpr float kFlipDelay = 2.0f;
constexpr char kPVEShowTimer[] = "PVEShowTimer";
constexpr char kPVPShowTimer[] = "PVPModeShowTimer";
// Counted from the start of the flip, not its end: the clock of a duel question starts 2.0 + 0.5 =
// 2.5 s after the notification that ended its banner.
constexpr float kClockDelay = 0.5f;

/// What the scene observes while it is on the stage. A mode's flow adds the rows of its own notifications.
struct Observation {
    const char* name;
    void (GameScene::*handler)();
};
// onEnter subscribes one observer for each row and drops the notification's value, so a handler
// has to read what it needs from the store or the board.
constexpr Observation kObservations[] = {
    {kNotificationPVEModeAddScore, &GameScene::PVEModeAddScore},
    {kNotificationShowTimu, &GameScene::ShowTimu},
    {kNotificationPVPModeNextTopic, &GameScene::PVPModeNextTopic},
    {kNotificationPVPModeAddScore, &GameScene::PVPModeAddScore},
    {kNotificationPVPModeResetNextTopic, &GameScene::PVPModeResetNextTopic},
    {kNotificationPVPModeJudge, &GameScene::PVPModeJudge},
    {kNotificationDaoshiSkillBelko, &GameScene::DaoshiSkill_belko},
    {kNotificationDaoshiSkillDelvo, &GameScene::DaoshiSkill_delvo},
    {kNotificationDaoshiSkillSelka, &GameScene::DaoshiSkill_selka},
    {kNotificationDaoshiSkillKalep, &GameScene::DaoshiSkill_kalep},
    {kNotificationFDModeIswin, &GameScene::FDModeIswin},
};

EnumGameTpye mode() {
    return DataManagement::getInstance()->GetGameMode();
}

} // namespace

GameScene::GameScene() = default;

// Repeats part of onExit because init already connects the host, so a scene that was created but
// never entered must still disconnect. The address is compared because a newer scene may have
// taken the connection over, and that one must stay.
GameScene::~GameScene() {
    if (DataManagement* store = DataManagement::existingInstance()) {
        store->ClearGameScene(this);
    }
    if (Seam<BoardHost>::isConnected() && &Seam<BoardHost>::get() == this) {
        Seam<BoardHost>::connect(nullptr);
    }
}

Handle<Scene> GameScene::createScene() {
    auto scene = Scene::create();
    if (auto game = create()) {
        // When create returns null, the caller still gets a scene, only without a game in it.
        scene->addChild(game);
    }
    return scene;
}

Handle<GameScene> GameScene::create() {
    auto game = std::make_shared<GameScene>();
    return game->init() ? game : nullptr;
}

bool GameScene::init() {
    m_topicNum = 1;
    DataManagement& store = *DataManagement::getInstance();
    // Nothing of an earlier game may count in this one: its answer flags, its score, its item answers and its
    // chest.
    store.IsPlayer_1AnswerOver = false;
    store._isAnswerRight = false;
    store.IsOpponentReceive = false;
    store._userData._OwnInformation._score = 0;
    store.SetIsUsedItem(false);
    store._chestResult = 0;
    store._chestType = 0;
    store._chestNum = 0;
    store._chestItemId = 0;
    // The board asks the scene for the clock and the mentor buttons from its first cell on.
    Seam<BoardHost>::connect(this);

    CreateGameUi();
    AddTimoLable("");
    addAnswerLabel("");
    LoadMap(0);
    AddStateBox();
    // Registered during construction, so a scene being replaced can already find its successor
    // here in its own onExit and leave the board to it.
    store.SetGameScene(this);
    store.SetSceneType(SCENE_GAME);

    if (store.getIsNewbieGuide() || store.getIsPVENewbieGuide()) {
        const Vec2 centre = VisibleRect::center();
        auto guide = NewbieGuide::create({0.13f * centre.x, 0.25f * centre.y});
        addChild(guide, kGuideZ);
        // The list of children owns the guide; this weak handle lets later steps notice that it
        // has gone.
        m_newbieGuide = guide;
    }
    AddReadyGolayer();

    // On a one-answer grid the whole answer is selected from the start, so its candidates can be
    // dealt now. A crossword has to wait until a word is chosen.
    if (mode() == GAME_PVP || isSingleQuestionLevel()) {
        RandWordPosition();
    }

    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const Touch& touch) { return onBoardTouchBegan(touch); };
    listener->onMoved = [this](const Touch& touch) { onBoardTouchMoved(touch); };
    listener->onEnded = [this](const Touch& touch) { onBoardTouchEnded(touch); };
    addTouchListener(listener);
    return true;
}

bool GameScene::isSingleQuestionLevel() {
    const DataManagement& store = *DataManagement::getInstance();
    // An empty list gives false too, so ask only once the level's questions are in the store.
    return store.GetGameMode() == GAME_PVE && store.questionlist_vec.size() == 1;
}

void GameScene::CreateGameUi() {
    m_gameUI = GameUI::create();
    addChild(m_gameUI);
}

void GameScene::AddStateBox() {
    m_stateBox = StateBox::create();
    addChild(m_stateBox, kStateBoxZ);
}

void GameScene::AddReadyGolayer() {
    m_readyGoLayer = ReadyGoLayer::create();
    addChild(m_readyGoLayer, kReadyGoZ);
}

void GameScene::onEnter() {
    Layer::onEnter();
    // Needed again after init, because onExit disconnects the host and a scene may enter more than
    // once.
    Seam<BoardHost>::connect(this);
    NotificationCentre& centre = *NotificationCentre::getInstance();
    for (const Observation& row : kObservations) {
        m_observers.push_back(
            centre.observe(row.name, [this, handler = row.handler](const Value&) { (this->*handler)(); }));
    }
}

void GameScene::onExit() {
    Layer::onExit();
    // Observers and host go before the board is destroyed, so that nothing its teardown triggers
    // comes back into this scene.
    m_observers.clear();
    if (Seam<BoardHost>::isConnected() && &Seam<BoardHost>::get() == this) {
        Seam<BoardHost>::connect(nullptr);
    }
    DataManagement& store = *DataManagement::getInstance();
    // A newer answer scene already owns the board and the question list.
    if (store.GetGameScene() != nullptr && store.GetGameScene() != this) {
        return;
    }
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->destoryModeManage();
    }
    store.ClearQuestlist();
    store.SetSceneType(SCENE_MAINMENU);
}

void GameScene::update(float) {
    PlayerNetWorkJudge();
    OppeneruseItem();
    switch (mode()) {
    case GAME_PVP:
        PVPNetWorkJudge();
        break;
    case GAME_PVE:
        PVENetWorkjudge();
        break;
    default:
        // The competition has no judge of its own.
        break;
    }
}

void GameScene::ReadyGoOver() {
    scheduleOnce(
        kAddTimer, [this](float seconds) { AddTimer(seconds); }, kFirstQuestionDelay);
}

// Shows the banner of question 1; no clock starts here in spite of the name. On the growth road
// and in the competition the board is also closed to touches until later in the opening.
void GameScene::AddTimer(float) {
    switch (mode()) {
    case GAME_PVP:
        m_stateBox->AddWaveNumLabel(1, false);
        break;
    case GAME_PVE:
        // A crossword has no selected word yet, so its question label is blanked; a single
        // question keeps its label as it is.
        if (!isSingleQuestionLevel()) {
            m_timuLabel->setText("");
        }
        m_canTouch = false;
        m_stateBox->AddWaveNumLabel(1, false);
        break;
    case GAME_FD:
        m_canTouch = false;
        m_stateBox->AddWaveNumLabel(1, false);
        break;
    default:
        break;
    }
}

// ---- The opening of a question ----

void GameScene::PVPModeNextTopic() {
    runAction(sequence(delayTime(kFlipDelay), callFunc([this] { PlayFlixGridEffect(); })));
}

void GameScene::PlayFlixGridEffect() {
    MusicManager::getInstance()->playEffect(Sound::TurnCube);
    // Without a board only the turning is skipped; the clock below is started all the same.
    if (ModeManage* board = ModeManage::existingInstance()) {
        for (const Handle<BlockSp>& cell : board->GetAllBlockVec()) {
            cell->playFlipEffect();
        }
        for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
            button->playFlipEffect();
        }
    }
    switch (mode()) {
    case GAME_PVP:
        scheduleOnce(
            kPVPShowTimer, [this](float seconds) { PVPModeShowTimer(seconds); }, kClockDelay);
        break;
    case GAME_PVE:
        scheduleOnce(
            kPVEShowTimer, [this](float seconds) { PVEShowTimer(seconds); }, kClockDelay);
        break;
    case GAME_FD:
        // Unlike the other two modes, the competition starts its clock in the same call, without
        // the half second.
        FDShowTimer();
        break;
    default:
        // No other mode has a clock.
        break;
    }
}

void GameScene::PlayerNetWorkJudge() {
    DataManagement& store = *DataManagement::getInstance();
    // This check and the next share m_isNetTipShown, so while it is set neither fires again. If
    // both flags drop in one frame, the opponent's check comes first: m_netLost becomes 1 and no
    // box opens from the second.
    if (!store._isOpponentOnline && !m_isNetTipShown) {
        m_isNetTipShown = true;
        m_netLost = 1;
    }
    if (!store._isNetworkOn && !m_isNetTipShown) {
        m_isNetTipShown = true;
        showNetworkLost();
    }
    // A live duel whose battle connection went down hears neither the opponent nor its result, so nothing would
    // ever end it: it ends as when the device lost its network, also after the opponent went offline.
    const bool liveDuel =
        mode() == GAME_PVP && !store.GetIsMatchMatine() && !store._isMailChallenge && !store.getIsNewbieGuide();
    // True again in each frame while the connection is down; the guard in showNetworkLost keeps it
    // to one box. A result of 1 or more means the duel is already decided, and the box stays away.
    if (liveDuel && store._isBattleLost && store.GameOverResult < 1) {
        showNetworkLost();
    }
}

void GameScene::showNetworkLost() {
    if (m_isNetworkLostShown) {
        return;
    }
    m_isNetworkLostShown = true;
    Director::getInstance()->pause();
    if (auto tip = GameCapacity::createTip("PublicUI/bg.png", "您的网络出了问题，请重连！", "")) {
        tip->setPosition(0.5f, 0);
        addChild(tip, kNetworkTipZ);
    }
    // Outside the condition, so the clock stops even if the box could not be created.
    StopTime();
}

// ---- What the board asks ----

void GameScene::StopTime() {
    // Acts on the timer registered in the store and does nothing when there is none.
    if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
        timer->StopTime();
    }
}

void GameScene::CanNotBeUsedDaoshi() {
    // The scene becomes the board's host in init before CreateGameUi runs, so a call can arrive
    // while m_gameUI is still empty.
    if (m_gameUI) {
        m_gameUI->CanNotBeUsedDaoshi();
    }
}

} // namespace mirvo
