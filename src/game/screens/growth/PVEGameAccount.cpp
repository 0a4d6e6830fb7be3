/*
 * Shows how a growth-road level ended and moves the player on. Creation builds the backdrop and
 * the player's card; AddData and then Adddaoju fill the score panel; showStar settles the outcome
 * in the data store, adds the buttons and starts the stars. The stars run as a chain, each step
 * started by the end of the movement before it. The buttons work on the level base and index in
 * the store, which this screen leaves on the level just played until the player goes on.
 */
#include "game/screens/growth/PVEGameAccount.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Easing.h"
#include "engine/Scene.h"
#include "game/board/ModeManage.h"
#include "game/kit/Builders.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/Sharing.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/growth/GrowUpScene.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/growth/ShowreplacePlayerPic.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg.png";
constexpr char kMask[] = "Background/bg_mask.png";
constexpr char kCard[] = "Game/dakuan.png";
constexpr char kPortraitFrame[] = "PublicUI/_kuang.png";
constexpr char kBanner[] = "Game/xiaoguan.png";
constexpr char kPanel[] = "Game/pvedatabg.png";
constexpr char kGoldPicture[] = "PublicUI/gold_1.png";
constexpr char kStaminaPicture[] = "PublicUI/mostili.png";
constexpr char kVipGold[] = "Game/vip_addgold.png";
constexpr char kGlow[] = "Game/xingxingfagxiao.png";
constexpr char kLitStar[] = "Game/daxignxing.png";
constexpr char kGreyStar[] = "Game/daxignxinghui.png";
constexpr char kBack[] = "PublicUI/go_back.png";

constexpr char kNotificationOpenPvp[] = "OpenPVP";
constexpr char kNoStaminaText[] = "体力不足！是否前往商城购买？";
constexpr Color3B kTitleBlue{70, 239, 255};
constexpr Color3B kScoreGold{224, 171, 38};
constexpr int kStarZ = 3;
constexpr int kButtonZ = 4;
constexpr int kPortraitPopupZ = 15;
constexpr int kDropGiftZ = 100;
constexpr int kNoStaminaZ = 1000;
constexpr int kGuideZ = 100;
constexpr float kStarStartScale = 8;
// A flight of 0.1 s and two of 0.2 s land the third star about 0.5 s after the start. A gift
// follows at about 0.8 s, and the pass is counted at 1 s.
constexpr float kFirstStarSeconds = 0.1f;
constexpr float kStarSeconds = 0.2f;
constexpr float kAchievementDelay = 1.0f;
constexpr float kDropGiftDelay = 0.3f;
/// The stage after the last school; the server raises the stage to it by itself.
constexpr int kFinalStage = 11;

/// Runs `what` once after `seconds` on a node of its own, which then goes.
void later(Node& parent, float seconds, std::function<void()> what) {
    auto timer = Node::create();
    parent.addChild(timer);
    timer->runAction(sequence(delayTime(seconds), callFunc(std::move(what)), removeSelf()));
}

} // namespace

PVEGameAccount::PVEGameAccount() {
    observe(kNotificationOpenPvp, [this](const Value&) { haveOpenPVP(); });
}

Handle<PVEGameAccount> PVEGameAccount::create() {
    auto screen = std::make_shared<PVEGameAccount>();
    return screen->init() ? screen : nullptr;
}

bool PVEGameAccount::init() {
    const Vec2 centre = VisibleRect::center();
    addSprite(*this, kBackground, centre, {.scale = kBackdropScale});
    addSprite(*this, kMask, centre, {.scale = kBackdropScale});
    m_starCount = 1;
    AddName();
    return true;
}

