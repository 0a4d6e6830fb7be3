/*
 * Builds the answer scene's display for the running mode and turns scores into animations. init
 * lays down the panels and bars before the extras of each mode, and the scoring methods then work
 * on the labels and bar frames it has stored. A score for the player goes into the label first,
 * then sends a comet to the bar, and the landed comet starts the bar's run. The opponent's score
 * moves its bar directly. Duels and competitions use one timed bar action that ends by letting the
 * board go on, while growth-road levels climb by ticks and light stars on the way.
 */
#include "game/screens/play/GameUI.h"

#include "engine/Actions.h"
#include "game/board/BlockSp.h"
#include "game/board/ModeManage.h"
#include "game/board/Scoring.h"
#include "game/kit/Builders.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/PlayNames.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace mirvo {
namespace {

constexpr char kHeadPlate[] = "CrosswordMode/touxiangbg.png";
constexpr char kBackground[] = "Background/AnswerModeBg.png";
constexpr char kClockPlate[] = "CrosswordMode/timebg.png";
constexpr char kPortraitFrame[] = "CrosswordMode/touxiangkuang.png";
constexpr char kInfoPlate[] = "CrosswordMode/playermsgbg.png";
constexpr char kBar[] = "CrosswordMode/proccessbar.png";
constexpr char kBarBackground[] = "CrosswordMode/proccessbg.png";
constexpr char kStarMark[] = "CrosswordMode/xingbg.png";
constexpr char kLitStar[] = "CrosswordMode/xingliang.png";
constexpr char kComet[] = "Effect/daduituowei.plist";
constexpr char kLevelPlate[] = "PublicUI/pvebiaoti.png";
/// The plate of the level or of the finished players reaches under the back button at its right end; its texts
/// stand in the part left of the button.
constexpr float kPlateX = 0.78f;
constexpr float kPlateTextX = 0.4f;
constexpr char kBackButton[] = "Game/fanhui.png";
constexpr char kGuidedRival[] = "PublicUI/manicon/beirejiadehaiziwoman.png";

constexpr float kPortraitScale = 0.83f;
constexpr float kPanelFont = 35;
/// The share of a name plate's width that its text may fill.
constexpr float kPlateTextWidth = 0.9f;
/// A name of up to five Chinese characters shows whole on the plate, as a four-character title does; a longer one
/// keeps four and the dots, which the plate holds as it holds five.
constexpr std::size_t kNameBytes = 15;
// Four characters of three bytes each. A name of six such characters has 18 bytes, more than the
// 15 allowed, and is cut to these 12 before the dots are added.
constexpr std::size_t kCutNameBytes = 12;
constexpr Color3B kScoreOrange{255, 171, 61};

/// Bar tops: a duel's seven questions at their best, and the competition's scale.
constexpr int kDuelBarTop = 2400;
constexpr int kCompetitionBarTop = 1800;
/// The room at the top of the bar's frame above the bar itself, which the star marks leave out.
constexpr float kBarCap = 80;
constexpr float kCometSeconds = 0.7f;
constexpr float kBarRunSeconds = 1.0f;
constexpr float kCometGlobalZ = 30;
constexpr int kCometZ = 10;
/// The first gain's comet aims a little above the foot of the bar.
constexpr int kFirstCometScore = 50;
/// The second and third comets of the time bonus aim this many points a second left apart.
constexpr int kBonusCometPointsPerSecond = 5;

constexpr char kBarTick[] = "RunPlayerProcessBar";
constexpr float kBarTickSeconds = 0.01f;
/// Points the growth-road bar climbs a tick, and how near a threshold lights its star, during the level and
/// while the time bonus is counted.
constexpr int kBarStep = 5;
constexpr int kBonusBarStep = 10;
// The window reaches this far to both sides, so 3 covers seven scores, more than one step of 5,
// and 6 covers thirteen, more than one step of 10. With a threshold of 400 the star lights at 397
// to 403. A step larger than that span could jump over a threshold and leave its star dark.
constexpr int kStarWindow = 3;
constexpr int kBonusStarWindow = 6;
// A run ends once this few points are left, so the bar may stop just short of the score: from 100
// towards 108 it steps to 105 and rests there with 3 left. The next run starts at 105 and makes up
// the difference.
constexpr int kBarRest = 3;
constexpr int kBonusBarRest = 5;
/// The star markers are drawn on levels of up to this many questions.
constexpr int kMarkedLevelQuestions = 4;
constexpr int kStarAnimation = 24;

constexpr char kMentorBarSchedule[] = "Daoshi";
constexpr float kMentorBarDelay = 0.5f;

constexpr char kFDFullSchedule[] = "AddFDFull";
constexpr float kFDFullDelay = 1.0f;
constexpr int kTicketSessionFull = 100;
constexpr int kRedEnvelopeSessionFull = 50;

// A level base divided by this gives the school's number, with the remainder dropped: 30000 and
// 30005 both give school 3, and 1000000 gives school 100.
constexpr int kSchoolBase = 10000;
/// The hidden school whose levels are played as a competition.
constexpr int kCompetitionSchool = 100;
constexpr int kBackMenuZ = 4;

/// The school names by number.
struct SchoolName {
    int school;
    const char* name;
};
constexpr SchoolName kSchoolNames[] = {
    {1, "ET幼儿园"},   {2, "火星小学"},   {3, "金星附中"},   {4, "木星技校"},  {5, "粒子大学"},   {6, "篮球星会所"},
    {7, "流星环视所"}, {8, "星际研究所"}, {9, "大宇宙学院"}, {10, "宙外空间"}, {100, "烧死策划"},
};

/// A score label's number; a text that does not start with one counts as 0.
int parsedScore(const Label& label) {
    return static_cast<int>(std::strtol(label.text().c_str(), nullptr, 10));
}

// The share of the bar that a score fills. 600 of 2400 gives 25, and a score above the top, such
// as 3000 of 2400, is held at 100 instead of 125.
float percentOf(int score, int top) {
    return std::clamp(static_cast<float>(score) / static_cast<float>(top) * 100.0f, 0.0f, 100.0f);
}

Handle<ProgressTimer> verticalBar(Node& parent, Vec2 position) {
    auto bar = ProgressTimer::create(Sprite::create(kBar));
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint's y of 0 fixes the foot of the bar, and the change rate of {0, 1} lets only the
    // height vary, so a growing percentage fills the bar upwards at full width.
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    bar->setPosition(position);
    parent.addChild(bar);
    return bar;
}

Handle<MenuItemSprite> backButton(MenuItem::Callback callback) {
    // The first picture is the resting button, the second the pressed one at 0.9 of the size, so
    // the button shrinks under the finger.
    auto item = MenuItemSprite::create(menuSprite(" ", 1, kBackButton, 1.0f), menuSprite(" ", 1, kBackButton, 0.9f),
                                       std::move(callback));
    item->setRole(buttonRole(kBackButton, ""));
    return item;
}

} // namespace

