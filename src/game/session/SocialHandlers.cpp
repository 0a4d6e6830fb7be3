// Friends, profile cards and mail: the replies to searching, following, unfollowing and giving stamina, the
// friend list, another player's card, the two mail lists, unread counts, acting on a mail, and the duel mails
// that the server pushes.

#include "engine/Clock.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"
#include "tables/DuelRules.h"

namespace mirvo {

namespace {

constexpr float kAchievementDelay = 1.0f;

/// The key of a duel mail in its map: the low 32 bits of the mail id, as a signed number.
int duelMailKey(std::uint64_t mailId) {
    // Only the low half of the id counts: 0x100000005 gives 5, and 0xFFFFFFFF gives -1. Both the
    // mail list and the pushes build their keys here, so one mail gets the same key by either way.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mailId));
}

/// The kind of a mail; 0 for one that names no kind the game knows.
int mailKind(const msg::MailInfo& mail) {
    // A missing type would otherwise read as the field's default value and could file the mail
    // under a kind it never named. With 0 it falls to the default case of the switches below and
    // is dropped.
    return mail.has_mail_type() ? static_cast<int>(mail.mail_type()) : 0;
}

/// A duel mail of a mail list, with the challenger's card and the duel as a pushed one has them, so that the
/// inbox can answer it alike however it came.
PKMailData duelMailOfList(const msg::MailInfo& mail) {
    PKMailData record = PKMailData::fromMailList(mail);
    record._senderInfo = mail.sender_info();
    record._pkInfo = mail.pk_info();
    return record;
}

} // namespace

// A reply that does not parse, or that reports failure, leaves the last search result as it was
// and posts nothing. The fields are filled before the notification goes out, so a listener reads
// the player of this reply.
void NetWorkManager::receiveSearchFriendRespID(int length, const std::string& body) {
    msg::SearchFriendResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    const msg::FriendInfo& found = reply.f_info();
    FriendSearchData& search = store()._userData._FriendSearchData;
    search._accid = static_cast<int>(found.accid());
    search._iconId = static_cast<int>(found.icon_id());
    search._level = static_cast<int>(found.level());
    search._nickname = found.nickname();
    search._title = static_cast<int>(found.title());
    search._wisdom = found.wisdom();
    search._gender = static_cast<int>(found.gender());
    session::post(kNotificationSearchFriend);
}

void NetWorkManager::receiveAddFriendRespID(int length, const std::string& body) {
    msg::AddFriendResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    // The flags are copied and then lowered before the result is checked, so a refused follow uses
    // them up as well. Were they lowered only on success, the next follow from another screen
    // would be reported to the wrong one. A reply that does not parse leaves them standing.
    DataManagement& store = mirvo::store();
    const bool fromZone = store._isAddFriendFromZone;
    const bool fromGame = store._isAddFriendFromGame;
    // The flags name the screen that asked for this follow only; a later follow from elsewhere sets its own.
    store._isAddFriendFromZone = false;
    store._isAddFriendFromGame = false;
    if (!session::succeeded(reply)) {
        return;
    }
    store.LookForTask(TASK_ADD_FRIEND, 1);
    // Exactly one notification goes out; if both flags were set, the zone wins.
    session::post(fromZone   ? kNotificationAddFriendFromZone
                  : fromGame ? kNotificationAddFriendFromGame
                             : kNotificationAddFriend);
    // The lambda captures nothing and fetches the store when it runs, so it does not depend on
    // this call's locals.
    session::runLater(kAchievementDelay,
                      [] { DataManagement::getInstance()->changeAchieveData(ACHIEVE_ADD_FRIEND, 1, 0); });
}

// This leaves _friendVec as it is; receiveGetFriendsDataRespID is what replaces the list.
void NetWorkManager::receiveDelFriendReqsID(int length, const std::string& body) {
    msg::DelFriendResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::post(kNotificationDeleteFriend);
    }
}

void NetWorkManager::receiveSendBrainRespID(int length, const std::string& body) {
    msg::SendBrainResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::post(kNotificationSendPower);
    }
}

void NetWorkManager::receiveGetFriendsDataRespID(int length, const std::string& body) {
    msg::GetFriendsDataResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    // The reply carries the whole list and pushBackFriendData only appends, so without this each
    // refresh would add every friend again. It comes after the checks, so a failed reply keeps the
    // old list.
    store()._userData._friendVec.clear();
    for (const msg::FriendInfo& info : reply.f_data().friends().friend_list()) {
        pushBackFriendData(info);
    }
    session::post(kNotificationFriendRanking);
}

void NetWorkManager::receiveGetPlayerZoneRespID(int length, const std::string& body) {
    msg::GetPlayerZoneResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    // The card is replaced whole and kept apart from the player's own, which is in
    // _PlayerZoneInfo.
    store()._userData._OtherZoneInfo = PlayerZoneInfo::fromWire(reply.pz_info());
    session::postBare(kNotificationPlayerZone);
}

// Empties the two lists that are refilled by appending. The duel mails stay, since they are kept
// by key in maps of their own.
void NetWorkManager::destoryMailVector() {
    store()._systemMailVec.clear();
    store()._friendMailVec.clear();
}

