/*
 * Times the banners and, through them, the moment a question is put. AddWaveNumLabel() blocks the
 * mentor skills and schedules ShowWave() in a duel or ShowStartGame() otherwise; both lead to
 * RemoveWaveLabel(), which has the scene add the question and then starts play. SetAnswerIsRight()
 * is a separate path that keeps the combo count and shows its effects. The node tree owns the
 * banner sprites, while the box keeps weak handles to them, so a banner may be gone whenever a
 * handle is locked.
 */
#include "game/screens/play/StateBox.h"

#include "engine/Actions.h"
#include "engine/DigitLabel.h"
#include "engine/NotificationCentre.h"
#include "game/board/ModeManage.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/PlayNames.h"

#include <string>

namespace mirvo {
namespace {

constexpr char kQuestionPlate[] = "CrosswordMode/timonum.png";
constexpr char kLastQuestionPlate[] = "CrosswordMode/lastone.png";
constexpr char kScoreWord[] = "CrosswordMode/fenshu.png";
constexpr char kTimesSign[] = "CrosswordMode/cheng.png";
constexpr char kStartPlate[] = "CrosswordMode/start.png";
constexpr char kComboPlate[] = "CrosswordMode/liandui.png";
constexpr char kBannerDigits[] = "Numbers/cm_huihe.png";
constexpr int kDigitWidth = 224;
constexpr int kDigitHeight = 260;

constexpr int kFlashAnimation = 26;
constexpr int kAllRightAnimation = 27;
constexpr float kFlashScale = 2.16f;

constexpr char kShowWave[] = "ShowWave";
constexpr char kShowStartGame[] = "ShowStartGame";
constexpr char kShowNewbie[] = "ShowNewbie";
constexpr char kHandOver[] = "HandOver";
/// A duel question's banner waits for the reveal of the last answer to be read; the first comes at once.
constexpr float kWaveDelay = 1.6f;
constexpr float kStartDelay = 0.2f;
/// The start banner lasts as long as its flash: six frames of 0.1 s.
constexpr float kStartBannerHold = 0.6f;
/// The guided duel's story comes as long after the first banner as a banner lasts.
constexpr float kNewbieDelay = 1.6f;
constexpr float kComboHold = 1.0f;
// Used for fading in and out alike, so a question banner lasts 0.2 + 1.0 + 0.2 = 1.4 s.
constexpr float kFade = 0.2f;
constexpr float kBannerHold = 1.0f;

/// The point every banner is shown at.
Vec2 bannerPoint() {
    return VisibleRect::center() + Vec2{0, 120};
}

Handle<DigitLabel> bannerDigits(const std::string& text) {
    auto digits = DigitLabel::create(text, kBannerDigits, kDigitWidth, kDigitHeight, '0');
    // Centred, so that callers can place the number by its middle whatever its count of digits.
    digits->setAnchorPoint({0.5f, 0.5f});
    return digits;
}

/// Colour and opacity stay with each node, so a plate's fade is run on its lettering too.
void runOnPlateAndChildren(Node& plate, const std::function<ActionHandle()>& make) {
    // The factory is called once per node, because a running action belongs to a single target.
    // Only direct children are reached, which is enough for plates whose lettering is one level
    // deep.
    plate.runAction(make());
    for (const Handle<Node>& child : plate.children()) {
        child->runAction(make());
    }
}

void setOpacityWithChildren(Node& plate, std::uint8_t opacity) {
    plate.setOpacity(opacity);
    for (const Handle<Node>& child : plate.children()) {
        child->setOpacity(opacity);
    }
}

/// Turns the four mentor buttons off and marks the skills used, until the next question's clock starts.
void blockMentors() {
    // existingInstance() is used so that blocking the skills does not itself create a board.
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->SetIsUseDaoshi_1(true);
        board->SetIsUseDaoshi_2(true);
        board->SetIsUseDaoshi_3(true);
        board->SetIsUseDaoshi_4(true);
    }
    if (GameScene* scene = DataManagement::getInstance()->GetGameScene()) {
        if (GameUI* hud = scene->GetUiLayer()) {
            hud->CanBeUseDaoshi1(false);
            hud->CanBeUseDaoshi4(false);
            hud->CanBeUseDaoshi2(false);
            hud->CanBeUseDaoshi3(false);
        }
    }
}

} // namespace

