/*
 * Shows one achievement in a popup and, once it is finished, lets the player wear its title.
 * createLayer builds the popup and runs init, which first has getTotalNum2 load the target and the
 * progress, then picks one of two layouts by comparing them. An unfinished achievement gets a
 * progress bar and an OK that only closes; a finished one gets a use button, with the tutorial's
 * guide over it when that stage is on. useTheAchieve moves the tutorial on, sends the choice to
 * the server and updates the local title before closing.
 */
#include "game/screens/rewards/AchieveBombbox.h"

#include "engine/NotificationCentre.h"
#include "engine/ProgressTimer.h"
#include "game/kit/Builders.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/rewards/AchieveSystem.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kBarBack[] = "AchieveSystem/jindutiao_bg.png";
constexpr char kBar[] = "AchieveSystem/jindutiao.png";
constexpr char kEarnsTitle[] = "获得称号";
constexpr Color3B kTitleColour{243, 195, 65};
constexpr Color3B kGrey{160, 160, 170};
// Well above the panel at 1 and the menu at 2, so the guide is drawn over both.
constexpr int kGuideZ = 100;
constexpr int kMenuZ = 2;
/// The tutorial's stage while it points at the first achievement, and once its title is worn.
constexpr int kTutorialOn = 1;
constexpr int kTutorialDone = 3;
constexpr int kFirstAchievement = 1;

} // namespace

// The layer is its own dimmer: black at an opacity of 200 out of 255 over the visible area, which
// is why init adds a blocker but no dimmer.
AchieveBombbox::AchieveBombbox() : ColorLayer({0, 0, 0, 200}, VisibleRect::getVisibleRect().size) {}

Handle<AchieveBombbox> AchieveBombbox::createLayer(int id) {
    auto popup = std::make_shared<AchieveBombbox>();
    return popup->init(id) ? popup : nullptr;
}

// An unknown id leaves both numbers as they were.
void AchieveBombbox::getTotalNum2(int id) {
    if (!findAchievement(id)) {
        return;
    }
    const AchievementProgress progress = achievementProgress(id, store().getUserInfo()._achieveNum);
    _targetNum = progress.target;
    _progressNum = progress.value;
}