GameUI::GameUI() = default;
GameUI::~GameUI() = default;

Handle<GameUI> GameUI::create() {
    auto hud = std::make_shared<GameUI>();
    return hud->init() ? hud : nullptr;
}

// Panels and bars are built for every mode; the switch adds the rest. The opponent's panel exists
// only in a duel, so code that touches its label must allow for null in the other modes.
bool GameUI::init() {
    m_scoreBeforeAdd = 0;
    m_lastAddScore = 0;
    m_shownScore = 0;
    m_isPveOver = false;
    m_isFDFullShown = false;

    AddTouxiangKuang();
    ShowAllUI();
    scheduleUpdate();
    ShowPlayerUi(TongguoFacPicGetString(false));
    ShowleftProgtess();
    ShowRightProgtess();

    const DataManagement& store = *DataManagement::getInstance();
    const auto buildMentorBar = [this] {
        // The mentor bar arrives half a second after the rest. Until then the entries of m_mentors
        // are empty, and calls that switch a button on or off return without effect.
        scheduleOnce(
            kMentorBarSchedule, [this](float seconds) { Daoshi(seconds); }, kMentorBarDelay);
    };
    switch (store.GetGameMode()) {
    case GAME_PVP:
        ShowOpperUi(store.getIsNewbieGuide() ? std::string(kGuidedRival) : TongguoFacPicGetString_Wang());
        buildMentorBar();
        break;
    case GAME_PVE:
        buildMentorBar();
        PveBackMenu();
        break;
    case GAME_FD:
        FDBackMenu();
        AddFinishNum();
        buildMentorBar();
        // A competition can be played on the levels of the hidden school, for example with a level
        // base of 1000000. It then also shows the plate with the school's name and the level
        // number.
        if (store._pveLevelBase / kSchoolBase == kCompetitionSchool) {
            PveBackMenu();
        }
        break;
    default:
        break;
    }
    return true;
}

