/*
 * Holds the steps and the row geometry that the topic list and the inbox have in common. The
 * functions keep no state of their own: they work on DataManagement, measure the row pictures
 * afresh on each call, and take the remembered scroll shift from the caller by reference.
 */
#include "game/screens/duel/DuelCommon.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr char kRowFrame[] = "RankingList/kuang_xiao.png";
constexpr char kStrip[] = "Game/pkmenubg.png";
constexpr float kOpenRowGrowth = 1.5f;
constexpr float kStripAt = 0.45f;
/// The least room between the strip and the frame above it, and the next row below it.
constexpr float kStripGap = 4;

float heightOf(const char* picture) {
    return Sprite::create(picture)->contentSize().height;
}

} // namespace

float openRowHeight(float rowHeight) {
    // With a row of 120, a frame of 110 and a strip of 80, 1.5 × 120 = 180 falls short of 110 + 80
    // + 8 = 198, so the row opens to 198.
    return std::max(kOpenRowGrowth * rowHeight, heightOf(kRowFrame) + heightOf(kStrip) + 2 * kStripGap);
}

float openRowStripY(float openHeight) {
    const float frame = heightOf(kRowFrame);
    // In an open row of 198 with a frame of 110, 88 remain below the frame. The centre is the
    // smaller of 49.5 and 44, so a strip of 80 spans 4 to 84.
    return std::min(kStripAt * frame, std::max(0.0f, openHeight - frame) / 2);
}

bool checkStamina(Node& screen) {
    if (DataManagement::getInstance()->getUserInfo()._OwnInformation._brain >= 1) {
        return true;
    }
    if (auto popup = GameCapacity::createUnhaveTiliFrame(kNoStaminaText, {0, 0})) {
        screen.addChild(popup, kNoStaminaZ);
    }
    return false;
}

void sendStartMatch(int topic) {
    DataManagement& store = *DataManagement::getInstance();
    store._topicType = topic;
    msg::StartMatchReq request;
    request.set_model(msg::GM_PVP);
    request.set_type(static_cast<std::uint32_t>(topic));
    sendRequest(ConnectionKind::Platform, MessageId::StartMatchReq, request);
}

void sendChallenge(int enemyId, int topic) {
    DataManagement::getInstance()->setDateToServerChallengeFriend(enemyId, topic);
}

void sendReadMail(const std::vector<std::uint64_t>& mailIds, std::optional<msg::MailOpt> option) {
    msg::ReadMailReq request;
    for (const std::uint64_t id : mailIds) {
        request.add_mail_id(id);
    }
    // The server reads a request without an option as a plain reading.
    if (option) {
        request.set_opt(*option);
    }
    sendRequest(ConnectionKind::Platform, MessageId::ReadMailReq, request);
}

void openScene(Handle<Scene> scene) {
    Director::getInstance()->replaceScene(std::move(scene));
}

float offsetKeepingRowsAbove(bool opened, float offsetBefore, float growth, float& shift) {
    if (!opened) {
        shift = 0;
        return offsetBefore + growth;
    }
    // Suppose the growth is 78 and the offset −300. Opening gives −378 and a shift of 78;
    // switching to another row gives −378 − 78 + 78 = −378; closing then returns to −300.
    const float offset = offsetBefore - growth + shift;
    shift = growth;
    return offset;
}

} // namespace mirvo
