#pragma once

#include "engine/Geometry.h"
#include "engine/Singleton.h"
#include "game/model/GameEnums.h"
#include "game/model/MailRecords.h"
#include "game/model/PlayerRecords.h"
#include "game/model/QuestionBankCache.h"
#include "tables/Value.h"
#include "wire/Messages.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirvo {

class GameScene;
class GameTimer;
class NewbieGuide;

/// The client-side model of the game: the player record, copies of server replies, the flags by which screens
/// and handlers hand state to each other, task and achievement counters, pending rewards and the login-server
/// list. Screens and handlers read and write its members directly; the accessors below are for the members
/// whose use has rules. Main thread only, but for the question-bank cache.
class DataManagement : public Singleton<DataManagement> {
public:
    DataManagement();

    // Paged scroll view and music guards.
    int getPageNum() const { return PageNum; }
    void setPageNum(int page) { PageNum = page; }
    int getNowLevel() const { return NowLevel; }
    void setNowLevel(int level) { NowLevel = level; }
    bool getIsPveLevel() const { return IsPveLevel; }
    void setIsPveLevel(bool value) { IsPveLevel = value; }
    bool getIsAchieveSystem() const { return IsAchieveSystem; }
    void setIsAchieveSystem(bool value) { IsAchieveSystem = value; }
    int getIsOutSideB() const { return IsOutSideB; }
    void setIsOutSideB(int value) { IsOutSideB = value; }
    int getIsGameB() const { return IsGameB; }
    void setIsGameB(int value) { IsGameB = value; }
    /// Which background music plays: that of the outside scenes, or that of a duel.
    void setBackgroundMusic(bool outside, bool game);

    // Mode and scene.
    EnumGameTpye GetGameMode() const { return GameMode; }
    void SetGameMode(EnumGameTpye mode) { GameMode = mode; }
    EnumScene GetSceneType() const { return SceneType; }
    void SetSceneType(EnumScene scene) { SceneType = scene; }
    FDType GetFDMode() const { return FDMode; }
    void SetFDMode(FDType mode) { FDMode = mode; }

    // Live screen objects. Each registers itself when it is built and clears its registration when it goes, but
    // only while the registration is still its own: a successor may already have taken the place.
    GameScene* GetGameScene() const { return _gameScene; }
    void SetGameScene(GameScene* scene) { _gameScene = scene; }
    void ClearGameScene(const GameScene* own);
    NewbieGuide* getNewBieguidNode() const { return NewBieguidNode; }
    void SetNewBieguidNode(NewbieGuide* guide) { NewBieguidNode = guide; }
    void ClearNewBieguidNode(const NewbieGuide* own);
    GameTimer* getGameTimeNode() const { return GameTimerNode; }
    void SetGameTimerNode(GameTimer* timer) { GameTimerNode = timer; }
    void ClearGameTimerNode(const GameTimer* own);

