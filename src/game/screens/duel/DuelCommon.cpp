#include "game/screens/duel/DuelCommon.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {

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

} // namespace mirvo
