// The session object itself: its start, the registration of every handler, what the connections tell it, the
// loader thread and the small senders.

#include "game/session/NetWorkManager.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "game/kit/ErrorCode.h"
#include "game/kit/Routes.h"
#include "game/model/Outbox.h"
#include "game/model/SettingsKeys.h"
#include "game/net/NetManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"
#include "tables/XmlTable.h"

#include <memory>

namespace mirvo {

namespace session {

void showResult(int code) {
    ErrorCode::getInstance()->VerificationResult(code);
}

void showTip(const std::string& text, int zOrder) {
    showUnaskedTip(text, zOrder);
}

// The value sent along is the notification's own name, so an observer whose callback serves
// several notifications can tell them apart by the value.
void post(const char* name) {
    NotificationCentre::getInstance()->post(name, Value(name));
}

// Same as post, but with no value: an observer of these must not rely on one. The login steps in
// connectionUp use this form.
void postBare(const char* name) {
    NotificationCentre::getInstance()->post(name);
}

// The step is tied to the scene that is running now, not to the session. With no running scene it
// is dropped: neither run at once nor kept for later. A step must therefore not be the only thing
// that keeps some state right, and it has to look up again whatever may have gone in the meantime.
void runLater(float seconds, std::function<void()> step) {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return;
    }
    // Each call gets an empty node of its own to carry the wait, so several waits run side by
    // side. removeSelf comes last in the sequence, after the step; without it each call would
    // leave a dead node in the scene.
    auto holder = Node::create();
    scene->addChild(holder);
    holder->runAction(sequence(delayTime(seconds), callFunc(std::move(step)), removeSelf()));
}

} // namespace session