Handle<StateBox> StateBox::create() {
    auto box = std::make_shared<StateBox>();
    return box->init() ? box : nullptr;
}

bool StateBox::init() {
    m_comboCount = 0;
    m_waveNum = 1;
    // shared_from_this() needs an object already owned by a shared pointer, which is why this
    // stands in init(), called after make_shared, and not in a constructor.
    ModeManage::getinstance()->SetStateBoxNode(std::static_pointer_cast<Node>(shared_from_this()));
    return true;
}

void StateBox::AddWaveNumLabel(int number, bool) {
    if (DataManagement::getInstance()->GetGameMode() == GAME_PVP) {
        m_waveNum = number;
        stopAllActions();
        // For question 2 the banner starts after 1.6 s and lasts 1.4 s, so the question is put 3 s
        // after this call; for question 1 it takes only the 1.4 s.
        scheduleOnce(
            kShowWave, [this](float seconds) { ShowWave(seconds); }, m_waveNum == 1 ? 0 : kWaveDelay);
    } else {
        scheduleOnce(
            kShowStartGame, [this](float seconds) { ShowStartGame(seconds); }, kStartDelay);
    }
    // Called at once and not with the banner, so the skills are also off during the delay before
    // it.
    blockMentors();
}

void StateBox::ShowWave(float) {
    MusicManager::getInstance()->playEffect(Sound::QuestionNumber);
    // Posted before the plate is made, so the new board is built as the banner comes up. It also
    // goes out for a number past the last question, which then gets no banner and no hand-over.
    NotificationCentre::getInstance()->post(kNotificationPVPModeResetNextTopic);
    if (m_waveNum > kLastQuestion) {
        return;
    }
    Handle<Sprite> plate;
    if (m_waveNum < kLastQuestion) {
        plate = Sprite::create(kQuestionPlate);
        const Size size = plate->contentSize();
        auto digits = bannerDigits(std::to_string(m_waveNum));
        digits->setPosition(size.width / 2, size.height / 2);
        plate->addChild(digits);
    } else {
        plate = Sprite::create(kLastQuestionPlate);
        const Size size = plate->contentSize();
        auto word = Sprite::create(kScoreWord);
        // Negative heights put the row below the plate. On a plate of 400 by 100 the word is at x
        // 100, the sign at 220 and the digit at 320, all at y -50.
        word->setPosition(size.width / 4, -size.height / 2);
        plate->addChild(word);
        auto times = Sprite::create(kTimesSign);
        times->setPosition(0.55f * size.width, -size.height / 2);
        plate->addChild(times);
        auto two = bannerDigits("2");
        two->setPosition(0.8f * size.width, -size.height / 2);
        plate->addChild(two);
    }
    plate->setPosition(bannerPoint());
    // Scale and opacity start at zero before the plate joins the tree, so it cannot appear at full
    // size ahead of its first action step.
    plate->setScale(0);
    setOpacityWithChildren(*plate, 0);
    addChild(plate);
    m_bannerSprite = plate;

    runOnPlateAndChildren(*plate, [] { return sequence(fadeIn(kFade), delayTime(kBannerHold), fadeOut(kFade)); });
    // Runs beside the fade and lasts equally long. Children follow the plate's scale by
    // themselves, so only the plate needs this sequence, and the callback at its end fires once.
    plate->runAction(sequence(scaleTo(kFade, 1.1f), delayTime(kBannerHold), scaleTo(kFade, 1.05f),
                              callFunc([this] { RemoveWaveLabel(); })));
    addFlash();
}

void StateBox::ShowStartGame(float) {
    MusicManager::getInstance()->playEffect(Sound::GameStart);
    auto plate = Sprite::create(kStartPlate);
    plate->setPosition(bannerPoint());
    addChild(plate);
    m_bannerSprite = plate;

    auto flash = Sprite::create(kStartPlate);
    flash->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
    flash->setScale(kFlashScale);
    // As a child of the plate, this flash disappears together with the banner.
    plate->addChild(flash);
    if (auto animation = EffectManager::getInstance()->getAnimate(kFlashAnimation)) {
        flash->runAction(animation);
    }
    // The game starts when the flash would end, whether or not its frames could be loaded.
    scheduleOnce(
        kHandOver, [this](float) { RemoveWaveLabel(); }, kStartBannerHold);
}

