#pragma once

#include "engine/Singleton.h"
#include "game/model/GameEnums.h"
#include "game/net/ConnectionListener.h"
#include "game/net/MessageDispatcher.h"
#include "game/net/SequenceCounter.h"
#include "wire/Messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mirvo {

/// The one session of the client with the game's servers. It keeps the player logged in: it picks a login
/// server, connects the login, platform and battle connections in turn, enters the platform and the battle,
/// and logs in again by itself when the platform connection drops. Every message that the servers send
/// reaches one of its handlers, which stores it in the data store and wakes the screens with a notification
/// or a flag. Beside that it runs a tick every 0.1 s on every screen (stamina and competition countdowns,
/// scrolling notices, the invitation to a duel by mail) and, once at start, reads the growth-road bank and
/// the robot table on a thread of its own.
///
/// Created by the first `getInstance()`, on the main thread; everything but the loader runs there.
class NetWorkManager final : public ConnectionListener {
public:
    /// Login roads: what the login connection does when it comes up.
    enum LoginType : int {
        kNoLogin = 0,
        kQuickLogin = 1,    ///< the visitor's quick start of the login screen
        kRegistration = 2,  ///< the registration form
        kAccountLogin = 3,  ///< the account-login form
        kSilentRelogin = 4, ///< the stored account again, after a drop or from the network-error box
    };

    /// The text of a server notice shown in colours, segment by segment.
    struct NoticeSegment {
        std::uint8_t red = 255;
        std::uint8_t green = 255;
        std::uint8_t blue = 255;
        std::string text;
    };

    /// The setting that holds the password of visitor accounts, which log in without one of their own.
    static constexpr char kVisitorPasswordKey[] = "visitor_password";
    static constexpr char kVisitorPasswordDefault[] = "908172";
    /// `DataManagement::_menuTag` while the login screen is in front.
    static constexpr int kLoginMenuTag = 2;

    NetWorkManager();
    ~NetWorkManager() override;
    NetWorkManager(const NetWorkManager&) = delete;
    NetWorkManager& operator=(const NetWorkManager&) = delete;

    static NetWorkManager* getInstance();
    /// Ends the session; the next `getInstance()` starts a new one. The game itself never ends it early.
    static void destoryManage();
    static NetWorkManager* existingInstance() { return netInstance; }

    /// The handler of each server message, by id.
    const MessageDispatcher& getDispatcher() const { return dispatcher; }
    /// The name of a message in log lines; empty for an id the catalogue does not know.
    static std::string getMessageName(std::uint32_t id);

    int getLoginType() const { return loginType; }
    void setLoginType(int type) { loginType = type; }

    // ---- The login road ----
    /// Reloads the login-server list into the data store.
    void initLoginIPAndPort();
    /// Picks a login server by the clock among those left; the one chosen before is dropped first, unless it
    /// answered with a login reply.
    bool getIPByTime();
    /// Starts connecting 0 the login, 1 the platform or 2 the battle server.
    void connectServer(int which);
    /// The platform connection is up: enter the platform, with the name the new player chose if there is one.
    void willEnterServer();
    /// Enters a new player with what the name form chose: at once on an open platform connection, or else as
    /// soon as one is open. A new player's platform connection opens only then: the platform drops one that
    /// stays silent for long, and a player may take a while to choose a name.
    void enterAsNewPlayer(std::string city, int gender, std::string name);
    /// The battle connection is up: enter the game.
    void enterGame();
    void closeSocket1();
    void closeSocket2();
    /// The password that an account without one of its own logs in with.
    static std::string visitorPassword();
    /// Whether the platform accepted the player's entry on the connection that is up now. Requests that
    /// need a player go out only then: sent earlier, they would wait for an answer that cannot come.
    bool hasEnteredPlatform() const { return m_entered; }
    /// Back from the background: asks for the competition's schedule, once the player is in the platform.
    void onEnterForeground();

    // ---- The tick ----
    void gameRuning(float dt);
    void shakeGacha();
    void clickGacha();
    void FDTimeupdate(float dt);
    /// Records the server time of a platform heartbeat; false when a new day began since the one before.
    bool is_the_same_day(std::uint32_t serverTime);

