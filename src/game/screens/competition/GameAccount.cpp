/*
 * Builds the result popup in init, then leaves the caller to fill it in: create makes the panel
 * with the finished wording and an empty time, SetTime writes the time, and SetRank swaps title
 * and notice for the unfinished wording when the rank calls for it. The task is counted in init,
 * so each popup created counts once, whatever rank follows.
 */
#include "game/screens/competition/GameAccount.h"

#include "game/kit/Builders.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr Color3B kOrange{255, 165, 0};
constexpr Color3B kRed{255, 60, 60};
constexpr int kTextZ = 3;
constexpr int kButtonZ = 4;

} // namespace

Handle<GameAccount> GameAccount::create() {
    auto popup = std::make_shared<GameAccount>();
    return popup->init() ? popup : nullptr;
}

bool GameAccount::init() {
    addDimmer(*this);
    const Vec2 centre = VisibleRect::center();
    const Vec2 corner = VisibleRect::rightTop();
    const Size size{0.65f * corner.x, 0.3f * corner.y};
    auto panel = addPanel(*this, size, {centre.x, 1.2f * centre.y});
    m_titleLabel = addLabel(*panel, "完成所有答题！", 60, {size.width / 2, 0.8f * size.height},
                            {.colour = kOrange, .face = FontFace::Display, .slot = {.z = kTextZ}});
    addLabel(*panel, "用时：", 50, {0.4f * size.width, 0.55f * size.height});
    m_timeLabel = addLabel(*panel, "", 50, {0.6f * size.width, 0.55f * size.height}, {.slot = {.z = kTextZ}});

    auto menu = addMenu(*this, {.z = kButtonZ});
    addButton(*menu, kActionButton, "知道了", {centre.x, 0.8f * centre.y},
              [](MenuItem&) {
                  // The handler captures nothing of the popup, so it does not depend on the popup
                  // outliving the change of screen.
                  routes().openMainMenu();
                  MusicManager::getInstance()->playMusic(Music::Outside);
                  DataManagement::getInstance()->setBackgroundMusic(true, false);
              },
              {.fontSize = 70, .pressedFontSize = 63, .slot = {.tag = kButtonTag}});

    DataManagement::getInstance()->LookForTask(TASK_FD_GAME, 1);
    m_noticeLabel = addLabel(*panel, "奖励结果以邮件通知为准！", 40, {size.width / 2, 0.23f * size.height},
                             {.colour = kRed, .slot = {.z = kTextZ}});
    // Nothing beneath the result answers a touch any more.
    addBlocker(*this);
    return true;
}

void GameAccount::SetTime(float seconds) {
    m_timeLabel->setText(fmt::format("{:.2f}{}", seconds, "秒"));
}

void GameAccount::SetRank(std::int64_t rank) {
    // The constant is the positive number 4294962763, that is 4294967296 − 4533, so a signed −4533
    // is a different rank. The change is one-way: a later rank does not bring the first wording
    // back.
    if (rank == kUnfinishedRank) {
        m_titleLabel->setText("很遗憾!未完成答题！");
        m_noticeLabel->setText("您离奖励差一步！继续努力吧！");
    }
}

} // namespace mirvo
