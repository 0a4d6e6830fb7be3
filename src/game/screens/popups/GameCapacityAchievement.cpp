// The popup that announces an achievement the moment it is reached, over whatever screen is running.

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/screens/popups/GameCapacity.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr Color3B kAchievementTitle{243, 195, 65};
/// The badge sits this far in from the frame's lower-left corner.
constexpr float kBadgeInset = 20;

} // namespace

Handle<GameCapacity> GameCapacity::createNewAchieve(int id) {
    return build([id](GameCapacity& popup) { return popup.initNewAchieve(id); });
}

bool GameCapacity::initNewAchieve(int id) {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    setContentSize(Director::getInstance()->visibleSize());
    addBlocker(*this);
    addDimmer(*this, 255); // fully opaque: the screen behind gives way to the announcement
    auto frame = addPanel(*this, {0.694f * width, 0.24f * height}, {VisibleRect::center().x, 0.619f * height},
                          kPopupFrame, {.z = 1});
    const Size size = frame->contentSize();

    // The badges come with the start-up atlases; without its frame the popup shows no badge rather than a
    // placeholder.
    const std::string badge = fmt::format("AchieveMenu{}.png", id);
    if (SpriteFrameCache::getInstance()->contains(badge)) {
        addFrameSprite(*frame, badge, {kBadgeInset, kBadgeInset}, {.anchor = {0, 0}, .slot = {.z = 1}});
    }
    addLabel(*frame, "达成成就", 0.037f * width, {0.5f * size.width, 0.8587f * size.height}, {.slot = {.z = 1}});
    addLabel(*frame, getAchieveStr(id), 0.056f * width, {0.5f * size.width, 0.6413f * size.height},
             {.colour = kAchievementTitle, .slot = {.z = 1}});
    addLabel(*frame, getAchieveWay(id), 0.037f * width, {0.68f * size.width, 0.3696f * size.height},
             {.wrapWidth = 0.573f * size.width, .align = TextAlign::Left, .slot = {.z = 1}});

    auto menu = addMenu(*this, {.z = 2});
    const auto fontSize = static_cast<float>(static_cast<int>(0.0648f * width));
    const auto pressedSize = static_cast<float>(static_cast<int>(0.9f * 0.0648f * width));
    // The OK only closes the popup, so Escape presses it too.
    addButton(*menu, kActionButton, "确 定", {VisibleRect::center().x, 0.453f * height},
              [this](MenuItem& item) { NewAchieveCallback(item); },
              {.fontSize = fontSize, .pressedFontSize = pressedSize, .scale = 0.8f})
        ->setRole(ButtonRole::Back);
    return true;
}

void GameCapacity::NewAchieveCallback(MenuItem&) {
    removeFromParent();
}

} // namespace mirvo
