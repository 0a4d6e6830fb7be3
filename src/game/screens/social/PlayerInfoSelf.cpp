// The player's own card: the name in the VIP colour, the statistics, and the VIP time left, kept up to date on
// every frame while the card is open.

#include "game/kit/Builders.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/SocialTexts.h"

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

Vec2 ofCentre(float x, float y) {
    const Vec2 centre = VisibleRect::center();
    return {x * centre.x, y * centre.y};
}

} // namespace

void PlayerInfo::AddPlayerMySelfZone() {
    m_isBuilt = true;
    DataManagement& data = store();
    if (!data._isZoneShown) {
        // The rank is not in the login data: the first card of the run takes it from the server's card.
        data._isZoneShown = true;
        data._userData._PlayerZoneInfo._rank = data._userData._OtherZoneInfo._rank;
    }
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