void PVEGameAccount::AddName() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    auto card = addSprite(*this, kCard, {centre.x, 0.51f * top}, {.slot = {.z = 1}});
    const Vec2 framed{centre.x, 0.63f * top};
    addSprite(*this, kPortraitFrame, framed, {.slot = {.z = 1}});
    addSprite(*this, TongguoFacPicGetString(false), framed, {.slot = {.z = 2}});
    const UserData& user = store().getUserInfo();
    const Size size = card->contentSize();
    addLabel(*card, user._OwnInformation._nickname, 50, {0.5f * size.width, 0.65f * size.height},
             {.colour = ThouthIsVipGetPlayerNamecoler()});
    addLabel(*card, getAchieveStr(static_cast<int>(user._PlayerZoneInfo._title)), 46,
             {0.5f * size.width, 0.35f * size.height}, {.colour = kTitleBlue});
}

void PVEGameAccount::Addlable(bool passed) {
    auto banner =
        addSprite(*this, kBanner, {VisibleRect::center().x, 0.75f * VisibleRect::top().y}, {.slot = {.z = 1}});
    const Size size = banner->contentSize();
    addLabel(*banner, passed ? "恭喜过关" : "很遗憾", 75, {size.width / 2, size.height / 2},
             {.face = FontFace::Display});
}

// Makes the panel that Adddaoju writes on, so it has to run first. The three figures are printed
// as given and not added up here: 1200, 300 and 1500 read as 1200 + 300 = 1500.
void PVEGameAccount::AddData(int gameScore, int roleBonus, int finalScore) {
    m_scorePanel =
        addSprite(*this, kPanel, {VisibleRect::center().x, 0.6f * VisibleRect::center().y}, {.slot = {.z = 3}});
    const Size size = m_scorePanel->contentSize();
    struct Column {
        float x;
        const char* title;
    };
    for (const Column& column : {Column{0.2f, "游戏得分"}, Column{0.5f, "角色加成"}, Column{0.8f, "最终得分"}}) {
        addLabel(*m_scorePanel, column.title, 45, {column.x * size.width, 0.8f * size.height});
    }
    const LabelStyle sum{.colour = kScoreGold, .face = FontFace::Display};
    const float y = 0.65f * size.height;
    addLabel(*m_scorePanel, std::to_string(gameScore), 46, {0.2f * size.width, y}, sum);
    addLabel(*m_scorePanel, "+", 46, {0.35f * size.width, y}, sum);
    addLabel(*m_scorePanel, std::to_string(roleBonus), 46, {0.5f * size.width, y}, sum);
    addLabel(*m_scorePanel, "=", 46, {0.65f * size.width, y}, sum);
    addLabel(*m_scorePanel, std::to_string(finalScore), 46, {0.8f * size.width, y}, sum);
}

// Only displays the amounts; nothing is credited here. Without a panel from AddData it shows
// nothing.
void PVEGameAccount::Adddaoju(int gold, int stamina) {
    if (!m_scorePanel) {
        return;
    }
    Sprite& panel = *m_scorePanel;
    const Size size = panel.contentSize();
    addSprite(panel, kGoldPicture, {0.3f * size.width, 0.4f * size.height}, {.slot = {.z = 3}});
    addSprite(panel, kStaminaPicture, {0.3f * size.width, 0.2f * size.height}, {.slot = {.z = 3}});
    if (VIPIsKaiTong()) {
        addSprite(panel, kVipGold, {0.75f * size.width, 0.4f * size.height}, {.slot = {.z = 3}});
    }
    const LabelStyle amount{.colour = kTitleBlue, .face = FontFace::Display, .anchor = {0, 1}, .slot = {.z = 3}};
    addLabel(panel, "+" + std::to_string(gold), 56, {0.5f * size.width, 0.45f * size.height}, amount);
    addLabel(panel, "+" + std::to_string(stamina), 56, {0.5f * size.width, 0.25f * size.height}, amount);
}