void GameUI::onEnter() {
    Node::onEnter();
    // Buttons count from 1 while the notification names are indexed from 0. The number is captured
    // by value, because the handler runs long after the loop variable has moved on.
    for (int button = 1; button <= 4; ++button) {
        m_observers.push_back(NotificationCentre::getInstance()->observe(
            kNotificationUpdateDaoshi[button - 1], [this, button](const Value&) { UpdateDaoshi(button); }));
    }
}

void GameUI::onExit() {
    Node::onExit();
    // The subscriptions are dropped on leaving, since the handlers hold a bare pointer to this
    // node. It also keeps a second onEnter from stacking another set on top of the first.
    m_observers.clear();
}

void GameUI::AddTouxiangKuang() {
    addSprite(*this, kHeadPlate, {VisibleRect::center().x, 0.95f * VisibleRect::top().y})->setName(kTopHudName);
}

void GameUI::ShowAllUI() {
    // The z of -10 puts the background behind everything else here, and the clock plate's 10 lifts
    // it over the head plate that AddTouxiangKuang places at the same point.
    addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale, .slot = {.z = -10}});
    addSprite(*this, kClockPlate, {VisibleRect::center().x, 0.95f * VisibleRect::top().y}, {.slot = {.z = 10}});
}

// The portrait is added after its frame and at the same point, so the order of these calls decides
// which of the two covers the other.
void GameUI::ShowPlayerUi(const std::string& portrait) {
    const Vec2 head{0.248f * VisibleRect::top().x, 0.94f * VisibleRect::top().y};
    addSprite(*this, kPortraitFrame, head);
    auto plate = addSprite(*this, kInfoPlate, {0.568f * VisibleRect::top().x, 0.94f * VisibleRect::top().y});
    addSprite(*this, portrait, head, {.scale = kPortraitScale});

    const UserData user = DataManagement::getInstance()->getUserInfo();
    const Size size = plate->contentSize();
    const LabelStyle style{.colour = kScoreOrange};
    addLabel(*plate, shortened(user._OwnInformation._nickname, "...", kNameBytes, kCutNameBytes), kPanelFont,
             {size.width / 2, 0.65f * size.height}, {.colour = kScoreOrange, .fitWidth = kPlateTextWidth * size.width});
    // A title is shown whole, in a smaller font where it is long: cut short, most titles would lose a character.
    addLabel(*plate, getAchieveStr(user._PlayerZoneInfo._title), kPanelFont, {size.width / 2, 0.4f * size.height},
             {.colour = kScoreOrange, .fitWidth = kPlateTextWidth * size.width});
    // This label holds the running score, not just a view of it: SetPlayerScore, startRunbar and
    // RunPlayerProcessBar parse the number back out of its text. Any added words or separators in
    // front of or inside the number would change the score they read.
    m_playerScoreLabel = addLabel(*plate, "0", kPanelFont, {size.width / 2, 0.2f * size.height}, style);
}

