/*
 * Runs the wait between starting a duel and answering its questions, driven by two timed polls of
 * the data store. init() builds the screen and starts both polls; one animates the status line,
 * the other starts the game, reports a refusal or asks for a robot. A start passes through
 * startGame(), ReadyGo(), RemoveReady() and RemoveGo(), where timed actions lead from one step to
 * the next. Cancelling sends a request and turns on update(), which leaves the screen when the
 * reply's flag is up. The store's `_matchKind` selects most branches, so it must be set before the
 * scene is created.
 */
#include "game/screens/duel/MatchPlayerScene.h"

#include "engine/Actions.h"
#include "engine/Easing.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/duel/FightMessageLayer.h"

namespace mirvo {
namespace {

constexpr int kMatchAtRandom = 1;
constexpr int kMatchPlayer = 2;
constexpr int kMatchRobot = 4;
constexpr int kMatchFromInbox = 5;

constexpr char kCheckIsLoading[] = "CheckIsLoading";
constexpr char kCheckIsMatchPlayer[] = "CheckIsMatchPlayer";
constexpr float kPollSeconds = 0.4f;
// A thousand polls 0.4 s apart make about 400 seconds, after which neither poll runs any more.
constexpr int kPollTimes = 1000;

constexpr char kCardFrame[] = "PublicUI/_kuang.png";
constexpr char kTutorialRobotPortrait[] = "PublicUI/manicon/beirejiadehaiziwoman.png";
constexpr int kTutorialRobot = 1999;
constexpr Color3B kTitleColour{70, 239, 255};

constexpr float kReadySeconds = 1.0f;
constexpr float kUnansweredReadySeconds = 3.0f;
constexpr float kGoSeconds = 0.6f;

// Read from the store at each call and not kept by the screen, so a change made while the screen
// is open counts from the next branch on.
int matchKind() {
    return store()._matchKind;
}

/// One player's card: the frame with the portrait in it, and the name, title and place below.
void addCard(Node& screen, Vec2 at, const std::string& portrait, const std::string& nickname, float nicknameSize,
             int title, const std::string& city) {
    auto frame = addSprite(screen, kCardFrame, at);
    const Size size = frame->contentSize();
    // The portrait is a child of the frame and is placed in the frame's own coordinates, while the
    // labels belong to the screen and are measured from `at`.
    addSprite(*frame, portrait, {size.width / 2, size.height / 2});
    addLabel(screen, nickname, nicknameSize, {at.x, at.y - 160});
    addLabel(screen, getAchieveStr(title), 30, {at.x, at.y - 210}, {.colour = kTitleColour});
    addLabel(screen, city, 30, {at.x, at.y - 260});
}

} // namespace

// Both singletons are fetched through existingInstance() and tested for null, so that a screen
// destroyed after them leaves them alone. The matching sound would otherwise outlast the screen on
// the paths that do not stop it themselves.
MatchPlayerScene::~MatchPlayerScene() {
    if (DataManagement* data = DataManagement::existingInstance()) {
        data->_isInGame = false;
        data->SetIsRefusePK(false);
    }
    if (MusicManager* sound = MusicManager::existingInstance()) {
        sound->stopEffect();
    }
}

Handle<Scene> MatchPlayerScene::createScene() {
    return Scene::containing(create());
}

Handle<MatchPlayerScene> MatchPlayerScene::create() {
    auto layer = std::make_shared<MatchPlayerScene>();
    return layer->init() ? layer : nullptr;
}

bool MatchPlayerScene::init() {
    _secondAccum = 0;
    _secondCount = 0;
    const std::string waiting = matchKind() == kMatchAtRandom ? "正在搜寻对手" : "等待对手";
    // The four frames of the waiting animation: one, two and three dots, then none.
    _statusTexts = {waiting + ".", waiting + "..", waiting + "...", waiting};

    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    _background = addSprite(*this, "Background/most_bg2.png", centre, {.scale = kBackdropScale});
    const Size backdrop = _background->contentSize();
    addSprite(*_background, "Background/bg_mask.png", {backdrop.width / 2, backdrop.height / 2});
    _statusLabel = addLabel(*this, "", 55, {0.65f * centre.x, 0.55f * top}, {.anchor = {0, 0.5f}, .slot = {.z = 1}});
    // Called for the position alone: it centres the label by the width of the text without dots.
    // The label is then emptied and stays blank until the first poll 0.4 s later, which changes
    // the text but not the place.
    showStatus(waiting);
    _statusLabel->setText("");

    MusicManager& sound = *MusicManager::getInstance();
    sound.stopMusic();
    store().setBackgroundMusic(false, false);
    sound.playEffect(Sound::Matching);

    addSprite(*this, "Game/taizi.png", {centre.x, 0.4f * top});
    auto ring =
        addSprite(*this, "Game/quanquan.png", {centre.x, 0.455f * top}, {.scale = 0.5f, .slot = {.tag = kRingTag}});
    // Each pulse grows the ring to 1.5 and fades it out within a second. The two steps of zero
    // length then shrink it to 0.5 while it is invisible and bring it back, so the jump in size is
    // not seen.
    ring->runAction(repeatForever(
        sequence(spawn(easeSineOut(scaleTo(1.0f, 1.5f)), fadeOut(1.0f)), easeSineOut(scaleTo(0, 0.5f)), fadeIn(0))));

    _startNowMenu = addMenu(*this, {.z = 4});
    addButton(*_startNowMenu, kWideButton, "立即开始", {centre.x, 0.338f * top},
              [this](MenuItem&) { DirectStartGame(); }, {.fontSize = 55, .pressedFontSize = 49});
    // Nothing shows it: a challenger whose opponent does not answer plays alone after a while.
    _startNowMenu->setVisible(false);
    _backMenu = addMenu(*this, {.z = 4});
    addButton(*_backMenu, "PublicUI/go_back.png", "", {0.1f * VisibleRect::right().x, 0.95f * top},
              [this](MenuItem&) { goBack(); }, {.slot = {.tag = kBackTag}});

    schedule(
        kCheckIsLoading, [this](float seconds) { CheckIsLoading(seconds); }, kPollSeconds, kPollTimes, kPollSeconds);
    schedule(
        kCheckIsMatchPlayer, [this](float seconds) { CheckIsMatchPlayer(seconds); }, kPollSeconds, kPollTimes,
        kPollSeconds);
    InitOwnInformation();
    // A random match has no opponent yet; its card is added when a game starts.
    if (matchKind() != kMatchAtRandom) {
        InitOpponentInformation();
    }
    return true;
}

void MatchPlayerScene::InitOwnInformation() {
    const UserData& user = store().getUserInfo();
    const PlayerZoneInfo& card = user._PlayerZoneInfo;
    addCard(*this, {VisibleRect::center().x, 0.2f * VisibleRect::top().y},
            TongguoFacPicGetString(card._iconId, card._gender), user._OwnInformation._nickname, 40, card._title,
            user._OwnInformation._city);
}

// Later calls do nothing, so a second card is never laid over the first.
void MatchPlayerScene::InitOpponentInformation() {
    if (_opponentShown) {
        return;
    }
    _opponentShown = true;
    const OpponentInformation& opponent = store().getUserInfo()._OpponentInformation;
    const std::string portrait =
        opponent._accid == kTutorialRobot ? kTutorialRobotPortrait : TongguoFacPicGetString_Wang();
    addCard(*this, {VisibleRect::center().x, 0.85f * VisibleRect::top().y}, portrait, opponent._nickname, 30,
            opponent._title, opponent._city);
}

void MatchPlayerScene::showStatus(const std::string& text) {
    // The dots that follow the waiting text grow to its right, so the text itself keeps the middle.
    _statusLabel->setText(text);
    // The label is anchored at its left edge, so half its width is taken off the centre. A text
    // 200 wide on a centre of 320 runs from 220 to 420.
    _statusLabel->setPosition(VisibleRect::center().x - _statusLabel->contentSize().width / 2,
                              _statusLabel->position().y);
}

// Steps through the frames 0, 1, 2, 3 and back to 0, a full round in 1.6 s.
void MatchPlayerScene::CheckIsLoading(float) {
    _statusLabel->setText(_statusTexts.at(static_cast<std::size_t>(_statusIndex)));
    _statusIndex = (_statusIndex + 1) % static_cast<int>(_statusTexts.size());
}

// A start is looked for first, then a refusal, and only then the robot. While `_startMatchResult`
// is not 0 the first two are skipped, but the robot branches still run, so a random match without
// an answer reaches its fallback.
void MatchPlayerScene::CheckIsMatchPlayer(float seconds) {
    DataManagement& data = store();
    if (data._startMatchResult == 0) {
        if (data._enterGameResult == 0 || data.getIsNewbieGuide()) {
            // The poll that starts the game goes no further: a robot asked for now would take its place.
            startGame();
            return;
        }
        if (checkRefusal()) {
            return;
        }
    }
    if (matchKind() == kMatchRobot) {
        // The poll returns here every 0.4 s; the flag keeps it to a single request.
        if (!_robotAsked) {
            MatchMatine();
            _robotAsked = true;
        }
        return;
    }
    if (matchKind() == kMatchAtRandom) {
        _secondAccum += seconds;
        // With polls of 0.4 s the sum goes 0.4, 0.8, 1.2, so every third poll counts one second
        // and the tenth comes after about 12 real seconds. The comparison is for equality because
        // the count goes on rising, and the robot must be asked for only once.
        if (_secondAccum >= 1.0f) {
            // A long frame counts as one second: the part above it is dropped.
            if (++_secondCount == kRobotSecond) {
                MatchMatine();
            }
            _secondAccum = 0;
        }
    }
}

void MatchPlayerScene::startGame() {
    DataManagement& data = store();
    _backMenu->setVisible(false);
    _startNowMenu->setVisible(false);
    // The animation has to stop before a status is shown, or its next poll would write the waiting
    // text over it.
    unschedule(kCheckIsLoading);
    if (matchKind() == kMatchAtRandom) {
        showStatus(kFoundText);
        InitOpponentInformation();
    } else if (data._challengeUnanswered) {
        showStatus(kUnansweredText);
    } else {
        _statusLabel->setVisible(false);
    }
    // Uses up the answer: left at 0, it would start a game at the first poll of the next matching
    // screen.
    data._enterGameResult = -1;
    unschedule(kCheckIsMatchPlayer);
    data._isNetworkOn = true;
    ReadyGo();
    // ReadyGo() only sets the pause going, so this flag is still in place before the answer scene
    // opens.
    if (data._enterGameResp.enemy_result_data_size() > 0) {
        data._isGameSync = true;
    }
}

// The sender and the topic must both match the running challenge, so a refusal of another duel
// stays in the store untouched. A match is used up: the ids and the record are emptied, and the
// next poll finds no sender and returns false. The true result keeps the caller from going on to
// the robot branches.
bool MatchPlayerScene::checkRefusal() {
    DataManagement& data = store();
    const PKMailData& refusal = data.GetPKRefuseMail();
    // A refusal names its sender; the empty record left by the last one names nobody.
    if (matchKind() == kMatchAtRandom || refusal._senderId == 0 ||
        static_cast<int>(refusal._senderId) != data._challengeEnemyId ||
        static_cast<int>(refusal._pkInfo.type()) != data._topicType) {
        return false;
    }
    data._challengeEnemyId = 0;
    data._topicType = 0;
    data.SetPKRefuseMail({});
    showStatus(kRefusedText);
    _startNowMenu->setVisible(false);
    unschedule(kCheckIsLoading);
    return true;
}

void MatchPlayerScene::ReadyGo() {
    if (auto ring = childByTag(kRingTag)) {
        ring->setVisible(false);
    }
    const Vec2 centre = VisibleRect::center();
    addLabel(*this, kLoadingText, 55, centre, {.slot = {.z = 1}});
    // An empty sprite serves as the timer. The callback receives the node that ran the action,
    // which lets the next step remove it.
    auto pause = Sprite::create();
    pause->setPosition(centre);
    addChild(pause);
    // Long enough to read that the friend did not answer, when that is what the status says.
    const float ready = store()._challengeUnanswered ? kUnansweredReadySeconds : kReadySeconds;
    pause->runAction(sequence(delayTime(ready), callFuncWithNode([this](Node& node) { RemoveReady(node); })));
}

// The second part of the pause. Scaling an empty sprite shows nothing and only lets 0.6 s pass, so
// the answer scene opens 1.6 s after the start, or 3.6 s when the friend did not answer.
void MatchPlayerScene::RemoveReady(Node& node) {
    node.removeFromParent();
    auto pause = Sprite::create();
    pause->setPosition(VisibleRect::center());
    addChild(pause);
    pause->runAction(sequence(scaleBy(kGoSeconds, 0.5f), callFuncWithNode([this](Node& next) { RemoveGo(next); })));
}

void MatchPlayerScene::RemoveGo(Node& node) {
    node.removeFromParent();
    DataManagement& data = store();
    if (data.GetGameMode() != GAME_PVP) {
        return; // only a duel is played from here; the screen stays on its loading line
    }
    // Only a direct challenge of a player counts towards this task; random, robot and inbox duels
    // do not.
    if (matchKind() == kMatchPlayer) {
        data.LookForTask(TASK_PVP_ENTER, 1);
    }
    routes().openAnswerScene();
    MusicManager::getInstance()->stopEffect();
}

// A random match and an open challenge stay on the screen until the server confirms the cancel.
// The other ways out leave at once.
void MatchPlayerScene::goBack() {
    DataManagement& data = store();
    switch (matchKind()) {
    case kMatchAtRandom:
        CancelMatch();
        break;
    case kMatchPlayer:
        // The opponent has refused already, so there is no challenge left to withdraw.
        if (data.GetIsRefusePK()) {
            data.SetIsRefusePK(false);
            resetDuelState();
            routes().openMainMenu();
        } else {
            CancelChallenge();
        }
        break;
    case kMatchFromInbox:
        if (data.IsChallenge) {
            // A challenge sent again from the inbox is withdrawn on the way out; nothing waits for the reply.
            sendCancelChallenge();
        }
        // An accepted invitation came from wherever the player was; the inbox only when it was the inbox.
        resetDuelState();
        if (data.GetIsRefusePK()) {
            data.SetIsRefusePK(false);
            routes().openMainMenu();
        } else {
            openScene(FightMessageLayer::createScene());
        }
        break;
    case kMatchRobot:
        // A robot that the server refused never comes: the way out is the main menu.
        resetDuelState();
        routes().openMainMenu();
        break;
    default:
        break;
    }
}

// Only sends the request and starts the watch; update() leaves the screen when the confirmation is
// in.
void MatchPlayerScene::CancelMatch() {
    scheduleUpdate();
    SendCancelMatchMess();
}

void MatchPlayerScene::SendCancelMatchMess() {
    msg::CancelMatchReq request;
    request.set_type(static_cast<std::uint32_t>(store()._topicType));
    sendRequest(ConnectionKind::Platform, MessageId::CancelMatchReq, request);
}

void MatchPlayerScene::CancelChallenge() {
    scheduleUpdate();
    sendCancelChallenge();
}

// Does not start update() itself, so the caller decides whether the reply is waited for:
// CancelChallenge() does, the way out to the inbox does not. The opponent comes from the card's
// data and not from `_challengeEnemyId`, which checkRefusal() sets to 0.
void MatchPlayerScene::sendCancelChallenge() {
    const DataManagement& data = store();
    msg::CancelChallengeReq request;
    request.set_type(static_cast<std::uint32_t>(data._topicType));
    request.set_room_id(static_cast<std::uint32_t>(data.getRoom_id()));
    request.set_enemy_id(static_cast<std::uint32_t>(data.getUserInfo()._OpponentInformation._accid));
    sendRequest(ConnectionKind::Platform, MessageId::CancelChallengeReq, request);
}

// The reply only ends the watch in update() and marks the network as on. The game itself still
// starts from CheckIsMatchPlayer().
void MatchPlayerScene::DirectStartGame() {
    scheduleUpdate();
    msg::DirectStartGameReq request;
    request.set_room_id(static_cast<std::uint32_t>(store().getRoom_id()));
    sendRequest(ConnectionKind::Platform, MessageId::DirectStartGameReq, request);
}

void MatchPlayerScene::update(float) {
    DataManagement& data = store();
    if (data.getIsHandleChagenle()) {
        unscheduleUpdate();
        data._isNetworkOn = true;
    }
    if (data.getIsCancelChallenge()) {
        unscheduleUpdate();
        // Lowered before leaving, so that the next matching screen does not take this confirmation
        // for its own.
        data.SetIsCancelChallenge(false);
        leaveForTopics();
    } else if (data.getIsCancelMatch()) {
        unscheduleUpdate();
        data.SetIsCancelMatch(false);
        leaveForTopics();
    }
}

void MatchPlayerScene::leaveForTopics() {
    // The topic list opens in the kind that ran: a cancelled challenge may go on against the same opponent.
    resetDuelState(matchKind() == kMatchRobot ? KeepRobot::Yes : KeepRobot::No);
    openScene(ChoseTopicScene::createScene());
    MusicManager::getInstance()->stopEffect();
}

} // namespace mirvo