namespace {

constexpr char kTickKey[] = "gameRuning";
constexpr float kTickInterval = 0.1f;
constexpr char kGrowthRoadBank[] = "data/data_98.xml";
constexpr char kRobotTable[] = "data/RobotConfig.xml";
// The cache key equals the number in the bank's file name. A reader of the cache has to ask for
// this same key.
constexpr int kGrowthRoadBankKey = 98;

using Handler = void (NetWorkManager::*)(int, const std::string&);

// One row of the handler table: a message id and the member function that takes its body. The
// handlers share one signature, which is what lets a plain constant table hold them all; a new
// message needs a row here before anything can receive it.
struct Registration {
    MessageId id;
    Handler handler;
};

// clang-format off
constexpr Registration kHandlers[] = {
    {MessageId::EnterPlatResp, &NetWorkManager::receiveEnterPlatRespID},
    {MessageId::StartMatchResp, &NetWorkManager::receiveStartMatchRespID},
    {MessageId::NotifyEnterGame, &NetWorkManager::receiveNotifyEnterGameID},
    {MessageId::NotifyGameResult, &NetWorkManager::receiveNotifyGameResultID},
    {MessageId::EnterGameResp, &NetWorkManager::receiveEnterGameRespID},
    {MessageId::SyncPlayerScore, &NetWorkManager::receiveSyncPlayerScoreID},
    {MessageId::NotifyPlayerOffline, &NetWorkManager::receiveNotifyPlayerOfflineID},
    {MessageId::QuestionResp, &NetWorkManager::receiveQuestionRespID},
    {MessageId::PlayerFDResult, &NetWorkManager::receivePlayerFDResultID},
    {MessageId::NotifyFDFinishedNum, &NetWorkManager::receiveNotifyFDFinishedNumID},
    {MessageId::LoginResponse, &NetWorkManager::receiveLogin},
    {MessageId::TaskSignNotify, &NetWorkManager::receiveTaskSignNotifyID},
    {MessageId::GameSuggestResp, &NetWorkManager::receiveGameSuggestRespID},
    {MessageId::SearchFriendResp, &NetWorkManager::receiveSearchFriendRespID},
    {MessageId::AddFriendResp, &NetWorkManager::receiveAddFriendRespID},
    {MessageId::SendBrainResp, &NetWorkManager::receiveSendBrainRespID},
    {MessageId::MailListResp, &NetWorkManager::receiveMailListRespID},
    {MessageId::UpdateMailCount, &NetWorkManager::receiveUpdateMailCountID},
    {MessageId::ReadMailResp, &NetWorkManager::receiveReadMailRespID},
    {MessageId::EnterSubmitResp, &NetWorkManager::receiveEnterSubmitRespID},
    {MessageId::EnterCancelResp, &NetWorkManager::receiveEnterCancelRespID},
    {MessageId::UpdateDiamond, &NetWorkManager::receiveUpdateDiamondID},
    {MessageId::UpdateGold, &NetWorkManager::receiveUpdateGoldID},
    {MessageId::UpdateBrain, &NetWorkManager::receiveUpdateBrainID},
    {MessageId::UpdateTicket, &NetWorkManager::receiveUpdateTicketID},
    {MessageId::BuyCommodityResp, &NetWorkManager::receiveBuyProp},
    {MessageId::SyncRank, &NetWorkManager::receiveSyncRankID},
    {MessageId::FinishLevelResp, &NetWorkManager::receiveFinishLevelRespID},
    {MessageId::GetLevelInfoResp, &NetWorkManager::receiveGetLevelInfoRespID},
    {MessageId::UpdateIconIDResp, &NetWorkManager::receiveUpdateIconIDRespID},
    {MessageId::GachaResp, &NetWorkManager::receiveGachaRespID},
    {MessageId::GachaRewardResp, &NetWorkManager::receiveGachaRewardRespID},
    {MessageId::GetCommodityListResp, &NetWorkManager::receiveGetCommodityListRespID},
    {MessageId::GetActivityAwardResp, &NetWorkManager::receiveGetActivityAwardRespID},
    {MessageId::CancelChallengeResp, &NetWorkManager::receiveCancelChallengeRespID},
    {MessageId::CancelMatchResp, &NetWorkManager::receiveCancelMatchRespID},
    {MessageId::ChallengeResp, &NetWorkManager::receiveChallengeResp},
    {MessageId::HandleChallengeResp, &NetWorkManager::receiveHandleChallengeResp},
    {MessageId::NotifyGameSync, &NetWorkManager::receiveNotifyGameSync},
    {MessageId::PlayerLeaveGame, &NetWorkManager::receivePlayerLeaveGame},
    {MessageId::GetPlayerZoneResp, &NetWorkManager::receiveGetPlayerZoneRespID},
    {MessageId::GetTaskAwardResp, &NetWorkManager::receiveGetTaskAwardRespID},
    {MessageId::StatisticTaskInfoResp, &NetWorkManager::receiveStatisticTaskInfoRespID},
    {MessageId::TaskInfoResp, &NetWorkManager::receiveTaskInfoRespID},
    {MessageId::PushNewMail, &NetWorkManager::receivePushNewMail},
    {MessageId::GetFriendsDataResp, &NetWorkManager::receiveGetFriendsDataRespID},
    {MessageId::SetAchievementResp, &NetWorkManager::receiveSetAchievementRespID},
    {MessageId::SetShowAchievementResp, &NetWorkManager::receiveSetShowAchievementRespID},
    {MessageId::UpdateNicknameResp, &NetWorkManager::receiveUpdateNicknameRespID},
    {MessageId::DelFriendResp, &NetWorkManager::receiveDelFriendReqsID},
    {MessageId::PlayerUseItemResp, &NetWorkManager::receivePlayerUseItemResp},
    {MessageId::PlayerUseItem, &NetWorkManager::receivePlayerUseItemID},
    {MessageId::FDOpenTimeResp, &NetWorkManager::receiveFDOpenTimeResp},
    {MessageId::DirectStartGameResp, &NetWorkManager::receiveDirectStartGameResp},
    {MessageId::LogoutResp, &NetWorkManager::receiveLogoutRespID},
    {MessageId::SystemNotice, &NetWorkManager::receiveSystemNoticeID},
    {MessageId::MatchRobotResp, &NetWorkManager::receiveMatchRobotResp},
    {MessageId::FinishRobotGameResp, &NetWorkManager::receiveFinishRobotGameResp},
    {MessageId::RecordGuideResp, &NetWorkManager::receiveRecordGuideResp},
    {MessageId::GetPrivilegeCodeAwardResp, &NetWorkManager::receiveGetPrivilegeCodeAwardRespID},
    {MessageId::AddShareNumResp, &NetWorkManager::receiveAddShareNumResp},
};
// clang-format on

/// The messages of the login and of the battle server; every other one comes from the platform server.
constexpr MessageId kLoginMessages[] = {MessageId::LoginResponse};
// These ids have their handlers in the table above as well; this list only says which connection
// they may come from. An id put here without a row there would have a source but no handler.
constexpr MessageId kBattleMessages[] = {
    MessageId::EnterGameResp,       MessageId::SyncPlayerScore, MessageId::PlayerUseItem,
    MessageId::NotifyPlayerOffline, MessageId::NotifyGameSync,  MessageId::PlayerLeaveGame,
};
/// A live duel ends and pays its skills on the battle server; a challenge by mail ends on the platform, and a
/// skill against a robot or on the road is paid there too.
constexpr MessageId kPlatformOrBattleMessages[] = {MessageId::NotifyGameResult, MessageId::PlayerUseItemResp};

// Reads both tables one after the other on whichever thread calls it: the loader thread at start,
// or the caller's own through LoadMatineData.
void loadTables(QuestionBankCache& cache) {
    // Each file is read before the cache is touched, so the lock is held only while a table goes in.
    XmlTable table;
    ReadFileTest(kGrowthRoadBank, table);
    cache.insert(kGrowthRoadBankKey, std::move(table));
    // The table was moved from, which leaves its contents unspecified, so it is set to an empty
    // one before the second file is read into it.
    table = {};
    ReadRobotFile(kRobotTable, table);
    cache.insert(QuestionBankCache::kRobotTableKey, std::move(table));
}

} // namespace

