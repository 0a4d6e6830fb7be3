// Opening a card: the refresh from the last rank list, the choice between drawing at once, asking the server and
// drawing a robot, the build once the reply is in, and the actions of the card's buttons.

#include "game/screens/social/PlayerInfo.h"

#include "engine/Actions.h"
#include "engine/NotificationCentre.h"
#include "engine/Sprite.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/social/SocialTexts.h"
#include "game/session/SessionNotifications.h"

#include <algorithm>
#include <limits>

namespace mirvo {
namespace {

constexpr float kBuildDelay = 0.02f;
constexpr int kContentZ = 2;
constexpr int kPortraitPopupZ = 10;
constexpr int kTipZ = 20;
/// The main menu's entries that open the own card.
constexpr int kMenuOwnZone = 306;
constexpr int kMenuPortrait = 313;

/// A rank row's count as a card keeps it: the server sends it as an unsigned 32-bit field.
std::uint32_t cardCount(std::int64_t count) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

Handle<PlayerInfo> PlayerInfo::create(int mode, std::int64_t accid) {
    auto popup = std::make_shared<PlayerInfo>();
    return popup->init(mode, accid) ? popup : nullptr;
}

bool PlayerInfo::init(int mode, std::int64_t accid) {
    observe(kNotificationPlayerZone, [this](const Value&) { httpGetMessage(); });
    m_mode = mode;
    m_accid = accid;
    m_rankedRow = refreshFromRanking();

    m_contentLayer = Layer::create();
    addChild(m_contentLayer, kContentZ);
    m_contentLayer->addChild(Node::create(), kContentZ, kDelayCarrierTag);

    if (accid >= kFirstPlayerAccountId) {
        // The own card asks too, every time: the figures of the login are old after a game.
        if (mode == kOwnCard || mode == kFriendCard || mode == kOtherCard) {
            sendMessage(accid);
        }
    } else {
        robotZone(accid == kTutorialRobotId ? 1 : 0);
    }
    return true;
}

bool PlayerInfo::refreshFromRanking() {
    DataManagement& data = store();
    const RankingList& ranking = data._userData._RankingList;
    PlayerZoneInfo& own = data._userData._PlayerZoneInfo;
    PlayerZoneInfo& viewed = data._userData._OtherZoneInfo;
    const std::size_t rows = std::min({ranking.v_accid.size(), ranking.v_iq.size(), ranking.v_iconId.size(),
                                       ranking.v_nickname.size(), ranking.v_gender.size()});
    bool described = false;
    for (std::size_t i = 0; i < rows; ++i) {
        if (ranking.v_accid[i] != m_accid) {
            continue;
        }
        if (static_cast<std::int64_t>(own._accid) == m_accid) {
            // A list may be older than the player's last game: it never takes wisdom or a stage away.
            own._wisdom = std::max(own._wisdom, cardCount(ranking.v_iq[i]));
            own._iconId = std::max(own._iconId, ranking.v_iconId[i]);
        } else {
            viewed._wisdom = cardCount(ranking.v_iq[i]);
            viewed._iconId = ranking.v_iconId[i];
            viewed._nickname = ranking.v_nickname[i];
            viewed._gender = static_cast<std::uint32_t>(std::max(0, ranking.v_gender[i]));
            described = true;
        }
    }
    return described;
}

void PlayerInfo::sendMessage(std::int64_t accid) {
    msg::GetPlayerZoneReq request;
    request.set_query_id(static_cast<std::uint32_t>(accid));
    m_replyPending = true;
    sendRequest(ConnectionKind::Platform, MessageId::GetPlayerZoneReq, request);
}

void PlayerInfo::httpGetMessage() {
    // Only the reply to this popup's own request builds it, and only once: a late reply for another player, or a
    // second one, changes nothing here.
    if (!m_replyPending || m_isBuilt || static_cast<std::int64_t>(store()._userData._OtherZoneInfo._accid) != m_accid) {
        return;
    }
    m_replyPending = false;
    if (auto carrier = m_contentLayer->childByTag(kDelayCarrierTag)) {
        carrier->runAction(sequence(delayTime(kBuildDelay), callFunc([this] { dealyTimeCreateLayer(); })));
    }
}

void PlayerInfo::dealyTimeCreateLayer() {
    m_contentLayer->addChild(BlockLayer::create());
    if (m_mode == kFriendCard || m_mode == kOtherCard) {
        AddPlayerMyFriendZone();
    } else {
        AddPlayerMySelfZone();
    }
}

void PlayerInfo::BackMenu() {
    DataManagement& data = store();
    if (data._menuTag == kMenuOwnZone || data._menuTag == kMenuPortrait) {
        data._menuTag = kMenuClosed;
        MusicManager::getInstance()->playEffect(Sound::Back);
    }
    unscheduleUpdate();
    removeAllChildren();
    removeFromParent();
}

void PlayerInfo::Chuliaddfriend() {
    if (m_mode == kFriendCard) {
        dekateFriendSedMessage(m_accid);
        return;
    }
    store()._isAddFriendFromZone = true;
    store().setDateToServerAddFriends(static_cast<int>(m_accid));
}

void PlayerInfo::dekateFriendSedMessage(std::int64_t accid) {
    msg::DelFriendReq request;
    request.set_accid(static_cast<std::uint32_t>(accid));
    sendRequest(ConnectionKind::Platform, MessageId::DelFriendReq, request);
}

void PlayerInfo::AddShowplacePlayerPic() {
    if (auto popup = routes().portraitScreen(m_mode, m_accid, false)) {
        addChild(popup, kPortraitPopupZ);
    }
}

void PlayerInfo::httpGetMessage_addplayer() {
    DataManagement& data = store();
    data._isAddFriendFromZone = false;
    const PlayerZoneInfo& viewed = data._userData._OtherZoneInfo;
    auto& friends = data._userData._friendVec;
    const bool known = std::any_of(friends.begin(), friends.end(),
                                   [&viewed](const FriendData& entry) { return entry._accid == viewed._accid; });
    if (!known) {
        FriendData added;
        added._iconId = viewed._iconId;
        added._accid = viewed._accid;
        added._gender = viewed._gender;
        added._title = viewed._title;
        added._wisdom = viewed._wisdom;
        added._nickname = viewed._nickname;
        friends.push_back(std::move(added));
    }
    tip("关注好友成功");
    hideFollowButton();
}

void PlayerInfo::htttGetMessage_delatefriend() {
    auto& friends = store()._userData._friendVec;
    const auto found = std::find_if(friends.begin(), friends.end(), [this](const FriendData& entry) {
        return static_cast<std::int64_t>(entry._accid) == m_accid;
    });
    if (found != friends.end()) {
        friends.erase(found);
    }
    tip("取消关注成功");
    hideFollowButton();
    NotificationCentre::getInstance()->post(kNotificationRefreshFriends, Value(kNotificationRefreshFriends));
}

void PlayerInfo::hideFollowButton() {
    if (m_followItem) {
        m_followItem->setEnabled(false);
        m_followItem->setVisible(false);
    }
}

void PlayerInfo::tip(const std::string& text) {
    if (auto box = GameCapacity::createTipFrame(text)) {
        box->setPosition(0, 0);
        addChild(box, kTipZ);
    }
}

} // namespace mirvo
