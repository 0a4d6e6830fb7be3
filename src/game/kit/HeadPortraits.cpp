/*
 * Builds a framed head and opens a player card when it is touched. Init fixes the picture from the
 * portrait id and registers the touch listener; the account comes from the node's tag, and the
 * friend list decides which of two cards the routes are asked for.
 */
#include "game/kit/HeadPortraits.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"

#include <algorithm>
#include <cstdint>

namespace mirvo {
namespace {

constexpr char kFrame[] = "PublicUI/p_headframe.png";
constexpr char kRobotPicture[] = "PublicUI/manicon/beirejiadehaiziwoman.png";
constexpr float kPictureScale = 0.6f;
constexpr int kFriendCard = 1;
constexpr int kOtherPlayerCard = 2;

bool isFriend(int accountId) {
    const auto& friends = DataManagement::getInstance()->getUserInfo()._friendVec;
    return std::any_of(friends.begin(), friends.end(), [accountId](const FriendData& entry) {
        // Compared as 64 bits, so that a stored id too large for an int is not cut down to match
        // another account.
        return static_cast<std::int64_t>(entry._accid) == accountId;
    });
}

} // namespace

Handle<HeadPortraits> HeadPortraits::crateHead(int iconId, int sex) {
    auto portrait = std::make_shared<HeadPortraits>();
    return portrait->Init(iconId, sex) ? portrait : nullptr;
}

bool HeadPortraits::Init(int iconId, int sex) {
    setTexture(kFrame);
    m_iconId = iconId;
    log::debug("id:{},sex:{}", iconId, sex);
    if (iconId != kFrameOnly) {
        // The robot's id is tested first, so it never reaches the lookup by portrait id and sex.
        m_picture = Sprite::create(iconId == kRobot ? std::string(kRobotPicture) : TongguoFacPicGetString(iconId, sex));
        const Size size = contentSize();
        m_picture->setScale(kPictureScale);
        m_picture->setPosition(size.width / 2, size.height / 2);
        addChild(m_picture);
    }
    auto listener = TouchListener::create();
    listener->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    addTouchListener(listener);
    return true;
}

bool HeadPortraits::onTouchBegan(const Touch& touch) {
    // A head that names no account is a picture only: a card of the untagged id would be made up.
    if (m_iconId == kFrameOnly || tag() == kNoTag) {
        return false;
    }
    const Vec2 local = fromScene(touch.location);
    // Without a picture the rectangle has no size, so there is no area to hit.
    const Rect frame{{0, 0}, hasPicture() ? spriteFrame()->size() : Size{}};
    Scene* scene = Director::getInstance()->runningScene();
    if (frame.contains(local) && scene) {
        // Read at the touch and not in Init, so the screen can set the tag after crateHead has
        // returned.
        const int accountId = tag();
        if (auto card = routes().playerCard(isFriend(accountId) ? kFriendCard : kOtherPlayerCard, accountId)) {
            scene->addChild(card);
        }
    }
    // Also the answer when the finger missed the frame or no card was made.
    return true;
}

} // namespace mirvo
