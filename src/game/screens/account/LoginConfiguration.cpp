// The login screen's configuration: the first start's copies of the packaged lists, the update page of the
// configuration server, the downloads it asks for, and the login-server list that lets the buttons act.

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/NetError.h"
#include "game/session/NetWorkManager.h"
#include "tables/PropertyList.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr char kLoginList[] = "LoginInfo.plist";
constexpr char kMoveNotices[] = "MoveNotice.plist";
constexpr char kAnnouncements[] = "Annoucement.plist";
constexpr char kCompetitionGrid[] = "Leveldata99.plist";
constexpr char kCompetitionBank[] = "data_99.xml";
constexpr char kPackagedFolder[] = "configure/";

constexpr char kCheckPath[] = "/check/update.html";
constexpr char kDownloadFolder[] = "/check/download/";

/// The update page: one flag every other character, the separators between them never read.
enum PagePosition : std::size_t {
    kLoginListChanged = 0,
    kMoveNoticesChanged = 2,
    kAnnouncementsChanged = 4,
    kSignInChanged = 6, ///< nothing is fetched for it
    kShopChanged = 8,   ///< nothing is fetched for it
    kCompetitionGridChanged = 10,
    kCompetitionBankChanged = 12,
    kSomethingChanged = 14, ///< the other flags count only while this one is set
    kServersStopped = 16,   ///< shown nowhere
};

constexpr char kSpinner[] = "PublicUI/loading/loadingring.png";
constexpr float kSpinnerSeconds = 3.0f;
constexpr float kSpinnerDegrees = 540;
constexpr int kFailureZ = 10;

/// The flag at a position of the page; a page too short to have it holds neither "1" nor "0" there.
char flagAt(const std::string& page, PagePosition position) {
    return position < page.size() ? page[position] : '\0';
}

std::string profilePath(const std::string& fileName) {
    return (FileUtils::getInstance()->writablePath() / fileName).string();
}

std::string& configurationServerAddress() {
    static std::string address = LoginLayer::kDefaultConfigurationServer;
    return address;
}

} // namespace

void LoginLayer::setConfigurationServer(std::string hostAndPort) {
    configurationServerAddress() = std::move(hostAndPort);
}

const std::string& LoginLayer::configurationServer() {
    return configurationServerAddress();
}

void LoginLayer::copyData() {
    if (Settings::getInstance()->getBool(keys::kHaveCopyLoginInfo, false)) {
        return;
    }
    // The flag follows the copies, so that a start that fails halfway copies again next time.
    bool copied = copyUnknownData(kLoginList, keys::kLoginInfoAddress);
    copied = copyUnknownData(kMoveNotices, keys::kMoveNoticeAddress) && copied;
    copied = copyUnknownData(kAnnouncements, keys::kAnnouncementAddress) && copied;
    if (copied) {
        DataManagement::setXmlBool(keys::kHaveCopyLoginInfo, true);
    }
}

bool LoginLayer::copyUnknownData(const std::string& fileName, const char* key) {
    // A packaged list that cannot be read gives an empty copy.
    const std::string text = FileUtils::getInstance()->readText(kPackagedFolder + fileName).value_or("");
    const std::string destination = profilePath(fileName);
    DataManagement::setXmlString(key, destination);
    return copyStringData(destination, text);
}

bool LoginLayer::copyStringData(const std::string& path, std::string_view text) {
    if (!FileUtils::getInstance()->writeText(path, text)) {
        log::warning("Cannot write {}", path);
        return false;
    }
    return true;
}

void LoginLayer::download(const std::string& path, const char* tag, void (LoginLayer::*done)(const HttpResponse&)) {
    const std::string url = "http://" + configurationServer() + path;
    // The request is this layer's: a layer that goes first never hears the answer.
    m_requests.push_back(HttpClient::getInstance()->get(
        url, tag, [this, done](const HttpResponse& response) { (this->*done)(response); }));
}

void LoginLayer::getCheckUpdateFromServer() {
    download(kCheckPath, "GET_CHECK_UPDATE", &LoginLayer::onHttpRequestGetCheckUpdate);
}