void GameUI::ShowOpperUi(const std::string& portrait) {
    const Vec2 head = opponentHeadPoint();
    addSprite(*this, kPortraitFrame, head);
    auto plate = addSprite(*this, kInfoPlate, {0.715f * VisibleRect::right().x, 0.942f * VisibleRect::top().y},
                           {.slot = {.z = 11}});
    // The plate picture is turned upside down, which also turns its children and their positions.
    // Each text is therefore turned back by 180 degrees, and the heights below count from the
    // visible top: the name at 0.25 appears at 0.75 of the plate, the score at 0.8 appears at 0.2.
    plate->setRotation(180);
    m_opponentHead = addSprite(*this, portrait, head, {.scale = kPortraitScale});

    const OpponentInformation& rival = DataManagement::getInstance()->_userData._OpponentInformation;
    const Size size = plate->contentSize();
    const auto line = [&](std::string text, float height) {
        auto label = addLabel(*plate, std::move(text), kPanelFont, {size.width / 2, height * size.height},
                              {.fitWidth = kPlateTextWidth * size.width});
        label->setRotation(180);
        return label;
    };
    line(shortened(rival._nickname, "...", kNameBytes, kCutNameBytes), 0.25f);
    line(getAchieveStr(rival._title), 0.55f);
    m_opponentScoreLabel = line(std::to_string(rival._score), 0.8f);
}

Vec2 GameUI::opponentHeadPoint() {
    return {0.88f * VisibleRect::right().x, 0.94f * VisibleRect::top().y};
}

void GameUI::ShowleftProgtess() {
    const Vec2 centre = VisibleRect::center();
    m_playerProgress = verticalBar(*this, {0.06f * centre.x, 0.98f * centre.y});
    ShowleftProgtessbg();
}

// Adds the frame around the player's bar, from whose position and height comets and stars are
// placed, and on the growth road also loads the star thresholds of the level.
void GameUI::ShowleftProgtessbg() {
    const Vec2 centre = VisibleRect::center();
    m_playerProgressBg = addSprite(*this, kBarBackground, {0.06f * centre.x, 1.01f * centre.y});
    if (DataManagement::getInstance()->GetGameMode() != GAME_PVE) {
        return;
    }
    ModeManage& board = *ModeManage::getinstance();
    const int questions = board.GetTotalTimu();
    const ValueMap& table = board.GetPvePingfenMap();
    // The table is keyed by the question count as text, and each row by the number of stars as
    // text. For a level of three questions, entry "2" of row "3" goes into m_thresholds[1]. A
    // missing row or entry leaves the threshold unset, and no star is shown for it.
    const auto row = table.find(std::to_string(questions));
    for (int stars = 1; stars <= 4; ++stars) {
        m_thresholds[static_cast<std::size_t>(stars - 1)].reset();
        if (row == table.end() || !row->second.isMap()) {
            continue;
        }
        const ValueMap& thresholds = row->second.asMap();
        const auto entry = thresholds.find(std::to_string(stars));
        if (entry != thresholds.end()) {
            m_thresholds[static_cast<std::size_t>(stars - 1)] = entry->second.asInt();
        }
    }
    // This return comes after the thresholds are read, so longer levels have no marks on the bar
    // but still light their stars while it climbs.
    if (questions > kMarkedLevelQuestions) {
        return;
    }
    const Size size = m_playerProgressBg->contentSize();
    // Marks are drawn for the first three stars only; the fourth threshold lights its star during
    // the run without having been marked.
    for (int stars = 1; stars <= 3; ++stars) {
        if (const std::optional<int> score = threshold(stars)) {
            // Scores scale over the frame without its cap. In a frame 680 high, 600 are left for
            // the bar, and a threshold at half of barTop stands at 300. RunPlayerProcessBar uses
            // the same formula, and both must change together or lit stars would miss their marks.
            const float height = (size.height - kBarCap) * static_cast<float>(*score) / static_cast<float>(barTop());
            addSprite(*m_playerProgressBg, kStarMark, {size.width / 2, height});
        }
    }
}

void GameUI::ShowRightProgtess() {
    const Vec2 centre = VisibleRect::center();
    m_opponentProgress = verticalBar(*this, {1.94f * centre.x, 0.98f * centre.y});
    ShowRightProgtessbg();
}

