/*
 * Passes calls from the game to the connected host and writes the host's reports into the game.
 * Outgoing calls go through Seam<HostBridge>, which is checked for a connection before each use.
 * Incoming reports update the data store, post a notification or send a request to the server.
 */
#include "game/kit/HostBridge.h"

#include "engine/Log.h"
#include "engine/NotificationCentre.h"
#include "game/kit/Sharing.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "tables/TextHelpers.h"

namespace mirvo {

void CallToJava::CalltoJava(int code, int second, const std::string& text, const std::string& extra) {
    // The texts stay out of the log: a copied prize code is the player's own.
    if (!Seam<HostBridge>::isConnected()) {
        log::info("No host to take call {} ({})", code, second);
        return;
    }
    log::debug("Calling the host with {} ({}), texts of {} and {} bytes", code, second, text.size(), extra.size());
    Seam<HostBridge>::get().call(code, second, text, extra);
}

std::string gestureHint(PhoneGesture gesture) {
    // The check has to come before get(); with no host the hint is simply empty.
    return Seam<HostBridge>::isConnected() ? Seam<HostBridge>::get().gestureHint(gesture) : std::string();
}

namespace host {

void ReturnPoint(const std::string& first, const std::string& second, const std::optional<std::string>& city) {
    DataManagement& store = *DataManagement::getInstance();
    OwnInformation& own = store._userData._OwnInformation;
    own._pointCallData = first;
    own._pointData = second;
    // Both location texts are stored either way; just the city depends on what the host could
    // give.
    if (city) {
        own._city = *city;
    } else {
        store.setName();
    }
}

void getGiftResult() {
    NotificationCentre::getInstance()->post(kNotificationYaoLiWu);
}

void getNetState(const std::string& state) {
    DataManagement::getInstance()->_isNetworkOn = I_StdStringToInt(state) != 0;
}

void getImei(const std::optional<std::string>& deviceId) {
    if (deviceId) {
        DataManagement::getInstance()->_imei = *deviceId;
    }
}

void SharedSuccseeIsOk(const std::string& result) {
    msg::HeartbeatAction back;
    back.set_is_suspend(1);
    sendRequest(ConnectionKind::Platform, MessageId::HeartbeatAction, back);
    // The heartbeat above goes out for every result, while "1" alone leads on to GoBackmessage; a
    // result of "0" ends here.
    if (I_StdStringToInt(result) == 1) {
        C_share::getInstace()->GoBackmessage();
    }
}

} // namespace host

} // namespace mirvo
