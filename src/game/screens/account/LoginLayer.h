#pragma once

#include "engine/Http.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

class Sprite;

/// The title screen and the gate to the game. Each time it is made it first brings the configuration up to
/// date: on the first start ever it copies the packaged lists into the profile, then it asks the configuration
/// server which files changed, fetches those, and loads the list of login servers; only then do its two
/// buttons act. The first logs in with the account kept on the device, or asks for a new visitor account; the
/// second opens the account form. Once the platform has taken the player in, it moves on to the name form, the
/// main menu or the new player's story.
///
/// Every restart of the login goes through a new login scene: the configuration popup's retry, the
/// network-error box, a login from another device and the settings' logout.
class LoginLayer : public Layer {
public:
    /// The tags of the two buttons.
    static constexpr int kQuickLoginTag = 1;
    static constexpr int kAccountLoginTag = 2;
    /// The tags of the timer that carries an end of the login out of the notification that brought it.
    static constexpr int kNameFormTimerTag = 66;
    static constexpr int kMainMenuTimerTag = 77;
    /// The name form, of which one is open at a time.
    static constexpr int kNameFormTag = 88;
    static constexpr float kLeaveDelay = 0.02f;
    /// What the configuration server's address is when nothing else is said: its usual port on this machine.
    static constexpr char kDefaultConfigurationServer[] = "127.0.0.1:9011";
    static constexpr char kNetworkErrorText[] = "网络异常，请重试！";

    LoginLayer();
    ~LoginLayer() override;

    static Handle<Scene> createScene();
    static Handle<LoginLayer> create();

    /// HOST:PORT of the configuration server, from which every later login screen learns its servers.
    static void setConfigurationServer(std::string hostAndPort);
    static const std::string& configurationServer();
    /// A word for the player that the next login screen shows once, such as what became of damaged settings.
    static void setStartNote(std::string text);

    // ---- Configuration (LoginConfiguration.cpp) ----

    /// On the first start ever, copies the packaged lists into the profile and remembers where they are.
    void copyData();
    /// Copies the packaged "configure/" + `fileName` into the profile and stores the copy's path under `key`.
    /// False when the copy could not be written.
    static bool copyUnknownData(const std::string& fileName, const char* key);
    /// Writes the whole text to the file at `path`, replacing it only once it is complete.
    static bool copyStringData(const std::string& path, std::string_view text);
    /// Asks the configuration server which files changed.
    void getCheckUpdateFromServer();
    void onHttpRequestGetCheckUpdate(const HttpResponse& response);
    // The downloads that the update page may ask for.
    void getLoginInfoFromServer();
    void getMoveNoticeInfoFromServer();
    void getSelfInfoFromServer();
    void getFDGridInfoFromServer();
    void getFDQuestionInfoFromServer();
    /// Loads the login-server list into the data store; from then on the buttons act.
    void initLoginIPAndPort();
    bool isReady() const { return m_isReady; }

    // ---- The screen (LoginLayer.cpp) ----

    void InitUi();
    void InitAction();
    void InitButton();
    /// Both buttons: the quick login, or the account form.
    void ButtonCallBack(MenuItem& sender);
    /// The login connection is up for the quick login: log in with the kept account or ask for a visitor.
    void firstEnterGame();
    /// The platform asked for a name, or took the player in: act on it a moment later.
    void MessageCallBack(const std::string& name);
    void MsssageDilewith(Node& timer);
    /// Sets up the new player's guided first duel and opens its matching screen, as the end of the new
    /// player's story does.
    void GotoNewbieGuide();

private:
    bool init();
    /// A GET of the configuration server's path; `done` runs only while this layer lives.
    void download(const std::string& path, const char* tag, void (LoginLayer::*done)(const HttpResponse&));
    /// Writes a download into the profile; false when the transfer or the write failed.
    static bool keepDownload(const HttpResponse& response, const std::string& fileName);
    void onHttpRequestGetLoginInfo(const HttpResponse& response);
    void onHttpRequestGetMoveNoticeInfo(const HttpResponse& response);
    void onHttpRequestGetSelfInfo(const HttpResponse& response);
    void onHttpRequestGetFDGridInfo(const HttpResponse& response);
    void onHttpRequestGetFDQuestionInfo(const HttpResponse& response);
    /// The HTTP client goes once nothing that this check started is pending.
    void shutDownWhenIdle();
    /// The spinner, then the popup that offers to try again.
    void showFailure();

    Sprite* m_bgSprite = nullptr;
    Sprite* m_boy = nullptr;
    Sprite* m_girl = nullptr;
    bool m_isReady = false;
    std::vector<HttpRequest> m_requests;
};

} // namespace mirvo
