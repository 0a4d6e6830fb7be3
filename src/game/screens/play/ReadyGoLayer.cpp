/*
 * Plays the opening as a chain of callbacks, each started by the end of the action before it.
 * ReadyGo() builds the doors and the word and runs the waiting sequence on the word, RemoveReady()
 * slides the doors apart, and RemoveGo() clears them and passes control to the tutorial or to the
 * game scene.
 */
#include "game/screens/play/ReadyGoLayer.h"

#include "engine/Actions.h"
#include "engine/Easing.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"

namespace mirvo {
namespace {

constexpr char kDoor[] = "CrosswordMode/men.png";
constexpr char kReady[] = "CrosswordMode/ready.png";
constexpr int kReadyAnimation = 29;
constexpr float kDoorGlobalZ = 111;
// One above the doors, so the word is drawn over them.
constexpr float kReadyGlobalZ = 112;
/// After the animation the doors stay shut a moment longer.
constexpr float kClosedWait = 1.1f;

} // namespace

Handle<ReadyGoLayer> ReadyGoLayer::create() {
    auto layer = std::make_shared<ReadyGoLayer>();
    return layer->init() ? layer : nullptr;
}

bool ReadyGoLayer::init() {
    ReadyGo();
    return true;
}

void ReadyGoLayer::ReadyGo() {
    const Vec2 centre = VisibleRect::center();
    const float y = 0.89f * centre.y;
    m_readySprite = Sprite::create(kReady);
    m_readySprite->setGlobalZ(kReadyGlobalZ);
    m_readySprite->setPosition(centre.x, y);
    addChild(m_readySprite, 1);

    m_leftDoor = Sprite::create(kDoor);
    m_leftDoor->setGlobalZ(kDoorGlobalZ);
    // With a centre x of 500 the doors stand at 250 and 750, the middles of the two halves.
    m_leftDoor->setPosition(0.5f * centre.x, y);
    addChild(m_leftDoor);
    m_rightDoor = Sprite::create(kDoor);
    m_rightDoor->setGlobalZ(kDoorGlobalZ);
    m_rightDoor->setPosition(1.5f * centre.x, y);
    addChild(m_rightDoor);

    std::vector<ActionHandle> steps;
    // The animation is optional: without it the sequence still runs, and the doors part after the
    // closed wait of 1.1 s alone.
    if (auto animation = EffectManager::getInstance()->getAnimate(kReadyAnimation)) {
        steps.push_back(animation);
    }
    steps.push_back(callFunc([] { MusicManager::getInstance()->playEffect(Sound::OpenDoor); }));
    steps.push_back(delayTime(kClosedWait));
    steps.push_back(callFunc([this] { RemoveReady(); }));
    m_readySprite->runAction(sequence(std::move(steps)));

    MusicManager::getInstance()->playMusic(Music::Game);
    DataManagement::getInstance()->setBackgroundMusic(false, true);
}

void ReadyGoLayer::RemoveReady() {
    // This runs from the word's own sequence; the member handle keeps the sprite alive after it
    // leaves the tree.
    m_readySprite->removeFromParent();
    const float half = VisibleRect::center().x;
    // Each door travels half the width, from 250 to -250 and from 750 to 1250 when the centre is
    // 500. Both take equally long, so only the left one carries the callback and RemoveGo() runs
    // once.
    m_leftDoor->runAction(sequence(easeSineIn(moveBy(kDoorSeconds, {-half, 0})), callFunc([this] { RemoveGo(); })));
    m_rightDoor->runAction(easeSineIn(moveBy(kDoorSeconds, {half, 0})));
}

void ReadyGoLayer::RemoveGo() {
    m_rightDoor->removeFromParent();
    m_leftDoor->removeFromParent();
    DataManagement& store = *DataManagement::getInstance();
    if (store.getIsNewbieGuide() && store.GetGameMode() == GAME_PVP) {
        if (NewbieGuide* guide = store.getNewBieguidNode()) {
            guide->MengBan(true, {0, 0}, {0, 0});
            guide->Addjuqing();
        }
        // The tutorial's introduction begins the game later, so ReadyGoOver() must not run here as
        // well.
        return;
    }
    if (GameScene* scene = store.GetGameScene()) {
        scene->ReadyGoOver();
    }
}

} // namespace mirvo
