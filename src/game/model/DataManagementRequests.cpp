// The named requests of the store: each builds one message, sets the fields of its kind and hands it to the
// connection that carries it. None waits for an answer; the reply arrives later as a message of its own.

#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "tables/TextHelpers.h"

#include <spdlog/spdlog.h>

namespace mirvo {

// Both account pairs go into every login, whatever the two flags say, so a caller fills the pair
// that does not apply as well, if only with empty strings. The SDK type is the one field taken
// from the store instead of the arguments. This request travels on the Login connection; the
// others here use Platform.
void DataManagement::setDataToServerLogin(bool isRegister, bool isTourist, const std::string& account,
                                          const std::string& password, const std::string& touristAccount,
                                          const std::string& touristPassword) {
    msg::LoginRequest request;
    request.set_is_register(isRegister);
    request.set_is_tourist(isTourist);
    request.set_accname(account);
    request.set_password(password);
    request.set_tourist_accname(touristAccount);
    request.set_tourist_password(touristPassword);
    request.set_sdk_type(static_cast<std::uint32_t>(_sdkType));
    sendRequest(ConnectionKind::Login, MessageId::LoginRequest, request);
}

void DataManagement::setDateToServerUserInfor(int accid, unsigned long long sessionId, const std::string& location,
                                              int forceIn, int gender, const std::string& nickname,
                                              const std::string& imei) {
    // The entry number was taken when the server was chosen: the list may have lost entries since.
    spdlog::debug("setDateToServerUserInfor_____curIndex:{}", _loginIndex);
    msg::EnterServer request;
    // The cast keeps the bits, so a negative id would wrap: -1 goes out as 4294967295. The same
    // holds for the other signed numbers cast in these requests, and none of them is range-checked
    // first.
    request.set_accid(static_cast<std::uint32_t>(accid));
    request.set_session_id(sessionId);
    request.set_login_index(static_cast<std::uint32_t>(_loginIndex));
    request.set_force_in(static_cast<std::uint32_t>(forceIn));
    request.set_gender(static_cast<std::uint32_t>(gender));
    request.set_nickname(nickname);
    request.set_location(location);
    request.set_imei(imei);
    sendRequest(ConnectionKind::Platform, MessageId::EnterServer, request);
}

void DataManagement::setDateToServerSearFriends(int accid) {
    msg::SearchFriendReq request;
    request.set_accid(static_cast<std::uint32_t>(accid));
    sendRequest(ConnectionKind::Platform, MessageId::SearchFriendReq, request);
}

void DataManagement::setDateToServerAddFriends(int accid) {
    msg::AddFriendReq request;
    request.set_accid(static_cast<std::uint32_t>(accid));
    sendRequest(ConnectionKind::Platform, MessageId::AddFriendReq, request);
}

void DataManagement::setDateToServerSendPower(int accid) {
    msg::SendBrainReq request;
    request.set_accid(static_cast<std::uint32_t>(accid));
    sendRequest(ConnectionKind::Platform, MessageId::SendBrainReq, request);
}

void DataManagement::sendDataToServerMail(MAIL_TPYE type) {
    // The enum values are matched by number, so MAIL_TPYE and msg::MailType must keep the same
    // numbering. Checking before the message is built means that an unknown list costs a log line
    // and no traffic.
    if (!msg::MailType_IsValid(type)) {
        spdlog::warn("mail list {} does not exist; nothing sent", static_cast<int>(type));
        return;
    }
    msg::MailListReq request;
    request.set_mail_type(static_cast<msg::MailType>(type));
    sendRequest(ConnectionKind::Platform, MessageId::MailListReq, request);
}

void DataManagement::sendDataToServerReadMail(const std::vector<std::uint64_t>& mailIds, int option) {
    if (!msg::MailOpt_IsValid(option)) {
        spdlog::warn("mail option {} does not exist; nothing sent", option);
        return;
    }
    msg::ReadMailReq request;
    // Ids are appended in the caller's order, duplicates included. An empty vector still sends the
    // request, which then carries the option alone.
    for (const std::uint64_t id : mailIds) {
        request.add_mail_id(id);
    }
    request.set_opt(static_cast<msg::MailOpt>(option));
    sendRequest(ConnectionKind::Platform, MessageId::ReadMailReq, request);
}

// The topic travels in the type field, and the game mode is fixed to GM_PVP, so this method cannot
// issue a challenge in another mode.
void DataManagement::setDateToServerChallengeFriend(int enemyId, int topic) {
    msg::ChallengeReq request;
    request.set_enemy_id(static_cast<std::uint32_t>(enemyId));
    request.set_type(static_cast<std::uint32_t>(topic));
    request.set_model(msg::GM_PVP);
    sendRequest(ConnectionKind::Platform, MessageId::ChallengeReq, request);
}

void DataManagement::sendDataToServerBuyProp(int id, const std::string& json) {
    msg::BuyCommodityReq request;
    request.set_id(static_cast<std::uint32_t>(id));
    // The text is passed on as it came; nothing here parses it or checks that it is valid JSON.
    request.set_json_data(json);
    sendRequest(ConnectionKind::Platform, MessageId::BuyCommodityReq, request);
}

void DataManagement::sendDataToServerNicname(const std::string& nickname) {
    msg::UpdateNicknameReq request;
    // The name passes through a2u here, whereas setDateToServerUserInfor puts its nickname into
    // the message unchanged.
    request.set_nickname(a2u(nickname.c_str()));
    sendRequest(ConnectionKind::Platform, MessageId::UpdateNicknameReq, request);
}

void DataManagement::sendDataToServerRankList(int rankType) {
    // Tested as a plain int, before the cast: the cast itself accepts numbers that name no rank
    // list.
    if (!msg::RankType_IsValid(rankType)) {
        spdlog::warn("rank list {} does not exist; nothing sent", rankType);
        return;
    }
    msg::GetRank request;
    request.set_rank_type(static_cast<msg::RankType>(rankType));
    sendRequest(ConnectionKind::Platform, MessageId::GetRank, request);
}

void DataManagement::sendDataToServerMall(int type) {
    // Stored before the send, so the kind is already in place when the answer is handled. A second
    // call overwrites it, so with two requests under way only the later kind is remembered.
    _mallKindAsked = type;
    msg::GetCommodityListReq request;
    request.set_type(static_cast<std::uint32_t>(type));
    sendRequest(ConnectionKind::Platform, MessageId::GetCommodityListReq, request);
}

// Changes nothing locally: IsNewTaskGet goes on flagging a finished task until its _awarded is no
// longer 0.
void DataManagement::sendDataToServerTaskGetAward(int taskId) {
    msg::GetTaskAwardReq request;
    request.set_task_id(static_cast<std::uint32_t>(taskId));
    sendRequest(ConnectionKind::Platform, MessageId::GetTaskAwardReq, request);
}

// LookForTask calls this once for each of the three task lists that gives the statistic an id, so
// one event can send up to three messages. The amount is the event's raw value, not the local
// counter: for TASK_PVP_TOPIC with topics 2 and 5 on record, an event for topic 5 sends 5 while
// the counter stands at 2.
void DataManagement::sendDataToServerTaskTouch(int taskId, int amount) {
    msg::StatisticTaskInfoReq request;
    request.set_task_id(static_cast<std::uint32_t>(taskId));
    request.set_num(static_cast<std::uint32_t>(amount));
    sendRequest(ConnectionKind::Platform, MessageId::StatisticTaskInfoReq, request);
}

void DataManagement::sendDataToServerGetFriendData() {
    // The request has no fields to fill, so an empty message is built in place and the message id
    // says it all.
    sendRequest(ConnectionKind::Platform, MessageId::GetFriendsDataReq, msg::GetFriendsDataReq{});
}

void DataManagement::sendDataToServerExchangeGift(const std::string& code) {
    msg::GetPrivilegeCodeAwardReq request;
    // The code is sent exactly as given, without trimming or a test for empty, so any tidying of
    // typed input belongs to the caller.
    request.set_privilege_code(code);
    sendRequest(ConnectionKind::Platform, MessageId::GetPrivilegeCodeAwardReq, request);
}

} // namespace mirvo