NetWorkManager::NetWorkManager() {
    // Whatever the start-up of the session asks for finds this session, not a second one.
    netInstance = this;
    store()._serverTime = 0;
    init();
}

// Undoes what init handed out before the members go. The tick holds this object, and the
// connections hold pointers to its dispatcher and counters; all of them have to let go first, or a
// late tick or message would reach a destroyed session.
NetWorkManager::~NetWorkManager() {
    if (Director* director = Director::existingInstance()) {
        director->scheduler().unscheduleAll(this);
    }
    // The casts give the braced list a single element type, which the loop needs because the three
    // classes differ. Connections that do not exist are skipped rather than created during
    // shutdown.
    for (NetManager* connection : {static_cast<NetManager*>(NetManager0::existingInstance()),
                                   static_cast<NetManager*>(NetManager1::existingInstance()),
                                   static_cast<NetManager*>(NetManager2::existingInstance())}) {
        if (connection) {
            connection->setDispatcher(nullptr);
            connection->setSequenceCounter(nullptr);
        }
    }
    // Lets go of the listener's place only while this session holds it, so that another listener
    // connected since stays in place.
    if (Seam<ConnectionListener>::isConnected() && &Seam<ConnectionListener>::get() == this) {
        Seam<ConnectionListener>::connect(nullptr);
    }
    // Destroying a std::thread that is still joinable ends the program, so the loader is joined
    // here even if its tables are no longer wanted.
    waitForLoader();
    if (netInstance == this) {
        netInstance = nullptr;
    }
}

NetWorkManager* NetWorkManager::getInstance() {
    if (!netInstance) {
        // The constructor records the instance itself; it lives until the singletons end.
        (void)std::make_unique<NetWorkManager>().release();
        // The hook is added with each session created. After an early destoryManage and a new
        // session there are two; the one that runs second finds a null pointer, and deleting null
        // does nothing.
        detail::onDestroySingletons([] { destoryManage(); });
    }
    return netInstance;
}

void NetWorkManager::destoryManage() {
    std::default_delete<NetWorkManager>()(netInstance);
    netInstance = nullptr;
}

std::string NetWorkManager::getMessageName(std::uint32_t id) {
    return std::string(messageLogName(id));
}