    // Tutorials, robot matches, challenges and duels by mail.
    bool getIsNewbieGuide() const { return IsNewbieGuide; }
    void SetIsNewbieGuide(bool value) { IsNewbieGuide = value; }
    bool getIsPVENewbieGuide() const { return IsPVENewbieGuide; }
    void SetIsPVENewbieGuide(bool value) { IsPVENewbieGuide = value; }
    bool GetIsMatchMatine() const { return IsMatchMatine; }
    void SetIsMatchMatine(bool value) { IsMatchMatine = value; }
    bool GetMatchMatineIsOver() const { return MatchMatineIsOver; }
    void SetMatchMatineIsOver(bool value) { MatchMatineIsOver = value; }
    bool GetIsRefusePK() const { return IsRefusePK; }
    void SetIsRefusePK(bool value) { IsRefusePK = value; }
    const int& getRoom_id() const { return RoomId; }
    void SetRoomId(int room) { RoomId = room; }
    void SetIsChallenge(bool value) { IsChallenge = value; }
    const bool& getIsCancelChallenge() const { return IsCancelChallenge; }
    void SetIsCancelChallenge(bool value) { IsCancelChallenge = value; }
    const bool& getIsCancelMatch() const { return IsCancelMatch; }
    void SetIsCancelMatch(bool value) { IsCancelMatch = value; }
    const bool& getIsHandleChagenle() const { return IsHandleChagenle; }
    void SetIsHandleChagenle(bool value) { IsHandleChagenle = value; }
    /// Whether an answer that lets the player use an item waits to be taken.
    const bool& getIsUsedItem() const { return IsUsedItem; }
    /// True: the server let the player use the item asked for last but not yet answered. False: every answer
    /// still waiting is forgotten.
    void SetIsUsedItem(bool value);
    /// The server's answer to the oldest skill request not yet answered: true when it let the item be used.
    /// The server answers the requests of a game in the order they were sent, and several answers may come
    /// between two looks at them.
    void answerItemUse(bool granted);
    /// Takes the oldest answer not yet taken; none when no answer waits.
    std::optional<bool> takeItemUseAnswer();
    bool GetIsFirstReadPKMail() const { return IsFirstReadPkMail; }
    void SetIsFirstReadPkMail(bool value) { IsFirstReadPkMail = value; }
    const bool& GetIsAccpectPKMail() const { return IsAccpectPKMail; }
    void SetIsAccpectPKMail(bool value) { IsAccpectPKMail = value; }
    bool GetIsShowPKmessageKuang() const { return IsShowPKmessageKuang; }
    void SetIsShowPKmessageKuang(bool value) { IsShowPKmessageKuang = value; }
    void SetMailId(std::uint64_t id) { MailId = id; }
    bool GetIsFirstRefuse() const { return IsFirstRefuse; }
    void SetIsFirstRefuse(bool value) { IsFirstRefuse = value; }
    const bool& GetReadPKMail() const { return IsReadPKMail; }
    void SetIsReadPKMail(bool value) { IsReadPKMail = value; }
    const bool& GetReadRefusePKMail() const { return IsReadRefusePKMail; }
    void SetIsReadRefusePKMail(bool value) { IsReadRefusePKMail = value; }
    bool GetIsGetPkmail() const { return IsGetPkmail; }
    void SetIsGetPkmail(bool value) { IsGetPkmail = value; }
    bool IsCapacityIsOn() const { return _isCapacityOn; }
    void SetIsCapacityIsOn(bool value) { _isCapacityOn = value; }
    int getLevelStarNum() const { return LevelStar; }
    void setLevelStar(int stars) { LevelStar = stars; }

    // The store's own containers, which the handlers fill in place.
    std::map<int, PKMailData>* GetPKMailVec() { return &PKMailVec; }
    std::map<int, PKMailData>* GetPKResultMailVec() { return &PKResultMailVec; }
    std::map<int, PKMailData>* GetPKRefuseMailVec() { return &PKRefuseMailVec; }
    QuestionBankCache& GetQuestionList() { return QuestionList; }

    // Read-only views: a caller that wants to change something writes the member itself.
    const PKMailData& GetPKMail() const { return PKMail; }
    void SetPKMail(const PKMailData& mail) { PKMail = mail; }
    const PKMailData& GetPKRefuseMail() const { return PKRefuseMail; }
    void SetPKRefuseMail(const PKMailData& mail) { PKRefuseMail = mail; }
    const ValueMap& GetTimuList() const { return TimuList; }
    const ValueMap& GetPVEMapData() const { return PVEMapData; }
    const UserData& getUserInfo() const { return _userData; }

    /// The hit rectangle of button 1 to 20 of the page shown; the zero rectangle outside 0 to 20.
    Rect getUIRect(int index) const;
    void setUIRect(const Rect& rect, int index);

    /// Takes the local date and time into the `_now…` members.
    void GetDayTime();

    // Initialisation (construction runs them all) and resets.
    void InitPlayerData();
    void InitPlayerOzone();
    void InitPVPGameStates();
    void initTaskData();
    void initAchieveData();
    void initShakeGift();
    /// The location of a player whose host reported no city.
    void setName();
    void ClearQuestlist();

    // Stored settings. The password keys go to the credential store, and only there.
    static void setXmlString(const char* key, const std::string& value);
    static void setXmlBool(const char* key, bool value);
    static std::string getXmlString(const char* key);
    /// True when the key was never written.
    static bool getXmlBool(const char* key);
    static void RecordQianDaoNum(int count);
    static int ReadQianDaoNum();

    // Nicknames.
    /// A placeholder nickname: a built-in stem and a number below 1000.
    std::string RandName();
    /// A suggestion for the nickname form, made of two words of the packaged word lists.
    std::string RandomName();
    /// Whether the text contains a banned word.
    bool verifyTheWords(const std::string& text);

    // Tasks.
    void LookForTask(TaskType type, int value);
    void ChangeTaskData(TaskType type, int value);
    /// A counter as the server reports it; also records the topics the server says were played.
    void getSerTaskData(TaskType type, int value);
    void ClearTaskVctor();
    /// Whether a finished task waits to be claimed; tells the main menu.
    bool IsNewTaskGet();

    // Achievements.
    void changeAchieveData(AchieveType type, int amount, int subKind);
    void achieveFinish(int id, int depth);