    // ---- The loader ----
    /// Reads the growth-road bank and the robot table into the data store's bank cache.
    static void LoadMatineData();
    /// Waits for the loader, which reads only a few files.
    void waitForLoader();

    // ---- Senders ----
    void sendHeartbeatActionID(int suspend);
    /// Asks for the task lists again.
    void RequestsForInformation();
    /// Records that the player finished a tutorial.
    void sendNewbieGuideData(msg::GuideType guide);
    void sendSetAchievementReqID(int type, int subtype, int value);
    /// A duel answer of the direct-match duel or a plain duel; other modes send nothing.
    void sendAnswerData(int answerId, int score);

    // ---- Scrolling notices ----
    /// Server notices that wait for the one on show to go; past this many the oldest waiting one is dropped.
    static constexpr std::size_t kWaitingNoticeLimit = 10;
    void GongGaoCallBack();
    /// 2 shows the notice of a coming competition; anything else a random one.
    void randLocalNotice(int kind);
    /// The segments of a notice in colours; empty when the text does not follow the coloured form.
    static std::vector<NoticeSegment> parseColouredNotice(const std::string& text);

    // ---- ConnectionListener ----
    void connectionUp(ConnectionKind connection) override;
    void connectionDropped(ConnectionKind connection) override;
    void heartbeat(ConnectionKind connection, std::uint32_t serverTime) override;

    // ---- Handlers: each takes the length of a body and the body. ----
    // Login road.
    void receiveLogin(int length, const std::string& body);
    void receiveLogoutRespID(int length, const std::string& body);
    // The player's snapshot.
    void receiveEnterPlatRespID(int length, const std::string& body);
    // Duels, challenges and robots.
    void receiveStartMatchRespID(int length, const std::string& body);
    void receiveNotifyEnterGameID(int length, const std::string& body);
    void receiveNotifyGameResultID(int length, const std::string& body);
    void receiveEnterGameRespID(int length, const std::string& body);
    void receiveSyncPlayerScoreID(int length, const std::string& body);
    void receiveNotifyPlayerOfflineID(int length, const std::string& body);
    void receiveCancelChallengeRespID(int length, const std::string& body);
    void receiveCancelMatchRespID(int length, const std::string& body);
    void receiveChallengeResp(int length, const std::string& body);
    void receiveHandleChallengeResp(int length, const std::string& body);
    void receiveNotifyGameSync(int length, const std::string& body);
    void receivePlayerLeaveGame(int length, const std::string& body);
    void receivePlayerUseItemResp(int length, const std::string& body);
    void receivePlayerUseItemID(int length, const std::string& body);
    void receiveDirectStartGameResp(int length, const std::string& body);
    void receiveMatchRobotResp(int length, const std::string& body);
    void receiveFinishRobotGameResp(int length, const std::string& body);
    // Competition and growth road.
    void receiveQuestionRespID(int length, const std::string& body);
    void receivePlayerFDResultID(int length, const std::string& body);
    void receiveNotifyFDFinishedNumID(int length, const std::string& body);
    void receiveEnterSubmitRespID(int length, const std::string& body);
    void receiveEnterCancelRespID(int length, const std::string& body);
    void receiveFinishLevelRespID(int length, const std::string& body);
    void receiveGetLevelInfoRespID(int length, const std::string& body);
    void receiveUpdateIconIDRespID(int length, const std::string& body);
    void receiveFDOpenTimeResp(int length, const std::string& body);
    // Friends, mail and profiles.
    void receiveSearchFriendRespID(int length, const std::string& body);
    void receiveAddFriendRespID(int length, const std::string& body);
    void receiveDelFriendReqsID(int length, const std::string& body);
    void receiveSendBrainRespID(int length, const std::string& body);
    void receiveGetFriendsDataRespID(int length, const std::string& body);
    void receiveGetPlayerZoneRespID(int length, const std::string& body);
    void receiveMailListRespID(int length, const std::string& body);
    void receiveUpdateMailCountID(int length, const std::string& body);
    void receiveReadMailRespID(int length, const std::string& body);
    void receivePushNewMail(int length, const std::string& body);
    // Currencies, shop, gifts and activities.
    void receiveUpdateGoldID(int length, const std::string& body);
    void receiveUpdateDiamondID(int length, const std::string& body);
    void receiveUpdateBrainID(int length, const std::string& body);
    void receiveUpdateTicketID(int length, const std::string& body);
    void receiveBuyProp(int length, const std::string& body);
    void receiveGetCommodityListRespID(int length, const std::string& body);
    void receiveGachaRespID(int length, const std::string& body);
    void receiveGachaRewardRespID(int length, const std::string& body);
    void receiveGetActivityAwardRespID(int length, const std::string& body);
    void receiveGetPrivilegeCodeAwardRespID(int length, const std::string& body);
    /// The server has counted a share. The activities count it on the device as the share comes back, so the
    /// answer only says whether the server's count went wrong.
    void receiveAddShareNumResp(int length, const std::string& body);
    // Tasks, achievements, rankings and the account.
    void receiveTaskSignNotifyID(int length, const std::string& body);
    void receiveTaskInfoRespID(int length, const std::string& body);
    void receiveGetTaskAwardRespID(int length, const std::string& body);
    void receiveStatisticTaskInfoRespID(int length, const std::string& body);
    void receiveRecordGuideResp(int length, const std::string& body);
    void receiveSetAchievementRespID(int length, const std::string& body);
    void receiveSetShowAchievementRespID(int length, const std::string& body);
    void receiveSyncRankID(int length, const std::string& body);
    void receiveUpdateNicknameRespID(int length, const std::string& body);
    void receiveGameSuggestRespID(int length, const std::string& body);
    // Scrolling notices.
    void receiveSystemNoticeID(int length, const std::string& body);