// Zero stars is a loss and any other number a pass. The store is brought up to date and the
// buttons exist before the first star flies, so the player can leave while the stars are still
// running.
void PVEGameAccount::showStar(int stars) {
    MusicManager::getInstance()->playMusic(Music::Outside);
    DataManagement& data = store();
    data.setBackgroundMusic(true, false);
    // The flag is read before it is cleared, so only a result reached during the tutorial tells
    // the server. A loss ends the tutorial just as a win does.
    if (data.getIsPVENewbieGuide()) {
        NetWorkManager::getInstance()->sendNewbieGuideData(msg::GT_PVE);
    }
    data.SetIsPVENewbieGuide(false);
    if (stars == 0) {
        Addlable(false);
        AddButton(false);
    } else {
        m_passPending = true;
        later(*this, kAchievementDelay, [this] { reportPass(); });
        data.LookForTask(TASK_PVE_LEVEL, 1);
        Addlable(true);
        AddButton(true);
        advanceStage();
    }

    m_starCount = stars;
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    const auto star = [this](const char* picture, Vec2 at) {
        return addSprite(*this, picture, at, {.slot = {.z = kStarZ}});
    };
    m_glow1 = star(kGlow, {0.5f * centre.x, 0.8f * top});
    m_star1 = star(kLitStar, {0.5f * centre.x, 0.8f * top});
    m_star2 = star(kLitStar, {centre.x, 0.85f * top});
    m_glow2 = star(kGlow, {1.5f * centre.x, 0.8f * top});
    m_star3 = star(kGreyStar, {1.5f * centre.x, 0.8f * top});
    m_glow3 = star(kGlow, {1.5f * centre.x, 0.8f * top});
    m_star4 = star(kLitStar, {1.1f * centre.x, 0.85f * top});
    m_glow3->setVisible(false);
    for (Sprite* hidden : {m_star1.get(), m_star2.get(), m_star3.get(), m_star4.get()}) {
        hidden->setOpacity(0);
    }
    m_star1->setScale(kStarStartScale);
    // Stars not earned fly in too, in grey: 2 stars give two lit and one grey, and a loss gives
    // three grey.
    m_star1->setTexture(stars >= 1 ? kLitStar : kGreyStar);
    m_star2->setTexture(stars >= 2 ? kLitStar : kGreyStar);
    m_star3->setTexture(stars >= 3 ? kLitStar : kGreyStar);
    flyIn(*m_star1, kFirstStarSeconds, &PVEGameAccount::xingtexiaoend_1);
}

// Called by the delay and by onExit. The flag is cleared before the pass is counted, so whichever
// comes first reports it and the other does nothing.
void PVEGameAccount::reportPass() {
    if (m_passPending) {
        m_passPending = false;
        store().changeAchieveData(ACHIEVE_PVE_PASS, 1, 0);
    }
}

void PVEGameAccount::onExit() {
    // A player who moves on within the delay still has the pass counted.
    reportPass();
    Layer::onExit();
}

// Raises the player's stage when the last level of the school they stand at is passed. With 20
// levels in school 3, level 20 moves a card at 3 to 4, while level 19 does nothing. Passing level
// 20 again changes nothing either, because the card is then at 4 and no longer matches the school.
void PVEGameAccount::advanceStage() {
    DataManagement& data = store();
    PlayerZoneInfo& card = data._userData._PlayerZoneInfo;
    const int school = data._pveLevelBase / kSchoolBase;
    if (data._pveLevelIndex < data.GetTimuSize() || card._iconId != school) {
        return;
    }
    if (card._iconId < kSchools) {
        // The popup shows the stage just left beside the one just reached, so it is made before the raise.
        auto popup = ShowreplacePlayerPic::create(0, static_cast<int>(card._accid), true);
        addChild(popup, kPortraitPopupZ);
        ++card._iconId;
        msg::UpdateIconIDReq raise;
        raise.set_icon_id(static_cast<std::uint32_t>(card._iconId));
        sendRequest(ConnectionKind::Platform, MessageId::UpdateIconIDReq, raise);
    } else {
        // No popup and no request here. As 11 matches no school, the check above turns away later
        // passes while the card holds it.
        card._iconId = kFinalStage;
    }
}

