/*
 * Builds the result screen of a finished duel and, while doing so, books the outcome in the shared
 * store. initGameOver draws the score, both players and the panels, and AddGameResult picks the
 * win, loss, draw or their-turn branch from GameOverResult. The order matters: AddData makes the
 * score panel that gainWisdom later writes on, and VsInfo reads the guided-duel flag before
 * showLoss clears it. Wisdom and streak resets take effect at once, while achievement counts and
 * the chest wait one second on timer nodes.
 */
#include "game/screens/duel/OverTest.h"

#include "engine/Actions.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "game/board/ModeManage.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/NetWorkManager.h"
#include "tables/DuelRules.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

/// The widest a player's name or title may be under their portrait on the result's panel.
constexpr float kNameWidth = 220;

// Must equal the kind that GotoNewbieGuide stores in _matchKind.
constexpr int kMatchPlayer = 2;
constexpr char kTutorialRobotPortrait[] = "PublicUI/manicon/beirejiadehaiziwoman.png";

constexpr Color3B kScoreColour{85, 216, 25};
constexpr Color3B kWisdomColour{224, 171, 38};
constexpr int kGuideZ = 100;
// The guide and the chest have to cover the rest of the result, whose outcome animation lies at 9
// and whose names and portraits lie at 7.
constexpr int kChestZ = 100;
constexpr int kOutcomeZ = 9;
constexpr float kGuideDelay = 2.0f;
constexpr float kEventDelay = 1.0f;

/// The outcome's animations of the effect table.
constexpr int kTheirTurnAnimation = 12;
constexpr int kLossAnimation = 17;
constexpr int kWinAnimation = 18;
constexpr int kDrawAnimation = 19;

/// The rows of three figures of the score panel, at a height of the panel.
void addSumRow(Node& panel, const char* const (&captions)[3], int base, int extra, float captionY, float numberY,
               Color3B colour) {
    const Size size = panel.contentSize();
    constexpr float kColumns[] = {0.2f, 0.5f, 0.8f};
    for (int column = 0; column < 3; ++column) {
        addLabel(panel, captions[column], 45, {kColumns[column] * size.width, captionY * size.height});
    }
    const LabelStyle figures{.colour = colour};
    // The figures stand under their captions at 0.2, 0.5 and 0.8 of the width, with the signs
    // halfway between. A base of 80 and an extra of 20 read 80 + 20 = 100.
    addLabel(panel, fmt::format("{}", base), 40, {0.2f * size.width, numberY * size.height}, figures);
    addLabel(panel, "+", 40, {0.35f * size.width, numberY * size.height}, figures);
    addLabel(panel, fmt::format("{}", extra), 40, {0.5f * size.width, numberY * size.height}, figures);
    addLabel(panel, "=", 40, {0.65f * size.width, numberY * size.height}, figures);
    addLabel(panel, fmt::format("{}", base + extra), 40, {0.8f * size.width, numberY * size.height}, figures);
}

} // namespace

OverTest::~OverTest() {
    // The game's question-engine state ends with its result. The duel state is reset before the next duel's
    // first request instead, never here: this runs after the next screen has been set up.
    if (ModeManage* board = ModeManage::existingInstance()) {
        // Runs only if a board exists, so leaving a result without one does nothing here.
        board->destoryModeManage();
    }
}

Handle<OverTest> OverTest::create() {
    auto screen = std::make_shared<OverTest>();
    return screen->init() ? screen : nullptr;
}

Handle<Scene> OverTest::createScene() {
    return Scene::containing(create());
}

// Creating the screen is what books the duel, so it should be created once for each result: a
// second one would add the wisdom and the counts again.
bool OverTest::init() {
    addBlocker(*this, {.z = -1});
    initGameOver();
    MusicManager::getInstance()->playMusic(Music::Outside);
    store().setBackgroundMusic(true, false);
    return true;
}

