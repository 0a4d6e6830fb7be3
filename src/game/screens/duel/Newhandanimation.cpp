/*
 * Runs the picture story as a chain of timed actions driven by one table row per panel. AddChaHuan
 * slides a panel in and queues what its row asks for: CallFuncLayerAddother for decorations and
 * sounds, then CallFuncLayer to move on. Both read the shared _panelIndex, not the panel that
 * called them, so the index must be set before a panel starts. At the end of a sheet the whole
 * story layer slides off, and CallLayerActon empties it and puts it back. From index 17 on, the
 * last three panels are started by number, and GotoNewbieGuide then fills the store for the duel.
 */
#include "game/screens/duel/Newhandanimation.h"

#include "engine/Actions.h"
#include "engine/Easing.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/duel/MatchPlayerScene.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <functional>

namespace mirvo {
namespace {

constexpr float kStartDelay = 0.1f;
// Everything laid over the panels needs a higher depth: the fires use 3, the decorations 4 to 7,
// the closing VS picture and its light 10.
constexpr int kPanelDepth = 2;
constexpr float kSheetPause = 1.5f;
constexpr float kSheetExit = 0.2f;
constexpr float kSecondWait = 0.9f;
/// The tags of the two pairs of fires, each lit on one panel and put out on the next.
constexpr int kFirstFires[] = {5, 6};
constexpr int kLastFires[] = {9, 10};

/// What follows a panel's slide.
enum class After {
    Extras,  ///< a wait, its extras, a wait of 0.9 s, the next panel
    Next,    ///< a wait, the next panel
    Nothing, ///< a wait, nothing more
    Finale,  ///< a wait, the finale
};

/// One panel of the story. Positions are multiples of the visible centre; `gendered` panels show the player.
struct Panel {
    bool gendered;
    bool large; ///< drawn at 12/11, the width of the screen; the others at 1
    Vec2 start;
    Vec2 end;
    // Seconds. The wait starts when the slide ends, so panel 1 gets its extras after 0.5 + 0.5 = 1
    // second and panel 2 starts 0.9 seconds later, at 1.9.
    float slide;
    float wait;
    After after;
};

// Panel n is row n - 1. A list with fewer rows than kPanels would still compile and leave zeroed
// rows at the end, so rows and kPanels have to change together.
constexpr std::array<Panel, Newhandanimation::kPanels> kStory = {{
    {true, true, {-1, 1.58f}, {1, 1.58f}, 0.5f, 0.5f, After::Extras},           // 1
    {false, true, {4, 1.2f}, {1, 1.2f}, 0.5f, 0.2f, After::Extras},             // 2
    {false, true, {-1, 0.67f}, {1, 0.67f}, 0.5f, 0.5f, After::Extras},          // 3
    {false, true, {4, 0.36f}, {1, 0.36f}, 0.5f, 0.5f, After::Extras},           // 4
    {true, true, {-1, 1.68f}, {1, 1.68f}, 0.5f, 0.5f, After::Next},             // 5
    {false, true, {4, 1.06f}, {1, 1.06f}, 0.5f, 0.5f, After::Extras},           // 6
    {false, true, {-1, 0.38f}, {1, 0.38f}, 0.5f, 0.5f, After::Extras},          // 7
    {true, true, {4, 1.6f}, {1, 1.6f}, 0.5f, 0.5f, After::Extras},              // 8
    {true, true, {-1, 1.31f}, {1, 1.31f}, 0.5f, 0.5f, After::Extras},           // 9
    {false, true, {4, 0.91f}, {1, 0.91f}, 0.5f, 0.5f, After::Extras},           // 10
    {false, true, {-1, 0.36f}, {1, 0.36f}, 0.5f, 0.5f, After::Extras},          // 11
    {true, true, {4, 1.74f}, {1, 1.73f}, 0.5f, 0.5f, After::Extras},            // 12
    {false, true, {-1, 1.315f}, {1, 1.315f}, 0.5f, 0.5f, After::Next},          // 13
    {true, true, {4, 0.94f}, {1, 0.94f}, 0.5f, 0.5f, After::Extras},            // 14
    {true, false, {-1, 0.36f}, {0.55f, 0.37f}, 0.5f, 0.5f, After::Extras},      // 15
    {false, false, {4, 0.36f}, {1.35f, 0.36f}, 0.5f, 0.5f, After::Extras},      // 16
    {false, true, {1, 2.223f}, {1, 1.71f}, 0.4f, 0.5f, After::Nothing},         // 17, in the finale
    {true, false, {-1, 0.72f}, {0.631f, 0.72f}, 0.7f, 0.5f, After::Nothing},    // 18
    {false, false, {4, 0.7213f}, {1.307f, 0.7213f}, 0.7f, 0.5f, After::Finale}, // 19
}};

/// The offset by which a sheet leaves after its last panel, by that panel.
Vec2 sheetExit(int lastPanel) {
    switch (lastPanel) {
    case 4:
        return {4, 0}; // out to the right
    case 7:
        return {-2, 0}; // left
    case 11:
        return {0, -4}; // down
    default:
        return {0, 5}; // up
    }
}

// Goes together with sheetExit: a new sheet end needs an entry here, and a case there unless it
// should leave upwards, as 16 does through the default.
bool endsSheet(int panel) {
    return panel == 4 || panel == 7 || panel == 11 || panel == 16;
}

// Serves for points and for offsets alike. With a centre of (540, 960), the exit {4, 0} becomes a
// move of 2160 to the right, two full screen widths.
Vec2 at(Vec2 multiple) {
    const Vec2 centre = VisibleRect::center();
    return {multiple.x * centre.x, multiple.y * centre.y};
}

std::string extra(int k) {
    return fmt::format("newhandantion/NewhandSantu{}.png", k);
}

/// A decoration of the story, transparent until its action shows it.
Handle<Sprite> addExtra(Layer& story, int k, Vec2 multiple, int depth, float scale = 1, bool transparent = true) {
    auto sprite = addSprite(story, extra(k), at(multiple), {.scale = scale, .slot = {.z = depth}});
    if (transparent) {
        sprite->setOpacity(0);
    }
    return sprite;
}

/// The two pictures that come in over the first panel of a sheet: the first fades in, the second fades in and
/// drops a little.
void fadeInPair(const Handle<Sprite>& first, const Handle<Sprite>& second) {
    // The second picture is done after 0.3 + 0.2 + 0.2 = 0.7 seconds, inside the 0.9 seconds
    // before the next panel starts.
    first->runAction(sequence(delayTime(0.1f), fadeIn(0.2f)));
    second->runAction(sequence(delayTime(0.3f), fadeIn(0.2f), moveBy(0.2f, {0, -40})));
}

void stopEffects() {
    MusicManager::getInstance()->stopEffect();
}

void play(Sound sound) {
    MusicManager::getInstance()->playEffect(sound);
}

} // namespace

std::string Newhandanimation::panelPicture(int panel, int gender) {
    // The range test comes first, so a number outside 1 to 19 gets the plain name and never
    // reaches at(), which would throw. With gender 1, panel 1 gives newhandantion1_1.png and panel
    // 2, which is not gendered, newhandantion2_0.png.
    const bool gendered = panel >= 1 && panel <= kPanels && kStory.at(static_cast<std::size_t>(panel - 1)).gendered;
    return fmt::format("{}{}{}{}{}", "newhandantion/newhandantion", panel, "_", gendered ? gender : 0, ".png");
}

Handle<Newhandanimation> Newhandanimation::create() {
    auto layer = std::make_shared<Newhandanimation>();
    return layer->init() ? layer : nullptr;
}

Handle<Scene> Newhandanimation::createScene() {
    return Scene::containing(create());
}

bool Newhandanimation::init() {
    _panelScale = kBackdropScale;
    // Any sex other than 0 becomes 1, because the value goes straight into the file name.
    _playerGender = DataManagement::getInstance()->getUserInfo()._PlayerZoneInfo._gender != 0 ? 1 : 0;
    // The night sky stays while the sheets come and go over it.
    addSprite(*this, "Background/most_bg2.png", VisibleRect::center(), {.scale = _panelScale, .slot = {.z = -1}});
    _storyLayer = Layer::create();
    addChild(_storyLayer);
    _storyLayer->runAction(sequence(delayTime(kStartDelay), callFunc([this] { CallFucneSSS_s(); })));
    return true;
}

void Newhandanimation::CallFucneSSS_s() {
    MusicManager::getInstance()->playMusic(Music::Newhand);
    DataManagement::getInstance()->setBackgroundMusic(false, false);
    _panelIndex = 1;
    AddChaHuan(1);
}

void Newhandanimation::AddChaHuan(int panel) {
    // Throws std::out_of_range for a panel outside 1 to 19. _panelIndex is neither read nor
    // changed here; the callers keep it in step.
    const Panel& row = kStory.at(static_cast<std::size_t>(panel - 1));
    auto picture = addSprite(*_storyLayer, panelPicture(panel, _playerGender), at(row.start),
                             {.scale = row.large ? _panelScale : 1.0f, .slot = {.z = kPanelDepth}});
    std::vector<ActionHandle> steps{moveTo(row.slide, at(row.end)), delayTime(row.wait)};
    switch (row.after) {
    case After::Extras:
        steps.push_back(callFunc([this] { CallFuncLayerAddother(); }));
        steps.push_back(delayTime(kSecondWait));
        steps.push_back(callFunc([this] { CallFuncLayer(); }));
        break;
    case After::Next:
        steps.push_back(callFunc([this] { CallFuncLayer(); }));
        break;
    case After::Finale:
        steps.push_back(callFunc([this] { CallLayerDelate(); }));
        break;
    case After::Nothing:
        break;
    }
    picture->runAction(sequence(std::move(steps)));
}

void Newhandanimation::addFire(Vec2 multiple, float scale, int tag) {
    auto fire = ParticleSystem::createFire();
    fire->setTexture("fire.png");
    fire->setPosition(at(multiple));
    fire->setScale(scale);
    _storyLayer->addChild(fire, 3, tag);
}

void Newhandanimation::CallFuncLayerAddother() {
    // Ends the previous panel's sound before this panel's own begins. Panels 5 and 13 go straight
    // on to the next panel, so they never come here and leave the sound alone.
    stopEffects();
    Layer& story = *_storyLayer;
    switch (_panelIndex) {
    case 1:
        fadeInPair(addExtra(story, 1, {0.444f, 1.646f}, 4), addExtra(story, 2, {1.759f, 1.667f}, 4));
        break;
    case 2:
        play(Sound::Score59);
        // addExtra leaves the picture at opacity 0; the fade of zero length at the end is what
        // makes it stay in view.
        addExtra(story, 3, {1.556f, 1.2375f}, 4, _panelScale)->runAction(sequence(blink(0.4f, 1), fadeIn(0)));
        break;
    case 3:
        play(Sound::FireMother);
        addFire({0.53f, 0.64f}, 0.8f, kFirstFires[0]);
        addFire({1.35f, 0.69f}, 0.8f, kFirstFires[1]);
        break;
    case 4: {
        play(Sound::MotherSays);
        // Shakes the whole sheet for half a second. The angles are absolute and the last one must
        // be 0: CallLayerActon resets only the layer's position, so a tilt left here would carry
        // over to the later sheets.
        _storyLayer->runAction(
            sequence(rotateTo(0.1f, 5), rotateTo(0.1f, -5), rotateTo(0.1f, 5), rotateTo(0.1f, 5), rotateTo(0.1f, 0)));
        auto shout = addExtra(story, 4, {0.8f, 0.2f}, 4, 0.2f);
        shout->runAction(spawn(scaleTo(0.3f, 1.0f), fadeIn(0.3f), moveTo(0.3f, at({1.52f, 0.34f}))));
        story.removeChildByTag(kFirstFires[0]);
        story.removeChildByTag(kFirstFires[1]);
        break;
    }
    case 6: {
        // Added opaque, since no fade-in follows to reveal it.
        auto clock = addExtra(story, 5, {0.85f, 1.02f}, 6, 1, false);
        clock->runAction(repeatForever(blink(1.0f, 1)));
        auto ticks = Node::create();
        story.addChild(ticks);
        // Ticks at 0, 1, 2 and 3 seconds. The node exists only to carry this action and goes with
        // the sheet's other children.
        ticks->runAction(repeat(sequence(callFunc([this] { CallEffectClock(); }), delayTime(1.0f)), 4));
        break;
    }
    case 7: {
        play(Sound::GodNight);
        struct Star {
            int k;
            Vec2 at;
            float before;
            float lit;
        };
        // They light up in turn, one cycle of 2.1 s for all three.
        constexpr Star kStars[] = {
            {6, {0.694f, 0.469f}, 0.5f, 1.4f}, {7, {0.556f, 0.542f}, 1.0f, 0.9f}, {8, {0.38f, 0.615f}, 1.5f, 0.4f}};
        // For each star, before and lit add up to 1.9, and the two fades add 0.2. The first goes
        // 0.5 + 0.1 + 1.4 + 0.1 = 2.1, so the stars light up one by one but go dark together.
        // Changing one number means adjusting its partner, or the stars drift apart.
        for (const Star& star : kStars) {
            addExtra(story, star.k, star.at, 6)
                ->runAction(
                    repeatForever(sequence(delayTime(star.before), fadeIn(0.1f), delayTime(star.lit), fadeOut(0.1f))));
        }
        break;
    }
    case 8:
        fadeInPair(addExtra(story, 10, {0.222f, 1.641f}, 4), addExtra(story, 9, {0.63f, 1.667f}, 4));
        break;
    case 10:
        play(Sound::Score99);
        addExtra(story, 12, {1.148f, 0.9375f}, 4)->runAction(fadeIn(0.3f));
        addExtra(story, 11, {0.722f, 1.073f}, 4)->runAction(fadeIn(0.3f));
        break;
    case 11:
        addExtra(story, 13, {1.611f, 0.2604f}, 7, 1, false);
        break;
    case 12:
        addExtra(story, 14, {1.759f, 1.833f}, 7, 1, false);
        break;
    case 14:
        play(Sound::LookOtherChild);
        addExtra(story, 15, {0.611f, 0.958f}, 7, 1, false);
        break;
    case 15:
        play(Sound::FireMother);
        addExtra(story, 16, {0.55f, 0.599f}, 7, 1, false);
        addFire({0.144f, 0.531f}, 0.23f, kLastFires[0]);
        addFire({0.4f, 0.59f}, 0.23f, kLastFires[1]);
        break;
    case 16:
        addExtra(story, 17, {1.574f, 0.599f}, 7, 1, false);
        story.removeChildByTag(kLastFires[0]);
        story.removeChildByTag(kLastFires[1]);
        break;
    default:
        break; // panel 9 only hushes the effects
    }
}

void Newhandanimation::CallEffectClock() {
    stopEffects();
    play(Sound::Clock);
}

void Newhandanimation::CallFuncLayer() {
    // In the finale the index stays at 17, since its panels are started by number.
    if (_panelIndex >= kFinalePanel) {
        return;
    }
    if (endsSheet(_panelIndex)) {
        // The action runs on the layer itself, so the panels, fires and decorations leave as one.
        // After panel 4 the sheet rests 1.5 seconds, moves out in 0.2, and only then does the
        // index go to 5.
        _storyLayer->runAction(sequence(delayTime(kSheetPause), moveBy(kSheetExit, at(sheetExit(_panelIndex))),
                                        callFunc([this] { CallLayerActon(); })));
        return;
    }
    ++_panelIndex;
    AddChaHuan(_panelIndex);
}

void Newhandanimation::CallLayerActon() {
    // Removing the children also ends their endless actions, such as the blinking clock and the
    // stars. The position has to go back to 0 because moveBy left the layer off screen, and the
    // next panels would slide in out there with it.
    _storyLayer->removeAllChildren();
    _storyLayer->setPosition(0, 0);
    ++_panelIndex;
    if (_panelIndex == kFinalePanel) {
        play(Sound::TwoBumps);
        // Panels 19 and 18 slide in side by side. Only the row of 19 leads on to the finale, so
        // CallLayerDelate runs once, 0.7 + 0.5 = 1.2 seconds later.
        AddChaHuan(19);
        AddChaHuan(18);
        return;
    }
    AddChaHuan(_panelIndex);
}

void Newhandanimation::CallLayerDelate() {
    AddChaHuan(kFinalePanel);
    auto vs = addSprite(*_storyLayer, "newhandantion/newhandantionVS.png", VisibleRect::center(),
                        {.scale = 10, .slot = {.z = 10}});
    vs->runAction(scaleTo(0.3f, 1.0f));
    // The wobble and the pause before the duel, eased as one: the eased time reaches the end early.
    _storyLayer->runAction(easeBackOut(sequence(rotateTo(0.2f, 3), rotateTo(0.2f, -3), rotateTo(0.2f, 3),
                                                rotateTo(0.2f, -3), rotateTo(0.2f, 3), rotateTo(0.2f, -3),
                                                rotateTo(0.2f, 3), rotateTo(0.1f, 0), delayTime(5.5f), callFunc([this] {
                                                    // The steps add up to 7 seconds, but a back-out
                                                    // easing overshoots its end and then returns, so the
                                                    // callback can be reached more than once. The flag
                                                    // lets only the first call set up the duel and open
                                                    // the next screen.
                                                    if (!_duelStarted) {
                                                        _duelStarted = true;
                                                        GotoNewbieGuide();
                                                    }
                                                }))));
    // Lies on the end point of panel 17's row, {1, 1.71}, so the two must be moved together.
    auto light = addSprite(*_storyLayer, "newhandantion/newhandantionLIGHT.png", at({1, 1.71f}), {.slot = {.z = 10}});
    light->setOpacity(0);
    light->runAction(sequence(delayTime(0.3f), fadeIn(0.3f), repeatForever(blink(1.0f, 3))));
}

void Newhandanimation::GotoNewbieGuide() {
    DataManagement& store = *DataManagement::getInstance();
    // Has to come before the writes below, or it could undo what they prepare.
    resetDuelState();
    constexpr std::uint32_t kTutorialRobot = 1999;
    const std::vector<FriendData>& friends = store.getUserInfo()._friendVec;
    FriendData opponent;
    // Friends 5 and 1999 give 1999, friends 5 and 8 give 5, the first in the list, and an empty
    // list gives the card built below. The row is copied, so the friend list itself stays
    // untouched.
    const auto robot = std::find_if(friends.begin(), friends.end(),
                                    [](const FriendData& row) { return row._accid == kTutorialRobot; });
    if (robot != friends.end()) {
        opponent = *robot;
    } else if (!friends.empty()) {
        opponent = friends.front();
    } else {
        // A friend list that has not come yet: the model child herself.
        opponent._accid = kTutorialRobot;
        opponent._nickname = "别人家的孩子";
        opponent._gender = 1;
        opponent._iconId = 1;
    }
    constexpr int kTutorialQuestion = 970010000;
    // Appends 970010001, 970010002 and 970010003. Nothing is cleared here, so the list must
    // already be empty for the duel to have just these three.
    for (int k = 1; k <= 3; ++k) {
        store.questionlist_vec.push_back(kTutorialQuestion + k);
    }
    constexpr int kTutorialTopic = 20;
    store._topicType = kTutorialTopic;
    store._startMatchResult = 0;
    store._enterGameResult = 0;
    store._challengeEnemyId = static_cast<int>(opponent._accid);
    OpponentInformation& card = store._userData._OpponentInformation;
    card._accid = static_cast<int>(opponent._accid);
    card._nickname = opponent._nickname;
    card._title = static_cast<int>(opponent._title);
    card._iconId = opponent._iconId;
    card._gender = static_cast<int>(opponent._gender);
    constexpr int kMatchPlayer = 2;
    store._matchKind = kMatchPlayer;
    store.SetGameMode(GAME_PVP);
    store.LookForTask(TASK_PVP_TOPIC, kTutorialTopic);
    // Comes last, so that the new screen finds the store complete.
    openScene(MatchPlayerScene::createScene());
}

} // namespace mirvo