void GameUI::ShowRightProgtessbg() {
    const Vec2 centre = VisibleRect::center();
    m_opponentProgressBg = addSprite(*this, kBarBackground, {1.94f * centre.x, 1.01f * centre.y});
}

std::optional<int> GameUI::threshold(int stars) const {
    // Expects stars from 1 to 4; there is no check of the range.
    return m_thresholds[static_cast<std::size_t>(stars - 1)];
}

// The duel has a fixed top, while the other modes derive it from the level's question count, taken
// as 0 when no board exists. The competition uses this value to aim its comets, but its bar run is
// scaled by kCompetitionBarTop.
int GameUI::barTop() const {
    if (DataManagement::getInstance()->GetGameMode() == GAME_PVP) {
        return kDuelBarTop;
    }
    const ModeManage* board = ModeManage::existingInstance();
    return roadScoreBarTop(board ? board->GetTotalTimu() : 0);
}

// Both limits are in bytes of UTF-8, not in characters, and the suffix is not counted in either: a
// name kept at 12 bytes becomes 15 with three dots.
std::string GameUI::shortened(const std::string& text, const char* suffix, std::size_t whole, std::size_t kept) {
    if (text.size() <= whole) {
        return text;
    }
    // A cut inside a character would show a broken glyph: stop at the last character that ends in time.
    std::size_t end = 0;
    while (end < text.size()) {
        const auto lead = static_cast<unsigned char>(text[end]);
        // The lead byte of a UTF-8 character tells its length. A stray continuation byte, 0x80 to
        // 0xBF, counts as one byte, so the loop moves on even in malformed text.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // With 12 bytes to keep, one Latin letter followed by three-byte characters ends at 1, 4,
        // 7 and then 10 bytes; the next character would reach 13, so 10 bytes are kept.
        if (end + length > kept) {
            break;
        }
        end += length;
    }
    return text.substr(0, end) + suffix;
}

std::string GameUI::getSchoolName(int school) {
    for (const SchoolName& row : kSchoolNames) {
        if (row.school == school) {
            return row.name;
        }
    }
    return {};
}

// ---- Scores ----

void GameUI::SetPlayerScore(int add) {
    const int before = parsedScore(*m_playerScoreLabel);
    m_scoreBeforeAdd = before;
    OwnInformation& own = DataManagement::getInstance()->_userData._OwnInformation;
    own._score = before;
    own._score += add;
    m_playerScoreLabel->setText(std::to_string(before + add));
    m_lastAddScore = add;
    PlayAnswerRightParticle();
}

Handle<ParticleSystem> GameUI::launchComet(Vec2 from, float delay, float height, std::function<void()> done) {
    auto comet = ParticleSystem::create(kComet);
    comet->setGlobalZ(kCometGlobalZ);
    comet->setAdditive(true);
    comet->setPosition(from);
    addChild(comet, kCometZ);
    // The frame's position is its centre, so half its height is taken off to reach the foot;
    // `height` counts up from there.
    const Vec2 base = m_playerProgressBg->position() - Vec2{0, m_playerProgressBg->contentSize().height / 2};
    // The callback is stored in an action that the comet itself runs. A strong handle in it would
    // make the comet keep itself alive, so it holds a weak one. `done` is called even if the comet
    // can no longer be locked.
    WeakHandle<ParticleSystem> own = comet;
    comet->runAction(sequence(delayTime(delay), moveTo(kCometSeconds, base + Vec2{0, height}),
                              callFunc([own, done = std::move(done)] {
                                  // The comet ends as its own trail fades; a later comet has its own node.
                                  if (Handle<ParticleSystem> ended = own.lock()) {
                                      ended->stopSystem();
                                      ended->setAutoRemoveOnFinish(true);
                                  }
                                  if (done) {
                                      done();
                                  }
                              })));
    return comet;
}