// Shrinks and fades in the star together, then calls the next step once both are done. The caller
// sets the large starting scale; the opacity is already 0 from showStar.
void PVEGameAccount::flyIn(Sprite& star, float seconds, void (PVEGameAccount::*then)()) {
    star.runAction(
        sequence(spawn(easeSineIn(scaleTo(seconds, 1)), fadeIn(seconds)), callFunc([this, then] { (this->*then)(); })));
}

void PVEGameAccount::xingtexiaoend_1() {
    MusicManager::getInstance()->playEffect(Sound::PveStar);
    m_star2->setScale(kStarStartScale);
    flyIn(*m_star2, kStarSeconds, &PVEGameAccount::xingtexiaoend_2);
}

void PVEGameAccount::xingtexiaoend_2() {
    MusicManager::getInstance()->playEffect(Sound::PveStar);
    m_star3->setScale(kStarStartScale);
    flyIn(*m_star3, kStarSeconds, &PVEGameAccount::xingtexiaoend_3);
}

// The chain comes here for any number of stars, as grey ones fly too; only a count of 4 goes on to
// the fourth. The gift has its own timer, so with 4 stars it appears 0.3 s from here, while the
// fourth star, with 0.2 s of flight and 0.2 s of slide, is still moving.
void PVEGameAccount::xingtexiaoend_3() {
    MusicManager::getInstance()->playEffect(Sound::PveStar);
    if (m_starCount == 4) {
        m_star4->setScale(kStarStartScale);
        flyIn(*m_star4, kStarSeconds, &PVEGameAccount::xingtexiaoend_4);
    }
    if (store()._chestResult == 1) {
        later(*this, kDropGiftDelay, [this] {
            auto gift = GameCapacity::createDropGift();
            gift->setPosition(0, 0);
            addChild(gift, kDropGiftZ);
        });
    }
}

// Makes room for the fourth star: it goes 65 to the right and the second 120 to the left, so the
// gap between them widens by 185. Both start at the same height and both rise 60, so they stay
// level.
void PVEGameAccount::xingtexiaoend_4() {
    MusicManager::getInstance()->playEffect(Sound::PveStar);
    const auto slide = [](Vec2 by, float turn) {
        return easeSineOut(spawn(moveBy(kStarSeconds, by), rotateBy(kStarSeconds, turn)));
    };
    // Only this slide carries a callback, because the glow needs the place where this star comes
    // to rest.
    m_star4->runAction(sequence(slide({65, 60}, 90), callFunc([this] { xingtexiaoend_5(); })));
    m_star2->runAction(slide({-120, 60}, -90));
    m_glow3->runAction(easeSineOut(rotateBy(kStarSeconds, 90)));
}

// The position is read after the slide has ended; taken earlier, it would put the glow where the
// star set out.
void PVEGameAccount::xingtexiaoend_5() {
    m_glow3->setPosition(m_star4->position());
    m_glow3->setVisible(true);
}

// Plays the sound of the outcome as well. The callbacks capture the outcome by value, so sharing
// and the choice between going on and replaying stay fixed to this result.
void PVEGameAccount::AddButton(bool passed) {
    MusicManager::getInstance()->playEffect(passed ? Sound::PveWin : Sound::PveFail);
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    const ButtonStyle caption{.fontSize = 60, .pressedFontSize = 54, .slot = {.tag = kButtonTag}};
    auto backMenu = addMenu(*this, {.z = kButtonZ});
    addButton(*backMenu, kBack, "", {0.2f * centre.x, 0.95f * top}, [this](MenuItem& item) { back(item); },
              {.slot = {.tag = kButtonTag}});
    auto shareMenu = addMenu(*this, {.z = kButtonZ});
    addButton(
        *shareMenu, kActionButton, "分享本局", {0.53f * centre.x, 0.085f * top},
        [this, passed](MenuItem&) { share(passed); }, caption);
    auto playMenu = addMenu(*this, {.z = kButtonZ});
    addButton(
        *playMenu, kActionButton, passed ? "继续闯关" : "重新闯关", {1.47f * centre.x, 0.085f * top},
        [this, passed](MenuItem&) { passed ? goOn() : replay(); }, caption);
}