bool AchieveBombbox::init(int id) {
    _achieveId = id;
    addBlocker(*this, {.z = -1});
    getTotalNum2(id);

    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    const Vec2 centre = VisibleRect::center();
    auto panel = addPanel(*this, {0.694f * right, 0.24f * top}, {centre.x, 0.619f * top}, kPopupFrame, {.z = 1});
    const Size size = panel->contentSize();
    const float w = size.width;
    const float h = size.height;

    auto icon = Sprite::createWithFrame(fmt::format("AchieveMenu{}.png", id));
    const Size iconSize = icon->contentSize();
    // Positions mean the icon's centre, so this keeps a margin of 20 from the panel's left and top
    // edges. An icon of 100 by 100 in a panel 300 high lands at (70, 230).
    icon->setPosition(iconSize.width / 2 + 20, h - iconSize.height / 2 - 20);
    panel->addChild(icon, 1);
    // The icon's colour follows getTotalNum, while the texts and the button follow isDone below; a
    // change to what counts as finished has to reach both.
    if (!getTotalNum(id)) {
        graySprite(*icon);
    }

    // Reaching the target exactly counts as finished: 10 of 10 is done, 9 of 10 is not.
    const bool isDone = !(_progressNum < _targetNum);
    _text = getAchieveWay(id);
    addLabel(*panel, _text, 0.037f * right, {0.68f * w, 0.728f * h},
             {.colour = isDone ? kGrey : kWhite, .wrapWidth = 0.573f * w, .slot = {.z = 1}});
    // _text is reused, so the label with the task must have been made before this overwrites it.
    _text = getAchieveStr(id);
    // Both title lines sit 0.109 of the panel's height higher while unfinished, making room for
    // the bar at 0.152.
    addLabel(*panel, kEarnsTitle, 0.028f * right, {0.5f * w, (isDone ? 0.413f : 0.522f) * h},
             {.colour = isDone ? kWhite : kGrey, .slot = {.z = 1}});
    addLabel(*panel, _text, 0.056f * right, {0.5f * w, (isDone ? 0.282f : 0.391f) * h},
             {.colour = kTitleColour, .slot = {.z = 1}});

    auto menu = addMenu(*this, {.z = kMenuZ});
    // The panel's lower edge is at 0.619 - 0.24 / 2 = 0.499 of the top, so the button's centre
    // falls just beneath it.
    const Vec2 buttonAt{centre.x, 0.453f * top};
    if (!isDone) {
        auto back = addSprite(*panel, kBarBack, {0.66f * w, 0.152f * h}, {.slot = {.z = 2}});
        auto bar = ProgressTimer::create(Sprite::create(kBar));
        bar->setType(ProgressTimer::Type::Bar);
        // The midpoint at the left edge and a change rate along x alone make the bar grow from
        // left to right at full height.
        bar->setMidpoint({0, 1});
        bar->setBarChangeRate({1, 0});
        // Converting first avoids integer division: 1 of 3 fills the bar to 33.3 and prints 33%.
        // The printed figure drops the fraction, so 999 of 1000 reads 99%. The test keeps a target
        // of 0 from being a divisor.
        const double percent = _targetNum > 0 ? static_cast<double>(_progressNum) * 100 / _targetNum : 0;
        bar->setPercentage(static_cast<float>(percent));
        bar->setPosition(0.66f * w, back->position().y);
        panel->addChild(bar, 3);
        addLabel(*panel, fmt::format("完成度:{}%", static_cast<int>(percent)), 0.037f * right,
                 {0.187f * w, back->position().y}, {.slot = {.z = 3}});
        // The OK only closes the popup, so Escape presses it too.
        addButton(*menu, kActionButton, "确 定", buttonAt, [this](MenuItem&) { sureTheAchieve(); },
                  {.fontSize = static_cast<float>(static_cast<int>(0.051f * right)),
                   .pressedFontSize = static_cast<float>(static_cast<int>(0.051f * 0.9f * right))})
            ->setRole(ButtonRole::Back);
        return true;
    }
    auto use = addButton(*menu, kActionButton, "使 用", buttonAt, [this](MenuItem&) { useTheAchieve(); },
                         {.fontSize = 55, .pressedFontSize = 49});
    if (id == kFirstAchievement && store()._newAchieveId == kTutorialOn) {
        const Vec2 point = VisibleRect::center();
        auto guide = NewbieGuide::create({1.2f * point.x, 1.3f * point.y});
        addChild(guide, kGuideZ);
        const Size buttonSize = use->contentSize();
        // The corner passed is the button's lower left: for a centre of (500, 900) and a size of
        // 200 by 100 it is (400, 850).
        guide->MengBan(false, {buttonAt.x - buttonSize.width / 2, buttonAt.y - buttonSize.height / 2}, buttonSize);
        guide->CreateShouAni(buttonAt);
        guide->AddjuqingByID(ST_ACHIEVEMENT_POPUP);
        guide->SetShouzhiVisible(false);
    }
    return true;
}

void AchieveBombbox::sureTheAchieve() {
    removeFromParent();
}

void AchieveBombbox::useTheAchieve() {
    DataManagement& data = store();
    if (data._newAchieveId == kTutorialOn && _achieveId == kFirstAchievement) {
        // The stage changes before the notification goes out, so observers already find it done,
        // and using the title again does not post a second time.
        data._newAchieveId = kTutorialDone;
        NotificationCentre::getInstance()->post(kNotificationAchieveNewbie2);
    }
    msg::SetShowAchievementReq request;
    request.set_id(static_cast<std::uint32_t>(_achieveId));
    sendRequest(ConnectionKind::Platform, MessageId::SetShowAchievementReq, request);
    // The title shows at once, wherever the player's name does.
    data._userData._PlayerZoneInfo._title = static_cast<std::uint32_t>(_achieveId);
    // Closing comes last because _achieveId is read up to this point.
    removeFromParent();
}

} // namespace mirvo