void GameUI::PlayAnswerRightParticle() {
    const auto top = static_cast<float>(barTop());
    const float barHeight = m_playerProgressBg->contentSize().height;
    // The time bonus: the comets start at the clock instead of the board, and the timer is told to
    // cut the seconds that are being turned into points.
    if (m_isPveOver) {
        const Vec2 clock{0.94f * VisibleRect::center().x, 0.95f * VisibleRect::top().y};
        const int secondsLeft = DataManagement::getInstance()->_userData._time;
        if (GameTimer* timer = DataManagement::getInstance()->getGameTimeNode()) {
            timer->CutTime(static_cast<float>(secondsLeft));
        }
        const int bonus = kBonusCometPointsPerSecond * secondsLeft;
        const int before = m_scoreBeforeAdd == 0 ? kFirstCometScore : m_scoreBeforeAdd;
        // Only the first comet starts the bar, so three landings cause one run. The other two just
        // aim higher: with 20 seconds left the bonus step is 100, and a shown score of 600 sends
        // them to 700 and 800.
        launchComet(clock, 0, barHeight * static_cast<float>(before) / top, [this] { startRunbar(); });
        const float tall = barHeight - kBarCap;
        launchComet(clock, 0.1f, tall * static_cast<float>(m_shownScore + bonus) / top, nullptr);
        launchComet(clock, 0.2f, tall * static_cast<float>(m_shownScore + 2 * bonus) / top, nullptr);
        return;
    }
    // The comet rises from the first block of the chosen chain. Without a board or with an empty
    // chain it starts at the centre of the screen.
    Vec2 from = VisibleRect::center();
    if (ModeManage* board = ModeManage::existingInstance()) {
        const CellList& chain = board->GetChosenBlockVec();
        if (!chain.empty()) {
            from = chain.front()->GetInitData().Pos;
        }
    }
    const int before = m_scoreBeforeAdd == 0 ? kFirstCometScore : m_scoreBeforeAdd;
    launchComet(from, 0, barHeight * static_cast<float>(before) / top, [this] { startRunbar(); });
}

// Called when the player's first comet lands. By then the label already holds the new score, which
// the duel's run and the growth road's ticks take as their target.
void GameUI::startRunbar() {
    const auto finish = [this] { NextTopic(); };
    switch (DataManagement::getInstance()->GetGameMode()) {
    case GAME_PVP:
        m_playerProgress->runAction(sequence(
            progressTo(kBarRunSeconds, percentOf(parsedScore(*m_playerScoreLabel), kDuelBarTop)), callFunc(finish)));
        break;
    case GAME_PVE:
        // The growth road climbs in ticks rather than in one action, because each step has to be
        // compared with the star thresholds.
        schedule(
            kBarTick, [this](float seconds) { RunPlayerProcessBar(seconds); }, kBarTickSeconds);
        break;
    case GAME_FD:
        m_playerProgress->runAction(
            sequence(progressTo(kBarRunSeconds,
                                percentOf(parsedScore(*m_playerScoreLabel) + m_lastAddScore, kCompetitionBarTop)),
                     callFunc(finish)));
        break;
    default:
        break;
    }
}

void GameUI::RunPlayerProcessBar(float) {
    const int target = parsedScore(*m_playerScoreLabel);
    const int step = m_isPveOver ? kBonusBarStep : kBarStep;
    // The shown score trails the label and takes the target itself once it is within one step.
    // From 300 to 420 in steps of 5 it needs 24 ticks, the last one going from 415 to 420.
    m_shownScore = target - m_shownScore <= step ? target : m_shownScore + step;
    const int top = barTop();
    m_playerProgress->setPercentage(percentOf(m_shownScore, top));

    const int window = m_isPveOver ? kBonusStarWindow : kStarWindow;
    const Size size = m_playerProgressBg->contentSize();
    for (int stars = 1; stars <= 4; ++stars) {
        const std::optional<int> score = threshold(stars);
        if (score && *score - window <= m_shownScore && m_shownScore <= *score + window) {
            const float height = (size.height - kBarCap) * static_cast<float>(*score) / static_cast<float>(top);
            PlayStarEffect(*m_playerProgressBg, {size.width / 2, height});
            // One star at most is lit in a tick; where two windows overlap, the lower star count
            // wins.
            break;
        }
    }

    const int rest = m_isPveOver ? kBonusBarRest : kBarRest;
    const int left = target - m_shownScore;
    if (left >= -rest && left <= rest) {
        unschedule(kBarTick);
        // After a normal answer the climb just stops. Only the run of the time bonus releases the
        // board and tells the scene to schedule the win, so the level's end waits for the bar.
        if (m_isPveOver) {
            NextTopic();
            if (GameScene* scene = DataManagement::getInstance()->GetGameScene()) {
                scene->PVEScheduleWin();
            }
        }
    }
}