void NetWorkManager::receiveMailListRespID(int length, const std::string& body) {
    msg::MailListResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    // Both lists are emptied whatever kind the reply names, so afterwards they hold this reply's
    // mails and no others.
    destoryMailVector();
    for (const msg::MailInfo& mail : reply.mails()) {
        switch (mailKind(mail)) {
        case msg::SYSTEM:
            store._systemMailVec.push_back(MailData::fromWire(mail));
            break;
        case msg::ADD_FRIEND:
            store._friendMailVec.push_back(MailData::fromWire(mail));
            break;
        case msg::PK_INFO:
            // emplace keeps an entry that is already there, so a duel mail that was pushed earlier
            // is neither doubled nor overwritten when the list brings it again.
            store.PKMailVec.emplace(duelMailKey(mail.mail_id()), duelMailOfList(mail));
            break;
        case msg::PK_RESULT:
            store.PKResultMailVec.emplace(duelMailKey(mail.mail_id()), duelMailOfList(mail));
            break;
        case msg::PK_REFUSE:
            store.PKRefuseMailVec.emplace(duelMailKey(mail.mail_id()), duelMailOfList(mail));
            break;
        default:
            break;
        }
    }
    // The reply's own kind decides who is told, not the kinds of its mails, so an empty list is
    // still announced. A reply of another kind, or of none, fills the store silently.
    if (reply.has_mail_type() && reply.mail_type() == msg::SYSTEM) {
        session::post(kNotificationSystemMails);
    } else if (reply.has_mail_type() && reply.mail_type() == msg::ADD_FRIEND) {
        session::post(kNotificationFriendMails);
    }
}

void NetWorkManager::receiveUpdateMailCountID(int length, const std::string& body) {
    msg::UpdateMailCount push;
    if (!session::parse(push, length, body)) {
        return;
    }
    for (const msg::MailNumInfo& count : push.unread_num_list()) {
        const bool listed =
            count.has_mail_type() && (count.mail_type() == msg::SYSTEM || count.mail_type() == msg::ADD_FRIEND);
        // Each listed kind with unread mails posts once: 2 system and 3 friend mails give two
        // notifications, 0 and 3 give one. The flag is only raised here; a count of zero does not
        // lower it.
        if (listed && count.unread_num() != 0) {
            store()._isNewMail = true;
            session::post(kNotificationMailIsNew);
        }
    }
}

void NetWorkManager::receiveReadMailRespID(int length, const std::string& body) {
    msg::ReadMailResp reply;
    if (!session::parse(reply, length, body) || !session::succeeded(reply)) {
        return;
    }
    DataManagement& store = mirvo::store();
    // A reply that names no action is a plain reading; it must not count as accepting a duel.
    const int option = reply.has_opt() ? static_cast<int>(reply.opt()) : static_cast<int>(msg::OPT_NONE);
    switch (option) {
    case msg::OPT_ADD_FRIEND:
        session::post(kNotificationFollowBack);
        break;
    case msg::OPT_IGNORE_FRIEND:
        session::post(kNotificationIgnore);
        break;
    case msg::OPT_ACCEPT_PK:
        // Accepting and refusing a duel post no notification; the outcome is left in the store's
        // flags and, for an accepted duel, in the opponent's result.
        store.SetIsReadPKMail(true);
        store.SetIsAccpectPKMail(true);
        store._pkResultInfo = reply.enemy_result();
        break;
    case msg::OPT_REFUSE_PK:
        store.SetIsReadRefusePKMail(true);
        break;
    case msg::OPT_PK_AGAIN:
        log::debug("a duel mail is to be played again");
        break;
    default:
        // Plain readings and unknown actions come here. Attachments are taken only while a gift
        // mail is marked, and the old ones are cleared first so that an earlier gift's items do
        // not mix in. Otherwise the vector keeps what it had.
        if (store._isGiftMail != 0) {
            store._attachmentVec.clear();
            for (const msg::Attachment& item : reply.items()) {
                Attachment attachment;
                attachment._itemId = item.item_id();
                attachment._amount = item.amount();
                attachment._type = static_cast<std::uint32_t>(item.type());
                store._attachmentVec.push_back(attachment);
            }
        }
        session::post(kNotificationReadMail);
        break;
    }
}

void NetWorkManager::receivePushNewMail(int length, const std::string& body) {
    msg::PushNewMail push;
    if (!session::parse(push, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    // Result mails last for one push only: even a push without a result empties them, while
    // challenges and refusals gather in their maps.
    store.GetPKResultMailVec()->clear();
    for (const msg::MailInfo& mail : push.mail_info()) {
        const PKMailData record = PKMailData::fromPush(mail);
        const int key = duelMailKey(mail.mail_id());
        switch (mailKind(mail)) {
        case msg::PK_INFO:
            store.SetIsGetPkmail(true);
            store.GetPKMailVec()->emplace(key, record);
            // With several challenges in one push, the last becomes the current one and also sets
            // the deadline, to 0 if it is too old. Were the answer time 60 and the server time
            // 1000, a mail sent at 950 would get a full 60 seconds from now, and one sent at 940
            // would get 0. The deadline is on the steady clock, so it must be compared with that
            // and not with server time.
            store.SetPKMail(record);
            // A challenge sent since the last heartbeat's time is the new one, whose challenger waits now.
            store._invitationDeadline =
                static_cast<std::int64_t>(mail.sentdate()) + kChallengeAnswerSeconds > store._serverTime
                    ? clock().steadySeconds() + kChallengeAnswerSeconds
                    : 0;
            break;
        case msg::PK_RESULT:
            store.GetPKResultMailVec()->emplace(key, record);
            break;
        case msg::PK_REFUSE:
            store.GetPKRefuseMailVec()->emplace(key, record);
            // The first refusal only lowers the flag and stays in the map; later ones also become
            // the current refusal. If the flag is up and a push brings two, both are kept but only
            // the second is set.
            if (store.GetIsFirstRefuse()) {
                store.SetIsFirstRefuse(false);
            } else {
                store.SetPKRefuseMail(record);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace mirvo
