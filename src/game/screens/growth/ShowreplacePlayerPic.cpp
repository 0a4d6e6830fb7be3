/*
 * Shows a growth stage's figure and skill lines, either as one card in the middle or as the
 * current stage beside the next. `init` picks the figure and icon id by account, turns the icon id
 * into a stage number, and looks the lines up in fixed tables. In the two-card view, timed actions
 * call back into the popup to move the arrows and, unless a school was just finished, to open the
 * unlock banner and then write its text. What those callbacks need is therefore kept in members.
 */
#include "game/screens/growth/ShowreplacePlayerPic.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "game/kit/Builders.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

namespace mirvo {
namespace {

constexpr char kBanner[] = "AnswerModeScene/ams_center.png";
constexpr char kNextFrame[] = "facePic/jiugon02.png";
constexpr char kGraduated[] = "facePic/biyele.png";
constexpr Color3B kSkillGreen{110, 240, 120};
constexpr float kTitleSize = 40;
constexpr float kLineSize = 35;
constexpr float kUnlockSize = 60;
constexpr float kFigureScale = 0.6f;
constexpr int kLastLevel = 10;
constexpr float kArrowStep = 0.1f;

/// The skills by stage: score per question and growth-road gold one hundredth more a stage, and from the
/// fourth stage on wisdom points for every duel.
const string_showpic kSkills[] = {
    {"暂无技能!", "", ""},
    {"每题得分加成1%", "成长之路金币加成1%", ""},
    {"每题得分加成2%", "成长之路金币加成2%", ""},
    {"每题得分加成3%", "成长之路金币加成3%!", ""},
    {"每题得分加成4%", "成长之路金币加成4%", "每局PVP智慧值加1"},
    {"每题得分加成5%", "成长之路金币加成5%", "每局PVP智慧值加1"},
    {"每题得分加成6%", "成长之路金币加成6%", "每局PVP智慧值加1"},
    {"每题得分加成7%", "成长之路金币加成7%", "每局PVP智慧值加2"},
    {"每题得分加成8%", "成长之路金币加成8%", "每局PVP智慧值加2"},
    {"每题得分加成9%", "成长之路金币加成9%", "每局PVP智慧值加2"},
    {"每题得分加成10%", "成长之路金币加成10%", "每局PVP智慧值加3"},
};

/// The school that unlocks the portrait after each icon id: the school of the same number.
const char* const kUnlockConditions[] = {
    "解锁条件:通关ET幼儿园!", "解锁条件:通关火星小学!", "解锁条件:通关金星附中!", "解锁条件:通关木星技校!",
    "解锁条件:粒子大学!",     "解锁条件:篮球星会所!",   "解锁条件:流星环视所!",   "解锁条件:星际研究所!",
    "解锁条件:大宇宙学院!",   "解锁条件:宙外空间!",
};

Vec2 at(float cx, float cy) {
    const Vec2 centre = VisibleRect::center();
    return {cx * centre.x, cy * centre.y};
}

} // namespace

Handle<ShowreplacePlayerPic> ShowreplacePlayerPic::create(int mode, int accountId, bool isNewStage) {
    auto popup = std::make_shared<ShowreplacePlayerPic>();
    return popup->init(mode, accountId, isNewStage) ? popup : nullptr;
}

// Stage 0 is valid here and has its own line. Outside 0 to 10 the lines come back empty, which
// covers the stage below 0 that `init` asks for when `level` is 0.
string_showpic ShowreplacePlayerPic::ReasonNowWitchNumGetStringNewJineng(int n) {
    return n >= 0 && n <= kLastLevel ? kSkills[n] : string_showpic{};
}

// Icon ids start at 1 and the table at 0: 4 gives entry 3, the fourth school. Anything outside 1
// to 10 gives an empty text.
std::string ShowreplacePlayerPic::ReasonNowWitchNumGetString(int n) {
    return n >= 1 && n <= kLastLevel ? kUnlockConditions[n - 1] : "";
}

bool ShowreplacePlayerPic::init(int mode, int accountId, bool isNewStage) {
    addBlocker(*this, {.z = -11});
    addDimmer(*this, 210, {.z = -1});
    const Size frameSize{0.62f * VisibleRect::center().x, 0.5f * VisibleRect::center().y};
    auto frame = addPanel(*this, frameSize, at(0.52f, 1.26f), kPopupFrame, {.z = 1});
    const LabelStyle skill{.colour = kSkillGreen, .anchor = {0, 1}};
    auto title = addLabel(*this, "技能:", kTitleSize, at(1.2f, 1), skill);

    const UserData& user = DataManagement::getInstance()->getUserInfo();
    const PlayerZoneInfo& own = user._PlayerZoneInfo;
    const PlayerZoneInfo& other = user._OtherZoneInfo;
    std::string figure;
    // The other player's icon id is the default, and only a match with the own account replaces
    // it. The last branch below changes the figure but not this id.
    int iconId = other._iconId;
    // The stored account id is unsigned, so the cast makes both sides the same type before they
    // are compared.
    if (static_cast<std::uint32_t>(accountId) == own._accid) {
        figure = TongguotypeGetNowStringPic(0, false);
        iconId = own._iconId;
    } else if (accountId != kTutorialRobot && other._accid != 0) {
        figure = TongguotypeGetNowStringPic(1, false);
    } else {
        figure = TongguotypeGetNowStringPic(3, false);
    }
    auto portrait = addSprite(*this, figure, at(0.53f, 1.26f), {.scale = kFigureScale, .slot = {.z = 2}});

    // An icon id is one ahead of the stage reached. Mode 0 keeps it, so `level` means the next
    // stage; other modes subtract one to show the stage itself. Icon id 5 shows the lines of stage
    // 5 in mode 0 and of stage 4 otherwise.
    int level = mode == 0 ? iconId : iconId - 1;
    // The skill table ends at 10, so higher stages are held there; the tutorial's robot gets 10
    // whatever icon id was read.
    if (level >= 11 || accountId == kTutorialRobot) {
        level = kLastLevel;
    }
    _showPic = ReasonNowWitchNumGetStringNewJineng(level);
    _showPicPrev = ReasonNowWitchNumGetStringNewJineng(level - 1);

    // From icon id 11 on there is no next stage to set beside the current one, so the own player
    // gets the single card too.
    if (mode == 0 && own._iconId < 11) {
        // The title made earlier already stands on the right, over the next stage's lines. With
        // icon id 3 the right side lists stage 3 and the left side stage 2.
        showLines(_showPic, level, 1.2f, {0.95f, 0.9f, 0.85f});
        addSprite(*this, TongguotypeGetNowStringPic(0, true), at(1.53f, 1.26f),
                  {.scale = kFigureScale, .slot = {.z = 3}});
        addPanel(*this, frameSize, at(1.52f, 1.26f), kNextFrame, {.z = 1});
        if (isNewStage) {
            addSprite(*this, kGraduated, at(1, 1.7f));
            _isNewStage = true;
        } else {
            Addtime_action(iconId, level);
        }
        addLabel(*this, "技能:", kTitleSize, at(0.22f, 1), skill);
        showLines(_showPicPrev, level - 1, 0.22f, {0.95f, 0.9f, 0.85f});
        for (int i = 1; i <= 3; ++i) {
            _arrows[static_cast<std::size_t>(i - 1)] =
                addSprite(*this, "facePic/gameFacePicjiantou" + std::to_string(i) + ".png",
                          at(0.82f + 0.1f * static_cast<float>(i), 1.2f));
        }
        // Three steps of 0.1 seconds make a round of 0.3. The third step restores the places the
        // arrows were created at, so the loop has no jump.
        runAction(
            repeatForever(sequence(delayTime(kArrowStep), callFunc([this] { TihuanSpriteBioahaoPointOne(); }),
                                   delayTime(kArrowStep), callFunc([this] { TihuanSpriteBioahaoPointTwo(); }),
                                   delayTime(kArrowStep), callFunc([this] { TihuanSpriteBioahaoPointThree(); }))));
    } else {
        // The frame, portrait and title were placed for the left and right cards; with one card
        // they move to the middle.
        frame->setPosition(at(1, 1.26f));
        portrait->setPosition(at(1, 1.26f));
        title->setPosition(at(0.7f, 0.95f));
        showLines(_showPic, level, 0.7f, {0.9f, 0.85f, 0.8f});
    }

    auto close = addMenu(*this, {.z = 6});
    addHotspot(*close, {{0, 0}, Director::getInstance()->visibleSize()}, [this](MenuItem& item) { Backbutton(item); });
    return true;
}

void ShowreplacePlayerPic::showLines(const string_showpic& lines, int level, float x, const std::array<float, 3>& ys) {
    const LabelStyle skill{.colour = kSkillGreen, .anchor = {0, 1}};
    addLabel(*this, lines.first, kLineSize, at(x, ys[0]), skill);
    // The limits match the table: stage 0 has one line, stages 1 to 3 have two, and from 4 on
    // there are three.
    if (level > 0) {
        addLabel(*this, lines.second, kLineSize, at(x, ys[1]), skill);
    }
    if (level > 3) {
        addLabel(*this, lines.third, kLineSize, at(x, ys[2]), skill);
    }
}

float ShowreplacePlayerPic::bannerY(int level) {
    return level < 1 ? 0.7455f : level < 4 ? 0.6855f : 0.6455f;
}

void ShowreplacePlayerPic::Addtime_action(int iconId, int level) {
    auto banner = addSprite(*this, kBanner, at(1, bannerY(level)), {.slot = {.z = 1}});
    // The banner starts with no width and opens sideways. Its text follows after 0.25 + 0.2 = 0.45
    // seconds, once the banner is at full width, and both stay until the popup closes.
    banner->setScaleX(0);
    _unlockIconId = iconId;
    _unlockLines = level;
    banner->runAction(
        sequence(scaleTo(0.25f, 1), delayTime(0.2f), callFunc([this] { YidongAction(); }), delayTime(3.0f)));
}

void ShowreplacePlayerPic::YidongAction() {
    // Uses the same height rule as the banner, with the level saved in `Addtime_action`, so that
    // the text lands on it.
    addLabel(*this, ReasonNowWitchNumGetString(_unlockIconId), kUnlockSize, at(1, bannerY(_unlockLines)),
             {.colour = kYellow});
}

void ShowreplacePlayerPic::placeArrows(const std::array<float, 3>& xs) {
    for (std::size_t i = 0; i < _arrows.size(); ++i) {
        // The handles are empty in the single-card view, where no arrows are made.
        if (_arrows[i]) {
            _arrows[i]->setPosition(at(xs[i], 1.2f));
        }
    }
}

void ShowreplacePlayerPic::TihuanSpriteBioahaoPointOne() {
    // The three arrows trade the places 0.92, 1.02 and 1.12: in this step the first two move one
    // place right and the third wraps round to the left.
    placeArrows({1.02f, 1.12f, 0.92f});
}

void ShowreplacePlayerPic::TihuanSpriteBioahaoPointTwo() {
    placeArrows({1.12f, 0.92f, 1.02f});
}

void ShowreplacePlayerPic::TihuanSpriteBioahaoPointThree() {
    placeArrows({0.92f, 1.02f, 1.12f});
}

void ShowreplacePlayerPic::Backbutton(MenuItem&) {
    removeAllChildren();
    // Kept last, since it may release the last handle to the popup, after which no member may be
    // touched.
    removeFromParent();
}

} // namespace mirvo