// Common end of question and start banners. The scene adds the question first, and only then does
// the duel's notification or the direct call start the clock. In the first guided question neither
// happens here; the tutorial's story is scheduled in their place.
void StateBox::RemoveWaveLabel() {
    DataManagement& store = *DataManagement::getInstance();
    GameScene* scene = store.GetGameScene();
    if (store.GetGameMode() == GAME_PVP) {
        if (scene) {
            scene->AddTimo();
        }
        if (store.getIsNewbieGuide() && m_waveNum == 1) {
            scheduleOnce(
                kShowNewbie, [this](float seconds) { ShowNewbie(seconds); }, kNewbieDelay);
        } else {
            NotificationCentre::getInstance()->post(kNotificationPVPModeNextTopic);
        }
    } else if (scene) {
        scene->AddTimo();
        scene->PVPModeNextTopic();
    }
    // In a duel this runs inside the banner's own sequence, so the locked handle keeps the sprite
    // alive until its removal is complete.
    if (Handle<Sprite> banner = m_bannerSprite.lock()) {
        banner->removeFromParent();
    }
    m_bannerSprite.reset();
}

void StateBox::ShowNewbie(float) {
    if (NewbieGuide* guide = DataManagement::getInstance()->getNewBieguidNode()) {
        guide->AddjuqingByID(ST_FIRST_MATCH_NEXT);
        guide->MengBan(true, {0, 0}, {0, 0});
    }
}

// The answers right, right, wrong, right give counts of 1, 2, 0 and 1, and only the second of them
// shows a combo.
void StateBox::SetAnswerIsRight(bool right) {
    if (!right) {
        m_comboCount = 0;
        return;
    }
    ++m_comboCount;
    if (m_comboCount > 1) {
        AddLianJILabel(m_comboCount);
    }
}

void StateBox::AddLianJILabel(int count) {
    // Seven in a row means the whole duel was right, and the effect replaces the combo plate. The
    // test is for equality, so a count of 8 in another mode would show the ordinary plate again.
    if (count == kLastQuestion) {
        MusicManager::getInstance()->playEffect(Sound::AllRight);
        ShowAllRight();
        return;
    }
    MusicManager::getInstance()->playEffect(Sound::DoubleRight);
    // Combos share one point, so one still on show is taken away before the next covers it. The
    // lock is empty if it has already removed itself.
    if (Handle<Sprite> shown = m_comboSprite.lock()) {
        shown->removeFromParent();
    }
    auto plate = Sprite::create(kComboPlate);
    plate->setPosition(bannerPoint());
    const Size size = plate->contentSize();
    auto digits = bannerDigits(std::to_string(count));
    // Sits right of the middle: on a plate 600 wide, 400 - 50 = 350.
    digits->setPosition(2 * size.width / 3 - 50, size.height / 2);
    plate->addChild(digits);
    addChild(plate);
    m_comboSprite = plate;
    runOnPlateAndChildren(*plate, [] { return sequence(delayTime(kComboHold), fadeOut(kFade)); });
    // The removal waits out hold and fade, 1.2 s, in a sequence of its own. Inside the factory
    // above it would be run by every child too.
    plate->runAction(sequence(delayTime(kComboHold + kFade), removeSelf()));
    addFlash();
}

void StateBox::ShowAllRight() {
    auto effect = Sprite::create();
    effect->setPosition(bannerPoint());
    addChild(effect);
    m_allRightSprite = effect;
    if (auto animation = EffectManager::getInstance()->getAnimate(kAllRightAnimation)) {
        effect->runAction(sequence(animation, removeSelf()));
    }
}

// The flash is a sibling of the banner and not its child, so the plate's growth from zero and its
// fade leave it alone. Overwriting the weak handle does not cut short an earlier flash, which
// still plays out and removes itself.
void StateBox::addFlash() {
    auto flash = Sprite::create();
    flash->setPosition(bannerPoint());
    flash->setScale(kFlashScale);
    addChild(flash);
    m_effectSprite = flash;
    if (auto animation = EffectManager::getInstance()->getAnimate(kFlashAnimation)) {
        flash->runAction(sequence(animation, removeSelf()));
    }
}

} // namespace mirvo