// The order matters: the handlers are in the dispatcher before any connection is given it, so no
// message can arrive ahead of its handler. The loader and the tick start last.
bool NetWorkManager::init() {
    lastServerTime = 0;
    curServerTime = 0;
    tickAccumulator = 1.0f;
    noticeTickCount = 0;
    // The game's one random stream, from which the frame numbers and the local notices draw, is seeded by the
    // host, so that a seed given to the driver replays a whole game.
    registerHandlers();

    // The connections hand their messages to this session and number their frames with its counters.
    NetManager0::getInstance()->setDispatcher(&dispatcher);
    NetManager1::getInstance()->setDispatcher(&dispatcher);
    // Platform and battle number their frames separately, because each count starts again with its
    // own connection: closeSocket1 resets the first counter and closeSocket2 the second, without
    // disturbing the other. The login connection is given no counter here.
    NetManager1::getInstance()->setSequenceCounter(&incrementNum);
    NetManager2::getInstance()->setDispatcher(&dispatcher);
    NetManager2::getInstance()->setSequenceCounter(&incrementNum2);

    // The capture is evaluated on this thread before the new one starts, so the loader never calls
    // store() itself. It holds only a reference to the cache, which has to outlive it.
    m_loader = std::thread([&cache = store().GetQuestionList()] { loadTables(cache); });
    Director::getInstance()->scheduler().schedule(
        this, kTickKey, [this](float dt) { gameRuning(dt); }, kTickInterval);
    return true;
}

// Works in two passes: the first gives each id its handler and the platform as its source, and the
// loops after it state the source again for the ids that come from elsewhere. They have to stay
// after the first pass, or its platform setting would be the last word for those ids too.
void NetWorkManager::registerHandlers() {
    for (const Registration& entry : kHandlers) {
        dispatcher.registerReceiveMessageHandler(
            toWire(entry.id),
            [this, handler = entry.handler](int length, const std::string& body) { (this->*handler)(length, body); });
        dispatcher.acceptFrom(toWire(entry.id), {ConnectionKind::Platform});
    }
    for (const MessageId id : kLoginMessages) {
        dispatcher.acceptFrom(toWire(id), {ConnectionKind::Login});
    }
    for (const MessageId id : kBattleMessages) {
        dispatcher.acceptFrom(toWire(id), {ConnectionKind::Battle});
    }
    for (const MessageId id : kPlatformOrBattleMessages) {
        // The call names the full set of sources, so the platform is listed again beside the
        // battle server.
        dispatcher.acceptFrom(toWire(id), {ConnectionKind::Platform, ConnectionKind::Battle});
    }
}

// Blocks until both tables are read, unlike the start-up path, which leaves the reading to the
// loader thread.
void NetWorkManager::LoadMatineData() {
    loadTables(store().GetQuestionList());
}

void NetWorkManager::waitForLoader() {
    // A thread already joined is no longer joinable, and joining it again would throw. The check
    // lets this be called early by someone who needs the tables and once more by the destructor.
    if (m_loader.joinable()) {
        m_loader.join();
    }
}

// ---- What the connections tell the session ----

void NetWorkManager::connectionUp(ConnectionKind connection) {
    // Each connection coming up triggers the next step of the road. After a platform drop, for
    // example, the login type is kSilentRelogin: the login connection comes up and the stored
    // account goes out, receiveLogin then opens the platform connection, and that one coming up
    // leads to willEnterServer.
    switch (connection) {
    case ConnectionKind::Login:
        // In the first three cases the session only posts a notification and leaves the login to
        // whoever observes it. With kNoLogin the connection stays open and no login goes out.
        switch (getLoginType()) {
        case kQuickLogin:
            session::postBare(kNotificationFirstEnterGame);
            break;
        case kRegistration:
            session::postBare(kNotificationManualRegistration);
            break;
        case kAccountLogin:
            session::postBare(kNotificationAccountLogin);
            break;
        case kSilentRelogin:
            // Uses the account and password that receiveLogin stored after an accepted login, so
            // the player types nothing and no screen has to take part.
            store().setDataToServerLogin(false, Settings::getInstance()->getBool(keys::kIsVisit, false),
                                         DataManagement::getXmlString(keys::kAccount),
                                         DataManagement::getXmlString(keys::kPassword), "", "");
            break;
        default:
            break;
        }
        break;
    case ConnectionKind::Platform:
        // An acceptance belongs to one connection. It is cleared before the new entry is sent, so
        // that requests which wait for it hold back until the platform answers.
        m_entered = false;
        willEnterServer();
        break;
    case ConnectionKind::Battle:
        enterGame();
        break;
    }
}