void OverTest::initGameOver() {
    routes().closeConnection(ConnectionKind::Battle);
    const Vec2 centre = VisibleRect::center();
    auto background = addSprite(*this, "Background/most_bg.png", centre, {.scale = kBackdropScale, .slot = {.z = 1}});
    background->setName("bg");
    addSprite(*this, "Background/bg_mask.png", centre, {.scale = kBackdropScale, .slot = {.z = 1}});
    JisuanEwaiAddFenshu();
    CreatePVPResult();

    const UserData& user = store().getUserInfo();
    const int score = user._OwnInformation._score;
    // A rate of zero or less counts as 1, which avoids a division by zero and shows no bonus. The
    // base is cut to a whole number and the extra is the remainder, so the row always adds up: a
    // score of 100 at rate 1.5 gives 66 + 34 = 100.
    const float rate = user._scoreRate > 0 ? user._scoreRate : 1.0f;
    const int base = static_cast<int>(static_cast<float>(score) / rate);
    AddData(base, score - base, score);

    VsInfo();
    AddGameResult();
    AddVSSp();
    buildRanking();
}

void OverTest::AddData(int base, int extra, int total) {
    (void)total; // the sum of the two
    // An empty sprite that only holds the labels. Its size and place repeat the second panel of
    // AddVSSp, which is drawn one level below at z 2; change both together or the figures leave
    // their background.
    m_scorePanel = Sprite::create();
    m_scorePanel->setContentSize({0.9213f * VisibleRect::right().x, 0.21875f * VisibleRect::top().y});
    m_scorePanel->setPosition(VisibleRect::center().x, 0.4419f * VisibleRect::top().y);
    addChild(m_scorePanel, 3);
    static const char* const captions[] = {"游戏得分", "角色加成", "最终得分"};
    addSumRow(*m_scorePanel, captions, base, extra, 0.8f, 0.65f, kScoreColour);
}

void OverTest::Adddaoju(int base, int extra) {
    static const char* const captions[] = {"比赛智慧值", "角色加成", "最终智慧值"};
    // Fills the lower half of the score panel, under the score row at 0.8 and 0.65. It needs
    // AddData to have run, and it is left out when the result is NEXT, because no wisdom is gained
    // then.
    addSumRow(*m_scorePanel, captions, base, extra, 0.4f, 0.25f, kWisdomColour);
}

void OverTest::VsInfo() {
    const DataManagement& data = store();
    const UserData& user = data.getUserInfo();
    const Vec2 vs{VisibleRect::center().x, 0.6672f * VisibleRect::top().y};
    addSprite(*this, "Game/vs.png", vs, {.slot = {.z = 7}});
    // The crown is drawn only for a win and only on the player's own side, the left; at z 8 it
    // lies over the portrait at 7 and the frame at 6.
    if (data.GameOverResult == msg::WINNER) {
        addSprite(*this, "Game/crown.png", {vs.x - 430, vs.y + 180}, {.slot = {.z = 8}});
    }
    const Vec2 own{vs.x - 370, vs.y + 80};
    const Vec2 rival{vs.x + 370, vs.y + 80};
    addSprite(*this, "PublicUI/p_headframe.png", own, {.slot = {.z = 6}});
    addSprite(*this, "PublicUI/p_headframe.png", rival, {.slot = {.z = 6}});
    addSprite(*this, TongguoFacPicGetString(false), own, {.scale = 0.7513f, .slot = {.z = 7}});
    // The flag is still set at this point in a guided duel; showLoss clears it later in the same
    // initGameOver call.
    addSprite(*this, data.getIsNewbieGuide() ? std::string(kTutorialRobotPortrait) : TongguoFacPicGetString_Wang(),
              rival, {.scale = 0.7513f, .slot = {.z = 7}});

    const PlayerZoneInfo& card = user._PlayerZoneInfo;
    const OpponentInformation& opponent = user._OpponentInformation;
    // A long name or title shrinks to stay inside the panel rather than run over its edge.
    addLabel(*this, card._nickname, 50, {vs.x - 370, vs.y - 40},
             {.colour = ThouthIsVipGetPlayerNamecoler(), .fitWidth = kNameWidth, .slot = {.z = 7}});
    addLabel(*this, opponent._nickname, 50, {vs.x + 370, vs.y - 40},
             {.fitWidth = kNameWidth, .align = TextAlign::Right, .slot = {.z = 7}});
    addLabel(*this, getAchieveStr(card._title), 40, {vs.x - 370, vs.y - 100},
             {.fitWidth = kNameWidth, .slot = {.z = 7}});
    addLabel(*this, getAchieveStr(opponent._title), 40, {vs.x + 370, vs.y - 100},
             {.fitWidth = kNameWidth, .align = TextAlign::Right, .slot = {.z = 7}});
}

