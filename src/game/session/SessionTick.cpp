// The session's tick, every 0.1 s on every screen: the shake-gift replies become notifications, the stamina and
// competition countdowns run, the competition is announced a minute ahead, local notices come every three
// minutes, and a duel challenged by mail opens its invitation. Also the new-day test of the platform heartbeat.

#include "engine/Director.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"

#include <ctime>

namespace mirvo {

namespace {

constexpr float kShakeNoticeDelay = 0.2f;
/// Restore times up to this are no times at all: the stamina is full.
constexpr int kNoRestoreTime = 100;
/// The competition countdown rests here once a session has opened.
constexpr float kCountdownFloor = -5.0f;
/// Open times up to this mean that no session is scheduled.
constexpr int kNoOpenTime = 10;
constexpr float kWarningSeconds = 60.0f;
constexpr float kNearNoticeSeconds = 300.0f;
/// Steps between two random local notices, less one.
constexpr int kNoticeSteps = 179;
constexpr int kPopupZ = 100;
/// What the invitation says: another game against the last opponent, or a first challenge.
constexpr char kRematchText[] = "邀请您再来一局";
constexpr char kChallengeText[] = "向您发起了挑战";

Size promptSize() {
    return {0.9f * VisibleRect::rightTop().x, 0.3f * VisibleRect::rightTop().y};
}

void showOnScene(Handle<Node> popup) {
    if (Scene* scene = Director::getInstance()->runningScene(); scene && popup) {
        scene->addChild(std::move(popup), kPopupZ);
    }
}

} // namespace

void NetWorkManager::gameRuning(float dt) {
    shakeGacha();
    clickGacha();
    FDTimeupdate(dt);
}

void NetWorkManager::shakeGacha() {
    UserData& user = store()._userData;
    if (user._isShakeAllowed) {
        user._isShakeAllowed = false;
        session::runLater(kShakeNoticeDelay, [] { session::postBare(kNotificationShakeReply); });
    }
}

void NetWorkManager::clickGacha() {
    UserData& user = store()._userData;
    if (user._isRewardAllowed) {
        user._isRewardAllowed = false;
        session::runLater(kShakeNoticeDelay, [] { session::postBare(kNotificationChestReply); });
    }
}

void NetWorkManager::FDTimeupdate(float dt) {
    DataManagement& store = mirvo::store();
    tickAccumulator -= dt;
    if (tickAccumulator <= 0) {
        // Once a second. The overshoot is dropped, so steady ticks make a step of every tenth.
        if (store._brainRestoreTime > kNoRestoreTime ||
            store._userData._OwnInformation._brain < MoneyBar::kStaminaBound) {
            if (--store._brainCountdown == -1) {
                session::postBare(kUpdateStamina);
                store._brainCountdown = MoneyBar::kStaminaSeconds;
            }
        }
        if (store._fdOpenTime > kNoOpenTime && store._fdCountdown > kCountdownFloor) {
            store._fdCountdown -= 1.0f;
        }
        if (store._fdCountdown == kWarningSeconds && store.GetSceneType() != SCENE_FDENTER &&
            store.GetSceneType() != SCENE_GAME && !store.getIsNewbieGuide() && !store.getIsPVENewbieGuide()) {
            showOnScene(routes().competitionStartFrame(promptSize()));
        }
        tickAccumulator = 1.0f;
        ++noticeTickCount;
        if (store._fdCountdown == kNearNoticeSeconds) {
            noticeTickCount = 0;
            randLocalNotice(2);
        } else if (noticeTickCount > kNoticeSteps) {
            noticeTickCount = 0;
            randLocalNotice(1);
        }
    }

    if (store.GetIsShowPKmessageKuang() && !store.IsCapacityIsOn() && store.GetIsGetPkmail() &&
        store.GetSceneType() != SCENE_GAME) {
        // The flag holds off a second invitation until this one is answered; with nothing to show, it stays off.
        const PKMailData& mail = store.GetPKMail();
        const bool rematch =
            mail._senderId != 0 && static_cast<int>(mail._senderId) == store._userData._OpponentInformation._accid;
        if (auto invitation = routes().rematchInvitationFrame(mail._senderName, rematch ? kRematchText : kChallengeText,
                                                              static_cast<int>(mail._pkInfo.type()), promptSize())) {
            store.SetIsCapacityIsOn(true);
            showOnScene(std::move(invitation));
        }
    }
}

bool NetWorkManager::is_the_same_day(std::uint32_t serverTime) {
    lastServerTime = curServerTime;
    curServerTime = serverTime;
    if (lastServerTime == 0) {
        return true;
    }
    const auto last = static_cast<std::time_t>(lastServerTime);
    const auto now = static_cast<std::time_t>(curServerTime);
    std::tm lastDay{};
    std::tm today{};
    ::localtime_r(&last, &lastDay);
    ::localtime_r(&now, &today);
    return lastDay.tm_mday == today.tm_mday;
}

} // namespace mirvo