    // Growth road.
    int GetTimuSize() const;
    void setTotalTimuSize(int school);
    int getCurBigLevel();
    /// The number of levels of a school in the level table.
    int schoolLevelCount(int school) const;

    // Mail, rank, mall and rewards.
    void DeleteMessageFromMailVector(MAIL_TPYE type, int index);
    void ClearRankingListVector();
    void ClearMallVctor();
    void CleanTtemData();
    /// Sets the pending amount of one kind of reward, in the slot that kind has in the pending counters.
    void setPendingAward(AWARD_TYPE kind, int amount);
    void insertDataToMap();

    /// Takes entry `position` of the login-server list as the server of this run, remembering its entry number
    /// so that a later change of the list cannot disturb it. False for a position outside the list.
    bool chooseLoginServer(int position);

    // Requests to the servers; each sends one message and returns at once.
    void setDataToServerLogin(bool isRegister, bool isTourist, const std::string& account, const std::string& password,
                              const std::string& touristAccount, const std::string& touristPassword);
    void setDateToServerUserInfor(int accid, unsigned long long sessionId, const std::string& location, int forceIn,
                                  int gender, const std::string& nickname, const std::string& imei);
    void setDateToServerSearFriends(int accid);
    void setDateToServerAddFriends(int accid);
    void setDateToServerSendPower(int accid);
    void sendDataToServerMail(MAIL_TPYE type);
    void sendDataToServerReadMail(const std::vector<std::uint64_t>& mailIds, int option);
    void setDateToServerChallengeFriend(int enemyId, int topic);
    void sendDataToServerBuyProp(int id, const std::string& json);
    void sendDataToServerNicname(const std::string& nickname);
    void sendDataToServerRankList(int rankType);
    void sendDataToServerMall(int type);
    void sendDataToServerTaskGetAward(int taskId);
    void sendDataToServerTaskTouch(int taskId, int amount);
    void sendDataToServerGetFriendData();
    void sendDataToServerExchangeGift(const std::string& code);