void OverTest::AddVSSp() {
    const float width = 0.9213f * VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    const float x = VisibleRect::center().x;
    // Added after the portraits and labels, yet drawn behind them, because z 2 decides and not the
    // order of the calls.
    addPanel(*this, {width, 0.2109f * top}, {x, 0.6672f * top}, "Game/resultbg9scale.png", {.z = 2});
    addPanel(*this, {width, 0.21875f * top}, {x, 0.4419f * top}, "Game/resultbg9scale.png", {.z = 2});
}

void OverTest::afterOneSecond(std::function<void()> step) {
    // Each call gets a timer node of its own, so steps queued together do not wait for one
    // another. The node removes itself last, after the step has run.
    auto timer = Node::create();
    addChild(timer);
    timer->runAction(sequence(delayTime(kEventDelay), callFunc(std::move(step)), removeSelf()));
}

void OverTest::playOutcome(int animation, float y, float scale) {
    // Without an animation from the effect table no sprite is added, and the rest of the result
    // still appears.
    if (auto frames = EffectManager::getInstance()->getAnimate(animation)) {
        auto outcome = Sprite::create();
        outcome->setPosition(VisibleRect::center().x, y * VisibleRect::top().y);
        outcome->setScale(scale);
        addChild(outcome, kOutcomeZ);
        outcome->runAction(repeatForever(frames));
    }
}

void OverTest::AddGameResult() {
    DataManagement& data = store();
    // Kept in a local because showLoss clears the flag in the store while this method is still
    // running.
    const bool guided = data.getIsNewbieGuide();
    if (guided) {
        const Vec2 centre = VisibleRect::center();
        auto guide = NewbieGuide::create({0.13f * centre.x, 0.25f * centre.y});
        addChild(guide, kGuideZ);
        guide->MengBan(false, {0, 0}, {0, 0});
        // Only a weak reference: the child list owns the guide, and addNewBieGuide has to lock it
        // first.
        m_newbieGuide = guide;
        scheduleOnce(
            "addNewBieGuide", [this](float seconds) { addNewBieGuide(seconds); }, kGuideDelay);
    }
    // Counts every result, a draw or a pending turn included.
    afterOneSecond([] { store().changeAchieveData(ACHIEVE_PVP_GAME, 1, 0); });
    data.LookForTask(TASK_PVP_GAME, 1);
    JisuanEwaiAddFenshu();
    if (data._matchKind == kMatchPlayer) {
        afterOneSecond([] { store().changeAchieveData(ACHIEVE_CHALLENGE_FRIEND, 1, 0); });
    }

    // The guided first duel always ends as a loss.
    if (data.GameOverResult == msg::WINNER) {
        showWin();
    } else if (data.GameOverResult == msg::LOSER || guided) {
        // In a guided duel a draw or NEXT comes here too, so that the guide's progress is sent and
        // its flag cleared.
        showLoss(guided);
    } else if (data.GameOverResult == msg::BISECT) {
        MusicManager::getInstance()->playEffect(Sound::PvpDraw);
        gainWisdom(msg::BISECT);
        playOutcome(kDrawAnimation, 0.8508f, 2.0f);
    } else if (data.GameOverResult == msg::NEXT) {
        // The duel is not decided yet, so no wisdom is booked and neither streak changes.
        MusicManager::getInstance()->playEffect(Sound::PvpHisTurn);
        playOutcome(kTheirTurnAnimation, 0.8508f, 2.2f);
    }

    if (data._chestResult == 1) {
        afterOneSecond([this] {
            // The gift layer may be null; then nothing is added.
            if (auto chest = GameCapacity::createDropGift()) {
                chest->setPosition(0, 0);
                addChild(chest, kChestZ);
            }
        });
    }
    countTopicAchievement(data._topicType);
}

