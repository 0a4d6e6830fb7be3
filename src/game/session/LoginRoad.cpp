// The road from the login screen to the platform and on to a battle: the choice of a login server, the
// connects, the login reply, the entries, and the silent login again when the platform connection drops.

#include "engine/Clock.h"
#include "engine/Credentials.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "game/model/Presenter.h"
#include "game/model/SettingsKeys.h"
#include "game/net/NetManager.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"

#include <algorithm>
#include <cstdlib>

namespace mirvo {

namespace {

constexpr char kLoginListFile[] = "LoginInfo.plist";
constexpr char kNoServerText[] = "服务器维护中...";
constexpr char kBadReplyText[] = "服务器的应答有误，请稍后再试";
constexpr int kNoServerTipZ = 100;

/// The entry numbers from 1 to `count` that the list holds, in rising order. A count or a number far beyond
/// the entries there are adds nothing: the list comes from the configuration server, and a count of two
/// thousand million must not make as many empty servers.
std::vector<int> listedEntries(const ValueMap& list, int count) {
    std::vector<int> entries;
    for (const auto& [key, value] : list) {
        char* end = nullptr;
        const long number = std::strtol(key.c_str(), &end, 10);
        if (!key.empty() && *end == '\0' && key[0] != '0' && number >= 1 && number <= count) {
            entries.push_back(static_cast<int>(number));
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void connectTo(NetManager& connection, const std::string& ip, int port) {
    InetAddress address;
    address.setIp(ip);
    address.setPort(static_cast<std::uint16_t>(port));
    connection.setInetAddress(address);
    connection.connect();
}

} // namespace

void NetWorkManager::initLoginIPAndPort() {
    DataManagement& store = mirvo::store();
    store.LoginIpVec.clear();
    store.LoginPortVec.clear();
    store.LoginIndexVec.clear();

    // The login screen keeps where the current list lies, downloaded or copied; the packaged one otherwise.
    std::string path = DataManagement::getXmlString(keys::kLoginInfoAddress);
    if (path.empty()) {
        path = kLoginListFile;
    }
    const Value list(FileUtils::getInstance()->readDictionary(path));
    store.LoginNum = list["num"].asInt();
    for (const int entry : listedEntries(list.asMap(), store.LoginNum)) {
        const Value& server = list[std::to_string(entry)];
        store.LoginIpVec.push_back(server["ip"].asString());
        store.LoginPortVec.push_back(server["port"].asInt());
        store.LoginIndexVec.push_back(entry);
    }
    log::debug("{} login servers listed", store.LoginIpVec.size());
}

bool NetWorkManager::getIPByTime() {
    DataManagement& store = mirvo::store();
    if (store.LoginIpVec.empty()) {
        return false;
    }
    if (loginAddressUsed) {
        // The server chosen last gave no login reply: it is dropped. A list reloaded since may be shorter than the
        // place chosen then, and then nothing is dropped.
        const auto at = static_cast<std::size_t>(store._loginPos);
        if (store._loginPos >= 0 && at < store.LoginIpVec.size() && at < store.LoginPortVec.size() &&
            at < store.LoginIndexVec.size()) {
            store.LoginIpVec.erase(store.LoginIpVec.begin() + store._loginPos);
            store.LoginPortVec.erase(store.LoginPortVec.begin() + store._loginPos);
            store.LoginIndexVec.erase(store.LoginIndexVec.begin() + store._loginPos);
        }
    }
    const std::size_t count =
        std::min({store.LoginIpVec.size(), store.LoginPortVec.size(), store.LoginIndexVec.size()});
    if (count == 0) {
        return false;
    }
    const auto now = static_cast<std::uint64_t>(clock().wallSeconds());
    store.chooseLoginServer(static_cast<int>(now % count));
    loginAddressUsed = true;
    return true;
}

void NetWorkManager::connectServer(int which) {
    DataManagement& store = mirvo::store();
    switch (which) {
    case 0:
        NotificationCentre::getInstance()->post(kReceiveNetData);
        if (!getIPByTime()) {
            session::showTip(kNoServerText, kNoServerTipZ);
            return;
        }
        if (Seam<Presenter>::isConnected()) {
            Seam<Presenter>::get().showWaitOverlay();
        }
        log::debug("connecting to login server {}", store._loginIndex);
        // A login server that keeps the last login's connection open would have this connect ignored, and no
        // login would go out: every login goes on a connection of its own.
        NetManager0::getInstance()->disconnect();
        connectTo(*NetManager0::getInstance(), store._loginIp, store._loginPort);
        break;
    case 1:
        connectTo(*NetManager1::getInstance(), store._userData._OwnInformation._platsip,
                  store._userData._OwnInformation._platsport);
        break;
    case 2:
        connectTo(*NetManager2::getInstance(), store._gameIp, store._gamePort);
        break;
    default:
        break;
    }
}

void NetWorkManager::receiveLogin(int length, const std::string& body) {
    msg::LoginResponse reply;
    DataManagement& store = mirvo::store();
    if (!session::parse(reply, length, body)) {
        // The player is told, rather than left at the login screen without a word.
        store._isAccountLogin = false;
        session::showTip(kBadReplyText);
        return;
    }
    session::logResult<msg::LoginResponse>(static_cast<int>(reply.result()));
    // The server chosen last answered: it stays on the list for the next login, which drops only a server that
    // never answered. Otherwise a list of one would say that the servers are down at the first login again.
    loginAddressUsed = false;
    if (reply.result() != 0) {
        store._isAccountLogin = false;
        session::showResult(static_cast<int>(reply.result()));
        return;
    }
    OwnInformation& own = store._userData._OwnInformation;
    own._sessionId = reply.session_id();
    own._accid = static_cast<int>(reply.accid());
    own._platsip = reply.plat_ip();
    own._platsport = static_cast<int>(reply.plat_port());
    DataManagement::setXmlString(keys::kAccount, reply.accname());
    Credentials::getInstance()->write(keys::kKeptAccount, reply.accname());
    Credentials::getInstance()->write(keys::kKeptAccountIsVisitor,
                                      Settings::getInstance()->getBool(keys::kIsVisit, false) ? "1" : "0");
    if (store._isAccountLogin) {
        DataManagement::setXmlString(keys::kPassword, DataManagement::getXmlString(keys::kInputPasswordOne));
    } else if (DataManagement::getXmlString(keys::kPassword).empty()) {
        DataManagement::setXmlString(keys::kPassword, visitorPassword());
    }
    store._isAccountLogin = false;
    isFreshMan = reply.freshman();
    if (isFreshMan && !m_newPlayerEntry) {
        // The name form comes first; the platform connection opens when the player has chosen.
        isFreshMan = false;
        session::post(kNotificationSetName);
        return;
    }
    connectServer(1);
}

std::string NetWorkManager::visitorPassword() {
    return Settings::getInstance()->getString(kVisitorPasswordKey, kVisitorPasswordDefault);
}

void NetWorkManager::willEnterServer() {
    isFreshMan = false;
    DataManagement& store = mirvo::store();
    const OwnInformation& own = store._userData._OwnInformation;
    if (m_newPlayerEntry) {
        const NewPlayerEntry entry = std::move(*m_newPlayerEntry);
        m_newPlayerEntry.reset();
        store.setDateToServerUserInfor(own._accid, own._sessionId, entry.city, store._forceIn, entry.gender, entry.name,
                                       store._imei);
        return;
    }
    store.setDateToServerUserInfor(own._accid, own._sessionId, own._city, store._forceIn, 0, "", "");
}

void NetWorkManager::enterAsNewPlayer(std::string city, int gender, std::string name) {
    m_newPlayerEntry = NewPlayerEntry{std::move(city), gender, std::move(name)};
    NetManager1& platform = *NetManager1::getInstance();
    if (platform.isConnected()) {
        willEnterServer();
    } else {
        connectServer(1);
    }
}

void NetWorkManager::enterGame() {
    msg::EnterServer entry;
    entry.set_accid(static_cast<std::uint32_t>(store()._userData._OwnInformation._accid));
    sendRequest(ConnectionKind::Battle, MessageId::EnterServer, entry);
}

void NetWorkManager::closeSocket1() {
    incrementNum.reset();
    m_entered = false;
    if (NetManager1* platform = NetManager1::existingInstance()) {
        platform->disconnect();
    }
}

void NetWorkManager::closeSocket2() {
    incrementNum2.reset();
    store()._isInGame = false;
    if (NetManager2* battle = NetManager2::existingInstance()) {
        m_closingBattle = true;
        battle->disconnect();
        m_closingBattle = false;
    }
}

void NetWorkManager::onPlatformDropped() {
    DataManagement& store = mirvo::store();
    // Logging in again on data that the profile's own servers cannot read would only fail again, without end;
    // the player has been told, and the network-error box offers the way back.
    if (store._isUserLogout || !store._damagedDataText.empty()) {
        return;
    }
    if (store.LoginIpVec.empty()) {
        initLoginIPAndPort();
    }
    closeSocket1();
    if (store._menuTag != kLoginMenuTag) {
        store._isLoginAgain = 1;
    }
    setLoginType(kSilentRelogin);
    connectServer(0);
}

void NetWorkManager::receiveLogoutRespID(int length, const std::string& body) {
    msg::LogoutResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    session::logResult<msg::LogoutResp>(reply.result());
    if (reply.result() != 0) {
        session::showResult(reply.result());
    }
}

} // namespace mirvo