    UserData _userData;
    std::vector<MailData> _systemMailVec;
    std::vector<MailData> _friendMailVec;
    std::array<Rect, 21> _UIRect{};
    int PageNum = 0;
    int NowLevel = 1;
    bool IsPveLevel = false;
    bool IsAchieveSystem = false;
    std::map<int, bool> m_mapAchieveFinish;
    int IsOutSideB = 0;
    int IsGameB = 0;
    int _pveLevelId = 0;
    int _pveLevelStar = 0;
    int _pveLevelScore = 0;
    bool _isVipShake = false;
    int _startMatchResult = -1;
    int _enterGameResult = -1;
    int GameOverResult = 0;
    bool _isNetworkOn = true;
    bool _isOpponentOnline = true;
    /// The battle connection of the duel in play went down without the game closing it.
    bool _isBattleLost = false;
    bool _isOpponentScoreNew = false;
    int _serverTime = 0;
    int _gameServerTime = 0;
    int _chestResult = 0;
    int _chestType = 0;
    int _chestItemId = 0;
    std::int64_t _chestNum = 0;
    std::map<AWARD_TYPE, int> m_mapAward;
    std::map<TaskType, int> m_mapTaskNum;
    std::vector<int> _taskTopicVec;
    std::map<int, int> m_mapTopicRecord;
    std::string _imei;
    int _forceIn = 0;
    int _isLoginAgain = 0;
    int _sdkType = 2;
    int _isGiftMail = 0;
    int _mallKindAsked = 0; ///< the kind of exchange goods whose list was asked for last
    /// What the network's failures say instead, once the profile's own servers found their data damaged.
    std::string _damagedDataText;
    bool _isChangeAccount = false;
    bool _isUserLogout = false;
    int _gameType = 0;
    int _gamePort = 0;
    std::vector<int> _matchQuestionVec;
    std::string _gameIp;
    bool _isInGame = false;
    bool _isAccountLogin = false;
    bool _isNewMail = false;
    bool _isNewTaskGet = false;
    std::vector<Attachment> _attachmentVec;
    std::vector<int> _opponentAnswerIdVec;
    std::vector<int> _opponentScoreVec;
    std::map<int, int> m_mapOpponentAnswer;
    std::vector<int> _opponentBoutVec;
    FDType FDMode = FD_HONGBAO;
    std::map<int, int> m_mapReadMail;
    std::map<int, std::int64_t> m_mapPKOppenerScore;
    std::vector<int> _enterGameQuestionVec;
    std::uint64_t _pkMailId = 0;
    int _topicType = -1;
    msg::EverydayReset _fdInfo;
    std::map<int, std::int64_t> m_mapItemNum;
    msg::ItemInventory _itemInventory;
    std::map<int, std::int64_t> m_mapTopicNum; ///< question category to the player's wisdom in it
    msg::MatchRobotResp _matchRobotResp;
    int _fdServerTime = 0;
    int _fdOpenTime = 0;
    int _brainRestoreTime = 0;
    int _brainCountdown = 600;
    int _fdCostType = 0;
    int _fdCostNum = 0;
    int _pvpTotalScore = 0;
    int _opponentItemId = 0;
    bool _isOpponentUseItem = false;
    bool IsMatchMatine = false;
    bool MatchMatineIsOver = false;
    bool IsRefusePK = false;
    ValueMap PVEMapData;
    QuestionBankCache QuestionList;
    EnumScene SceneType{}; ///< no scene kind until the first is set
    GameScene* _gameScene = nullptr;
    NewbieGuide* NewBieguidNode = nullptr;
    int RoomId = 0;
    bool IsChallenge = false;
    bool IsCancelChallenge = false;
    bool IsCancelMatch = false;
    bool IsHandleChagenle = false;
    bool IsUsedItem = false;
    std::deque<bool> m_itemUseAnswers;
    bool _isMailChallenge = false;
    /// When the challenge that the invitation offers stops waiting for its answer, on the engine's steady
    /// clock; 0 for one that waits no more, whose challenger has played alone.
    double _invitationDeadline = 0;
    /// The friend challenged did not answer in time, or is away: the challenger plays alone.
    bool _challengeUnanswered = false;
    int _pkEnemyId = 0;
    bool _isMainMenuFirst = false;
    bool IsFirstReadPkMail = true;
    bool IsAccpectPKMail = false;
    bool IsShowPKmessageKuang = false;
    std::uint64_t MailId = 0;
    bool IsFirstRefuse = true;
    std::map<int, PKMailData> PKMailVec;
    std::map<int, PKMailData> PKResultMailVec;
    std::map<int, PKMailData> PKRefuseMailVec;
    PKMailData PKMail;
    PKMailData PKRefuseMail;
    bool IsReadPKMail = false;
    bool IsReadRefusePKMail = false;
    bool _isCapacityOn = false;
    bool IsGetPkmail = false;
    std::vector<int> questionlist_vec;
    float _fdTime = 0;
    std::int64_t _fdRank = 0;
    std::int64_t _fdFinishedNum = 0;
    bool _isFDQuestionReady = false;
    bool IsPlayer_1AnswerOver = false;
    bool _isAnswerRight = false;
    bool IsOpponentReceive = false;
    bool _isRoundOver = false;
    bool _isGameSync = false;
    msg::PKResultInfo _pkResultInfo;
    msg::EnterGameResp _enterGameResp;
    bool _isFDSignedUp = false;
    bool _isFDTimeNew = false;
    float _fdCountdown = 0;
    int _pveLevelBase = 0;
    int _pveLevelIndex = 0;
    int PvePassLevel = 0;
    int LevelStar = 0;
    ValueMap TimuList;
    std::vector<int> _bigLevelVec;
    int _challengeEnemyId = 0;
    int _matchKind = 0;
    GameTimer* GameTimerNode = nullptr;
    EnumGameTpye GameMode{}; ///< no mode until the first game is started
    bool IsNewbieGuide = false;
    bool IsPVENewbieGuide = false;
    int _nowYear = 0;
    int _nowMonth = 0;
    int _nowDay = 0;
    int _nowHour = 0;
    int _nowMinute = 0;
    int _nowSecond = 0;
    bool _isZoneShown = false;
    bool _isMenuUnfolded = true; ///< the main menu's feature strip is unfolded
    bool _isAddFriendFromZone = false;
    bool _isAddFriendFromGame = false;
    bool _isShopOpen = false;
    int _menuTag = 0;
    int _newAchieveId = 0;
    int LoginNum = 0;
    std::vector<std::string> LoginIpVec;
    std::vector<int> LoginPortVec;
    std::vector<int> LoginIndexVec;
    std::string _loginIp;
    int _loginPort = 0;
    int _loginPos = 0;
    int _loginIndex = 0; ///< entry number of the login server in use, taken when it was chosen
    std::map<int, std::string> m_mapFileMd5;
};

/// The data store, made on first use. Screens, handlers and widgets reach it through this one line.
inline DataManagement& store() {
    return *DataManagement::getInstance();
}

/// Tells the main menu to redraw its task dot from `_isNewTaskGet`; its object is the name itself.
inline constexpr char kNotificationUpdateTaskIsNew[] = "notification_update_taskisnew";

} // namespace mirvo