    // ---- The steps of the snapshot, and what the friend and mail replies share with it ----
    void DealWithPlayerInfoZoneMessage(const msg::EnterPlatResp& reply);
    void DealWithOwnData(const msg::EnterPlatResp& reply);
    void DealWithFriendData(const msg::EnterPlatResp& reply);
    void DealWithTaskMessage(const msg::EnterPlatResp& reply);
    void DealPveLevelData(const msg::EnterPlatResp& reply);
    void DealAchieveData(const msg::EnterPlatResp& reply);
    void pushBackFriendData(const msg::FriendInfo& info);
    void destoryMailVector();

    /// Set when the platform asks for another nickname; the name form sends a new one while it is set. An
    /// accepted entry and a new login scene clear it.
    int needRename = 0;
    /// Server seconds of the platform heartbeat before the last one, and of the last one.
    std::uint32_t lastServerTime = 0;
    std::uint32_t curServerTime = 0;
    /// The shake-gift chest's rewards since the shake-gift screen last took them: kinds and amounts.
    std::vector<int> gachaRewardKinds;
    std::vector<std::int64_t> gachaRewardCounts;
    /// The server notice on show, or the last one shown, and whether it is written in colours.
    bool iscolor = false;
    std::string noticeText;
    /// The server notices that come while one is on show, oldest first: one strip at a time.
    std::deque<std::string> waitingNotices;

private:
    static inline NetWorkManager* netInstance = nullptr;

    bool init();
    void registerHandlers();
    void onPlatformDropped();
    /// Forgets what the previous account left in the store that the snapshot only merges or never writes.
    void resetCarriedState();

    bool loginAddressUsed = false;
    /// The game is closing the battle connection itself, which is no loss.
    bool m_closingBattle = false;
    /// Shows a server notice and, once it has gone, the next one waiting.
    void showServerNotice(const std::string& text);

    float tickAccumulator = 1.0f;
    int noticeTickCount = 0;
    bool m_serverNoticeOnShow = false;
    MessageDispatcher dispatcher;
    SequenceCounter incrementNum;
    SequenceCounter incrementNum2;
    int loginType = kNoLogin;
    bool isFreshMan = false;
    /// What a new player chose on the name form, until the platform connection it goes out on is open.
    struct NewPlayerEntry {
        std::string city;
        int gender = 0;
        std::string name;
    };
    std::optional<NewPlayerEntry> m_newPlayerEntry;
    /// The platform accepted the entry on the current platform connection.
    bool m_entered = false;
    /// The account of the last accepted entry, 0 before the first.
    std::uint32_t m_enteredAccount = 0;
    std::thread m_loader;
};

} // namespace mirvo
