/*
 * Copies wire messages into the plain client records that the screens read. Each conversion starts
 * from a default record and fills it field by field, so whatever is not copied keeps its initial
 * value. The two duel-mail conversions share duelMailHead and then add what their own source
 * provides.
 */
#include "game/model/MailRecords.h"
#include "game/model/PlayerRecords.h"

namespace mirvo {

FriendData FriendData::fromWire(const msg::FriendInfo& info) {
    FriendData friendData;
    friendData._iconId = static_cast<int>(info.icon_id());
    friendData._accid = info.accid();
    friendData._level = static_cast<int>(info.level());
    friendData._gender = info.gender();
    friendData._title = info.title();
    friendData._wisdom = info.wisdom();
    friendData._online = static_cast<int>(info.online());
    friendData._isBrain = info.is_brain();
    friendData._nickname = info.nickname();
    friendData._location = info.location();
    // emplace does not overwrite: entries (3, 50) and (3, 70) leave category 3 at 50.
    for (const auto& entry : info.wisdom_info()) {
        friendData.m_mapWisdom.emplace(static_cast<int>(entry.q_type()), entry.q_wisdom());
    }
    return friendData;
}

Attachment Attachment::fromWire(const msg::Attachment& attachment) {
    Attachment record;
    record._amount = attachment.amount();
    record._itemId = attachment.item_id();
    record._cdkey = attachment.cdkey();
    record._type = static_cast<std::uint32_t>(attachment.type());
    return record;
}

MailData MailData::fromWire(const msg::MailInfo& info) {
    MailData mail;
    mail._mailId = info.mail_id();
    mail._sysMailType = static_cast<int>(info.sys_mail_type());
    mail._status = static_cast<int>(info.status());
    mail._title = info.title();
    // A reference into info, valid as long as the message is. Protobuf returns a default instance
    // for an unset submessage, so no presence check is needed before reading the sender.
    const auto& sender = info.sender_info();
    mail._senderName = sender.nickname();
    mail._senderIconId = static_cast<int>(sender.icon_id());
    mail._senderWisdom = sender.wisdom();
    mail._senderTitle = static_cast<int>(sender.title());
    mail._senderGender = static_cast<int>(sender.gender());
    mail._senderId = static_cast<int>(sender.accid());
    mail._sentDate = static_cast<int>(info.sentdate());
    mail._body = info.body();
    // A mail without an attachment takes this path too and gets a record built from the message's
    // defaults.
    mail._attachment = Attachment::fromWire(info.attachment());
    return mail;
}

namespace {

// Fills only what list and pushed mails have in common. _type, _senderInfo and _pkInfo are left at
// their defaults for the callers, which relies on fromPush never setting the kind.
PKMailData duelMailHead(const msg::MailInfo& info) {
    PKMailData mail;
    mail._mailId = info.mail_id();
    mail._status = info.status();
    mail._title = info.title();
    mail._senderName = info.sender_info().nickname();
    mail._senderGender = info.sender_info().gender();
    mail._senderId = info.sender_info().accid();
    mail._sentDate = info.sentdate();
    mail._body = info.body();
    return mail;
}

} // namespace

PKMailData PKMailData::fromMailList(const msg::MailInfo& info) {
    PKMailData mail = duelMailHead(info);
    // The kind of a listed duel mail comes from the same wire field that MailData keeps as
    // _sysMailType.
    mail._type = static_cast<std::uint32_t>(info.sys_mail_type());
    return mail;
}

PKMailData PKMailData::fromPush(const msg::MailInfo& info) {
    PKMailData mail = duelMailHead(info);
    // Both messages are copied whole, so the record stays usable after the pushed message is gone.
    mail._senderInfo = info.sender_info();
    mail._pkInfo = info.pk_info();
    return mail;
}

// No value is checked or adjusted on the way. A field added to the card needs its own line here,
// or it silently keeps its initializer.
PlayerZoneInfo PlayerZoneInfo::fromWire(const msg::PlayerZoneInfo& info) {
    PlayerZoneInfo card;
    card._iconId = static_cast<int>(info.icon_id());
    card._accid = info.accid();
    card._level = info.level();
    card._wisdom = info.wisdom();
    card._title = info.title();
    card._rank = info.rank();
    card._vip = info.vip();
    card._gameNum = info.game_num();
    card._pkNum = info.pk_num();
    card._pkWinNum = info.pk_win_num();
    card._fdNum = info.fd_num();
    card._pkWeekUp = info.pk_week_up();
    card._pkWeekDown = info.pk_week_down();
    card._gender = info.gender();
    card._location = info.location();
    card._nickname = info.nickname();
    return card;
}

} // namespace mirvo
