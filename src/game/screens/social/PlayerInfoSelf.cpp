// The player's own card: the name in the VIP colour, the statistics as the server counts them when the card
// opens, and the VIP time left, kept up to date on every frame while the card is open.

#include "game/kit/Builders.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/SocialTexts.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr Color3B kPaleBlue{186, 222, 251};
constexpr Color3B kRed{255, 0, 0};
constexpr int kVipZ = 3;

const PlayerZoneInfo& ownCard() {
    return store()._userData._PlayerZoneInfo;
}

std::int64_t vipLeft() {
    return static_cast<std::int64_t>(ownCard()._vip) - store()._serverTime;
}

/// The server's card of the player, just asked for, brings the rank, which the login data lacks, and the games
/// counted since the login; wisdom and the stage only ever grow, whichever of the two is newer.
void takeServersFigures(const PlayerZoneInfo& reply, PlayerZoneInfo& own) {
    if (reply._accid != own._accid) {
        return;
    }
    own._rank = reply._rank;
    own._gameNum = reply._gameNum;
    own._pkNum = reply._pkNum;
    own._pkWinNum = reply._pkWinNum;
    own._fdNum = reply._fdNum;
    own._pkWeekUp = reply._pkWeekUp;
    own._pkWeekDown = reply._pkWeekDown;
    own._level = std::max(own._level, reply._level);
    own._wisdom = std::max(own._wisdom, reply._wisdom);
}

Vec2 ofCentre(float x, float y) {
    const Vec2 centre = VisibleRect::center();
    return {x * centre.x, y * centre.y};
}

} // namespace

void PlayerInfo::AddPlayerMySelfZone() {
    m_isBuilt = true;
    DataManagement& data = store();
    data._isZoneShown = true;
    takeServersFigures(data._userData._OtherZoneInfo, data._userData._PlayerZoneInfo);
    AddFacePicAndCut();
    ADDVIPTimeShow();
    addCardFrame();
    const PlayerZoneInfo& card = ownCard();
    addLabel(*m_contentLayer, "ID:", std::to_string(card._accid), "", ofCentre(1.1f, 1.6f), 55, kPaleBlue);
    ADDVIPplayerName(*m_contentLayer);
    addStatistics(card);
    addCardDecoration();
}

void PlayerInfo::ADDVIPTimeShow() {
    scheduleUpdate();
    // A VIP time that has run out shows no line at all.
    if (ownCard()._vip == 0 || vipLeft() <= 0) {
        return;
    }
    m_vipCaption = mirvo::addLabel(*m_contentLayer, "VIP剩余:", 50, ofCentre(1.1f, 1.12f),
                                   {.colour = kRed, .anchor = {0, 1}, .slot = {.z = kVipZ}});
    m_vipTimeLabel = mirvo::addLabel(*this, vipTimeText(vipLeft()), 55, ofCentre(1.5f, 1.12f),
                                     {.colour = kRed, .anchor = {0, 1}, .slot = {.z = kVipZ}});
    m_isVipShown = true;
}

void PlayerInfo::ADDVIPplayerName(Node& node) {
    addLabelname(node, ownCard()._nickname, "", "", ofCentre(1.1f, 1.72f), 55, VIPIsKaiTong() ? kRed : kPaleBlue);
}

void PlayerInfo::update(float) {
    RefreVip();
}

void PlayerInfo::RefreVip() {
    const bool running = ownCard()._vip != 0 && vipLeft() > 0;
    if (!m_isVipShown) {
        if (running) {
            // VIP began while the card is open: the line comes, and the name in red over the old one.
            unscheduleUpdate();
            ADDVIPTimeShow();
            ADDVIPplayerName(*m_contentLayer);
        }
        return;
    }
    if (!running) {
        m_vipCaption->setVisible(false);
        m_vipTimeLabel->setVisible(false);
        return;
    }
    m_vipCaption->setVisible(true);
    m_vipTimeLabel->setVisible(true);
    m_vipTimeLabel->setText(vipTimeText(vipLeft()));
}

} // namespace mirvo