void GameUI::PlayStarEffect(Node& parent, Vec2 position) {
    MusicManager::getInstance()->playEffect(Sound::GameStar);
    // The lit star stays on the bar as a child of its frame, and the burst is added after it at
    // the same z, so that it plays on top.
    addSprite(parent, kLitStar, position, {.slot = {.z = 2}});
    auto burst = Sprite::create();
    burst->setPosition(position);
    parent.addChild(burst, 2);
    if (auto animation = EffectManager::getInstance()->getAnimate(kStarAnimation)) {
        burst->runAction(animation);
    }
}

void GameUI::SetOpperScore(int add) {
    // Outside a duel there is no opponent's label and nothing to do. The check also covers
    // m_opponentHead, which ShowOpperUi creates together with the label and which the flicker
    // needs.
    if (!m_opponentScoreLabel) {
        return;
    }
    const int before = parsedScore(*m_opponentScoreLabel);
    DataManagement::getInstance()->_userData._OpponentInformation._score += add;
    if (add == 0) {
        SetOppenerError();
    }
    m_opponentScoreLabel->setText(std::to_string(before + add));
    m_opponentProgress->runAction(
        sequence(progressTo(kBarRunSeconds, percentOf(before + add, kDuelBarTop)), callFunc([this] { NextTopic(); })));
}

void GameUI::SetOppenerError() {
    // Each call builds a fresh flicker of 0.2 seconds; played twice, the portrait blinks for 0.4
    // seconds and ends visible.
    const auto flicker = [] { return sequence(fadeOut(0.05f), delayTime(0.05f), fadeIn(0.05f), delayTime(0.05f)); };
    m_opponentHead->runAction(repeat(flicker(), 2));
}

// Only raises the board's flag; the next question is not started here. Without a board, as after
// leaving the game, the call does nothing.
void GameUI::NextTopic() {
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->SetCanBeNextTopic(true);
    }
}

// Has to come before the SetPlayerScore call that adds the time bonus, since the flag selects the
// comets from the clock, the larger bar step and the closing call to the scene. The back button
// stays in view but is disabled and dimmed.
void GameUI::SetIsPveOver(bool over) {
    m_isPveOver = over;
    if (!DataManagement::getInstance()->getIsPVENewbieGuide() && m_pveBackMenu) {
        m_pveBackMenu->setEnabled(false);
        for (const Handle<Node>& button : m_pveBackMenu->children()) {
            button->setColor({120, 120, 120});
        }
    }
}

// ---- The competition's count ----

void GameUI::update(float) {
    const DataManagement& store = *DataManagement::getInstance();
    if (store.GetGameMode() != GAME_FD || !m_fdFinishedLabel) {
        return;
    }
    const int full = store.GetFDMode() == FD_JIANGQUAN ? kTicketSessionFull : kRedEnvelopeSessionFull;
    // The flag is set only when the question appears, a second from now, and this runs on every
    // frame in between. The isScheduled test keeps those frames from scheduling it again.
    if (store._fdFinishedNum >= full && !m_isFDFullShown && !isScheduled(kFDFullSchedule)) {
        scheduleOnce(
            kFDFullSchedule, [this](float seconds) { AddFDFull(seconds); }, kFDFullDelay);
    }
    m_fdFinishedLabel->setText(std::to_string(store._fdFinishedNum));
}