void PVEGameAccount::back(MenuItem&) {
    const int school = store()._pveLevelBase / kSchoolBase;
    Director::getInstance()->replaceScene(SelectLevelScene::createScene(school));
}

// A loss is shared as SHARED_HARD_LEVEL even on the last level. After a pass the index decides:
// with 20 levels, 20 gives SHARED_GRADUATE and 19 gives SHARED_PASS_LEVELS.
void PVEGameAccount::share(bool passed) {
    const DataManagement& data = store();
    const Shared_ kind = !passed                                     ? SHARED_HARD_LEVEL
                         : data._pveLevelIndex >= data.GetTimuSize() ? SHARED_GRADUATE
                                                                     : SHARED_PASS_LEVELS;
    C_share::getInstace()->C_shareCallToJave(kind, 0, "");
}

// Needs at least 1 but takes none. A refusal adds a new popup, so ask once for each tap.
bool PVEGameAccount::hasStamina() {
    if (store().getUserInfo()._OwnInformation._brain >= 1) {
        return true;
    }
    auto popup = GameCapacity::createUnhaveTiliFrame(kNoStaminaText, {0, 0});
    popup->setPosition(0, 0);
    addChild(popup, kNoStaminaZ);
    return false;
}

void PVEGameAccount::replay() {
    if (hasStamina()) {
        startLevel();
    }
}

// Stamina comes first, so a refusal leaves the index alone and the next tap starts from the same
// level. On level 4 of 20 the index becomes 5 and that level starts; on level 20 it becomes 21,
// past the end, and the school counts as finished.
void PVEGameAccount::goOn() {
    if (!hasStamina()) {
        return;
    }
    DataManagement& data = store();
    ++data._pveLevelIndex;
    if (data._pveLevelIndex <= data.GetTimuSize()) {
        startLevel();
        return;
    }
    // The school is finished: the next one's pages open, and after the last school the map.
    data.SetGameMode(GAME_PVE);
    data._pveLevelIndex = 1;
    const int next = data._pveLevelBase / kSchoolBase + 1;
    if (next > kSchools) {
        Director::getInstance()->replaceScene(GrowUpScene::createScene());
        return;
    }
    data._pveLevelBase = next * kSchoolBase;
    data.setTotalTimuSize(next);
    Director::getInstance()->replaceScene(SelectLevelScene::createScene(next));
}

void PVEGameAccount::startLevel() {
    if (parent()) {
        // This takes the screen itself off its parent, so from here on the function uses the
        // board, the store and the routes, and no member of the screen.
        parent()->removeAllChildren();
    }
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->GameEnd();
        board->destoryModeManage();
    }
    DataManagement& data = store();
    data.setNowLevel(data._pveLevelIndex);
    // Level 4 of school 3 is looked up as 30000 + 4 = 30004; one never passed gives 0.
    data.setLevelStar(starsOf(data._pveLevelBase + data._pveLevelIndex));
    data.SetGameMode(GAME_PVE);
    routes().openAnswerScene();
}

// The guide goes on the running scene, not on this screen, and with no scene running nothing is
// shown. A hole of no size leaves no spot lit.
void PVEGameAccount::haveOpenPVP() {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return;
    }
    const Vec2 centre = VisibleRect::center();
    auto guide = NewbieGuide::create({1.2f * centre.x, 1.3f * centre.y});
    scene->addChild(guide, kGuideZ);
    guide->MengBan(true, centre, {0, 0});
    guide->AddjuqingByID(ST_PVP_UNLOCKED);
}

} // namespace mirvo