void LoginLayer::onHttpRequestGetCheckUpdate(const HttpResponse& response) {
    if (!response.succeeded) {
        showFailure();
        shutDownWhenIdle();
        return;
    }
    const std::string& page = response.body;
    // The servers' state at position 16 changes nothing here.
    const bool fetchLoginList = flagAt(page, kSomethingChanged) == '1' && flagAt(page, kLoginListChanged) == '1';
    if (flagAt(page, kSomethingChanged) == '1') {
        if (fetchLoginList) {
            getLoginInfoFromServer();
        }
        if (flagAt(page, kMoveNoticesChanged) == '1') {
            getMoveNoticeInfoFromServer();
        }
        if (flagAt(page, kAnnouncementsChanged) == '1') {
            getSelfInfoFromServer();
        }
        if (flagAt(page, kCompetitionGridChanged) == '1') {
            getFDGridInfoFromServer();
        }
        if (flagAt(page, kCompetitionBankChanged) == '1') {
            getFDQuestionInfoFromServer();
        }
    }
    // Whatever else the page says, a page that fetches no login list leaves the one kept: otherwise an odd page
    // would leave the buttons dead.
    if (!fetchLoginList) {
        initLoginIPAndPort();
    }
    shutDownWhenIdle();
}

void LoginLayer::getLoginInfoFromServer() {
    download(std::string(kDownloadFolder) + kLoginList, "GET_LOGIN_INFO", &LoginLayer::onHttpRequestGetLoginInfo);
}

void LoginLayer::getMoveNoticeInfoFromServer() {
    download(std::string(kDownloadFolder) + kMoveNotices, "GET_MoveNotice_INFO",
             &LoginLayer::onHttpRequestGetMoveNoticeInfo);
}

void LoginLayer::getSelfInfoFromServer() {
    download(std::string(kDownloadFolder) + kAnnouncements, "GET test1", &LoginLayer::onHttpRequestGetSelfInfo);
}

void LoginLayer::getFDGridInfoFromServer() {
    download(std::string(kDownloadFolder) + kCompetitionGrid, "GET_FDGridInfo",
             &LoginLayer::onHttpRequestGetFDGridInfo);
}

void LoginLayer::getFDQuestionInfoFromServer() {
    download(std::string(kDownloadFolder) + kCompetitionBank, "GET_FDQuestionInfo",
             &LoginLayer::onHttpRequestGetFDQuestionInfo);
}

bool LoginLayer::keepDownload(const HttpResponse& response, const std::string& fileName) {
    return response.succeeded && copyStringData(profilePath(fileName), response.body);
}

void LoginLayer::onHttpRequestGetLoginInfo(const HttpResponse& response) {
    // A list that is no dictionary would leave the game without servers: it counts as a failed download.
    const auto list = response.succeeded ? parsePropertyList(response.body) : std::nullopt;
    if (list && list->isMap() && keepDownload(response, kLoginList)) {
        // The list in use is the downloaded one from now on, also where the first copy was never made.
        DataManagement::setXmlString(keys::kLoginInfoAddress, profilePath(kLoginList));
        initLoginIPAndPort();
    } else {
        showFailure();
    }
    shutDownWhenIdle();
}

void LoginLayer::onHttpRequestGetMoveNoticeInfo(const HttpResponse& response) {
    if (!keepDownload(response, kMoveNotices)) {
        showFailure();
    }
    shutDownWhenIdle();
}

void LoginLayer::onHttpRequestGetSelfInfo(const HttpResponse& response) {
    // A failed announcement download keeps the last copy and says nothing.
    if (response.succeeded) {
        DataManagement::setXmlString(keys::kAnnouncementAddress, profilePath(kAnnouncements));
        keepDownload(response, kAnnouncements);
    }
    shutDownWhenIdle();
}

void LoginLayer::onHttpRequestGetFDGridInfo(const HttpResponse& response) {
    if (!keepDownload(response, kCompetitionGrid)) {
        showFailure();
    }
    shutDownWhenIdle();
}

void LoginLayer::onHttpRequestGetFDQuestionInfo(const HttpResponse& response) {
    if (!keepDownload(response, kCompetitionBank)) {
        showFailure();
    }
    shutDownWhenIdle();
}

void LoginLayer::shutDownWhenIdle() {
    if (std::none_of(m_requests.begin(), m_requests.end(),
                     [](const HttpRequest& request) { return request.pending(); })) {
        m_requests.clear();
        HttpClient::getInstance()->shutdown();
    }
}

void LoginLayer::showFailure() {
    auto spinner = addSprite(*this, kSpinner, VisibleRect::center(), {.slot = {.z = kFailureZ}});
    spinner->runAction(sequence(rotateBy(kSpinnerSeconds, kSpinnerDegrees), callFunc([this] {
                                    if (auto popup = NetError::createError(kNetworkErrorText)) {
                                        popup->setPosition(0, 0);
                                        addChild(popup, kFailureZ);
                                    }
                                }),
                                removeSelf()));
}

void LoginLayer::initLoginIPAndPort() {
    // One reader of the list for the whole game: the session reloads it from the same place after a drop.
    NetWorkManager::getInstance()->initLoginIPAndPort();
    m_isReady = true;
}

} // namespace mirvo