void NetWorkManager::connectionDropped(ConnectionKind connection) {
    // A dropped login connection falls through both branches and changes nothing.
    if (connection == ConnectionKind::Platform) {
        // Cleared here and not only in closeSocket1, because onPlatformDropped returns before
        // closing anything after a logout or when damaged data was reported.
        m_entered = false;
        onPlatformDropped();
    } else if (connection == ConnectionKind::Battle && !m_closingBattle) {
        // Not the game's own close: the network or the server ended it, and a duel in play will hear nothing more.
        store()._isBattleLost = true;
    }
}

void NetWorkManager::heartbeat(ConnectionKind connection, std::uint32_t serverTime) {
    // The order of the two tests matters: is_the_same_day also records the time it is given, so it
    // must run only for platform heartbeats. The times of other connections would otherwise mix
    // into the day comparison.
    if (connection != ConnectionKind::Platform || is_the_same_day(serverTime)) {
        return;
    }
    log::info("a new day began on the server");
    // The friends' flags hold for one day and are cleared in the local copy without asking the
    // server; the task lists are asked for afresh below.
    for (FriendData& friendData : store()._userData._friendVec) {
        friendData._isBrain = 0;
    }
    // The session may end within the minute, so the step looks it up again instead of capturing
    // this. It uses existingInstance because getInstance would start a new session just to send
    // the request.
    session::runLater(60.0f, [] {
        if (NetWorkManager* self = NetWorkManager::existingInstance()) {
            self->RequestsForInformation();
        }
    });
}

// ---- Senders ----

void NetWorkManager::sendHeartbeatActionID(int suspend) {
    msg::HeartbeatAction action;
    action.set_is_suspend(static_cast<std::uint32_t>(suspend));
    sendRequest(ConnectionKind::Platform, MessageId::HeartbeatAction, action);
}

void NetWorkManager::RequestsForInformation() {
    sendRequest(ConnectionKind::Platform, MessageId::TaskInfoReq, msg::TaskInfoReq());
}

void NetWorkManager::sendNewbieGuideData(msg::GuideType guide) {
    // An enum variable can hold a number that names no tutorial, for instance after a cast from an
    // integer. Such a value is logged and dropped before a request is built.
    if (!msg::GuideType_IsValid(guide)) {
        log::warning("tutorial {} does not exist; nothing sent", static_cast<int>(guide));
        return;
    }
    msg::RecordGuideReq request;
    request.set_guide_type(guide);
    sendRequest(ConnectionKind::Platform, MessageId::RecordGuideReq, request);
}

// The numbers go out unsigned: a negative one would wrap, -1 becoming 4294967295, so callers have
// to pass zero or more.
void NetWorkManager::sendSetAchievementReqID(int type, int subtype, int value) {
    msg::SetAchievementReq request;
    request.set_type(static_cast<std::uint32_t>(type));
    request.set_subtype(static_cast<std::uint32_t>(subtype));
    request.set_value(static_cast<std::uint32_t>(value));
    sendRequest(ConnectionKind::Platform, MessageId::SetAchievementReq, request);
}

void NetWorkManager::onEnterForeground() {
    // The flag is down from a platform drop until the next accepted entry, so coming back during a
    // silent login sends nothing, and the request is not kept for later.
    if (m_entered) {
        sendRequest(ConnectionKind::Platform, MessageId::FDOpenTimeReq, msg::FDOpenTimeReq());
    }
}

} // namespace mirvo