void GameUI::AddFDFull(float) {
    // Set before the frame is built, so the question is asked once even if no frame could be made
    // or there is no parent to hold it.
    m_isFDFullShown = true;
    const bool ticketSession = DataManagement::getInstance()->GetFDMode() == FD_JIANGQUAN;
    const std::string text =
        ticketSession ? "已经有100人完成比赛了，是否继续比赛？" : "已经有50人完成比赛了，是否继续比赛？";
    const Vec2 corner = VisibleRect::rightTop();
    Handle<Node> frame = routes().competitionChoiceFrame(text, {0.9f * corner.x, 0.3f * corner.y});
    if (frame && parent()) {
        // The question is hung on the parent with a z of 100 rather than on this node, so it is a
        // sibling of the whole display and not one of its children.
        parent()->addChild(frame, 100);
    }
}

void GameUI::AddFinishNum() {
    auto plate = addSprite(*this, kLevelPlate, {kPlateX * VisibleRect::rightTop().x, 0.95f * VisibleRect::top().y},
                           {.slot = {.z = 1}});
    const Size size = plate->contentSize();
    addLabel(*plate, "已完成人数", 35, {kPlateTextX * size.width, 0.7f * size.height});
    // The "1" is a placeholder until update writes the stored count. Creating this label is also
    // what lets update get past its first check.
    m_fdFinishedLabel = addLabel(*plate, "1", 45, {kPlateTextX * size.width, 0.3f * size.height});
}

// ---- Leaving early ----

void GameUI::FDBackMenu() {
    auto button = backButton([this](MenuItem&) { leaveGame(false); });
    button->setPosition(0.91f * VisibleRect::rightTop().x, 0.95f * VisibleRect::top().y);
    auto menu = Menu::create(button);
    // With the menu at the origin, the button's own position counts directly in the display's
    // coordinates.
    menu->setPosition(0, 0);
    addChild(menu, kBackMenuZ);
}

void GameUI::PveBackMenu() {
    const DataManagement& store = *DataManagement::getInstance();
    // In the newbie guide the level cannot be left from here: no button is made and m_pveBackMenu
    // stays empty, but the plate is still shown.
    if (!store.getIsPVENewbieGuide()) {
        auto button = backButton([this](MenuItem&) { leaveGame(true); });
        button->setPosition(0.91f * VisibleRect::rightTop().x, 0.95f * VisibleRect::top().y);
        m_pveBackMenu = Menu::create(button);
        m_pveBackMenu->setPosition(0, 0);
        addChild(m_pveBackMenu, kBackMenuZ);
    }
    auto plate = addSprite(*this, kLevelPlate, {kPlateX * VisibleRect::rightTop().x, 0.95f * VisibleRect::top().y},
                           {.slot = {.z = 1}});
    const Size size = plate->contentSize();
    addLabel(*plate, getSchoolName(store._pveLevelBase / kSchoolBase), 40,
             {kPlateTextX * size.width, 0.7f * size.height});
    addLabel(*plate, std::to_string(store._pveLevelIndex), 60, {kPlateTextX * size.width, 0.3f * size.height},
             {.colour = kGold, .face = FontFace::Display});
}

// The order matters: updates, ticks and children go first, so that no counter, comet or bar run
// works on a board that is being ended. The board is then ended before it is destroyed, and only
// after that does the next screen open.
void GameUI::leaveGame(bool growthRoad) {
    unscheduleUpdate();
    if (growthRoad) {
        unschedule(kBarTick);
    }
    removeAllChildren();
    if (ModeManage* board = ModeManage::existingInstance()) {
        board->GameEnd();
        board->destoryModeManage();
    }
    // The school's number selects the page to return to, so a player who leaves a level with base
    // 30000 comes back to the levels of school 3.
    const int school = DataManagement::getInstance()->_pveLevelBase / kSchoolBase;
    if (growthRoad) {
        routes().openLevelPage(school);
    } else {
        routes().openMainMenu();
    }
    MusicManager::getInstance()->playMusic(Music::Outside);
    DataManagement::getInstance()->setBackgroundMusic(true, false);
}

} // namespace mirvo