void OverTest::showWin() {
    DataManagement& data = store();
    afterOneSecond([] { store().changeAchieveData(ACHIEVE_WIN_STREAK, 1, 0); });
    // The losing streak drops to zero at once, while the winning streak grows a second later.
    // showLoss does the reverse, and a draw leaves both as they are.
    data._userData._achieveNum[static_cast<std::size_t>(achieveSlot(ACHIEVE_LOSE_STREAK))] = 0;
    afterOneSecond([] { store().changeAchieveData(ACHIEVE_PVP_WIN, 1, 0); });
    MusicManager::getInstance()->playEffect(Sound::PvpWin);
    gainWisdom(msg::WINNER);
    playOutcome(kWinAnimation, 0.83f, 2.0093f);
    // Centred on the outcome animation, at the same 0.83 of the height, and one level below it, so
    // the rays turn behind the picture once every five seconds.
    auto rays = addSprite(*this, "Game/effect18_9.png", {VisibleRect::center().x, 0.83f * VisibleRect::top().y},
                          {.slot = {.z = 8}});
    rays->runAction(repeatForever(rotateBy(5.0f, 360)));
    data.LookForTask(TASK_PVP_WIN_STREAK, 1);
    data.LookForTask(TASK_PVP_WIN, 1);
}

void OverTest::showLoss(bool guided) {
    DataManagement& data = store();
    if (guided) {
        // Sent and cleared together, so a later duel is no longer treated as guided.
        NetWorkManager::getInstance()->sendNewbieGuideData(msg::GT_PVP);
        data.SetIsNewbieGuide(false);
    }
    afterOneSecond([] { store().changeAchieveData(ACHIEVE_LOSE_STREAK, 1, 0); });
    data._userData._achieveNum[static_cast<std::size_t>(achieveSlot(ACHIEVE_WIN_STREAK))] = 0;
    MusicManager::getInstance()->playEffect(Sound::PvpFail);
    gainWisdom(msg::LOSER);
    playOutcome(kLossAnimation, 0.83f, 2.0f);
    data.LookForTask(TASK_PVP_WIN_STREAK, 0);
}

void OverTest::gainWisdom(msg::GameResultState outcome) {
    DataManagement& data = store();
    UserData& user = data._userData;
    const int wisdom = static_cast<int>(duelWisdom(outcome));
    const int extra = user._extraItemNum;
    // The topic gets only the duel's own wisdom, the player also the extra. With 10 and 3 the
    // topic grows by 10, the player by 13, and the panel shows 10 + 3 = 13.
    data.m_mapTopicNum[data._topicType] += wisdom;
    user._PlayerZoneInfo._wisdom += wisdom;
    user._PlayerZoneInfo._wisdom += extra;
    Adddaoju(wisdom, extra);
}

void OverTest::countTopicAchievement(int topic) {
    struct TopicAchievement {
        int topic;
        AchieveType type;
        int subKind;
    };
    constexpr TopicAchievement kTopicAchievements[] = {
        {14, ACHIEVE_FILM_GEOGRAPHY, 1},
        {23, ACHIEVE_FILM_GEOGRAPHY, 2},
        {24, ACHIEVE_POETRY_HISTORY, 2},
        {28, ACHIEVE_POETRY_HISTORY, 1},
    };
    for (const TopicAchievement& row : kTopicAchievements) {
        // Topics outside the table, such as the 20 that GotoNewbieGuide sets, queue nothing.
        if (row.topic == topic) {
            // The whole wisdom as it is when the step runs, this duel's gain included.
            afterOneSecond([row] {
                // The row is captured by value, because the loop and its table are gone when the
                // step runs.
                store().changeAchieveData(row.type, store().getUserInfo()._PlayerZoneInfo._wisdom, row.subKind);
            });
        }
    }
}

void OverTest::addNewBieGuide(float) {
    const auto guide = m_newbieGuide.lock();
    // The guide may have been removed during the two seconds' delay; then there is nothing left to
    // show.
    if (!guide) {
        return;
    }
    const Vec2 back{0.2f * VisibleRect::center().x, 0.95f * VisibleRect::top().y};
    // Takes away the mask that AddGameResult put up, before the one with the hole replaces it.
    guide->RemoveMengbang();
    guide->AddjuqingByID(ST_FIRST_MATCH_RESULT);
    // A dark mask with one hole, over the back button, and the finger on it once the story has been told.
    guide->MengBan(true, {back.x - 80, back.y - 70}, {150, 150});
    // Placed at the same point as the hole, so both follow if the back button's position changes
    // here.
    guide->CreateShouAni(back);
    guide->SetShouzhiVisible(false);
}

} // namespace mirvo
