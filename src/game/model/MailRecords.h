#pragma once

// What the server says about friends and mail, as the social, mail and duel screens read it. Plain values: a copy
// shares nothing with its source. These are client records; the wire messages of the same names are written
// `msg::FriendData` and `msg::Attachment`.

#include "wire/Messages.h"

#include <cstdint>
#include <map>
#include <string>

namespace mirvo {

/// One friend, also one row of the friends ranking; built from a `msg::FriendInfo`.
struct FriendData {
    int _iconId = 0;
    std::uint32_t _accid = 0;
    int _level = 0;
    std::uint32_t _gender = 0;
    std::uint32_t _title = 0;
    std::uint32_t _wisdom = 0;
    int _online = 0;
    std::uint32_t _isBrain = 0; ///< nonzero once stamina was given to this friend today
    std::string _nickname;
    std::string _location;
    std::map<int, std::int64_t> m_mapWisdom; ///< question category to wisdom

    /// The record of a friend as the server describes it. Of a category listed twice, the first entry counts.
    static FriendData fromWire(const msg::FriendInfo& info);
};

/// The reward that a mail carries.
struct Attachment {
    std::uint32_t _amount = 0;
    std::uint32_t _itemId = 0;
    std::string _cdkey; ///< a code text carried by the mail
    std::uint32_t _type = 0;

    static Attachment fromWire(const msg::Attachment& attachment);
};

/// One system or friend mail.
struct MailData {
    std::uint64_t _mailId = 0;
    int _status = 0;
    int _senderGender = 0;
    int _senderId = 0;
    int _senderIconId = 0;
    std::int64_t _senderWisdom = 0;
    int _senderTitle = 0;
    int _sentDate = 0;
    std::string _title;
    std::string _senderName;
    std::string _body;
    Attachment _attachment;
    int _sysMailType = 0; ///< which kind of reward the attachment of a system mail is

    static MailData fromWire(const msg::MailInfo& info);
};

/// One duel by mail: a challenge, a result or a refusal.
struct PKMailData {
    std::uint64_t _mailId = 0;
    std::uint32_t _type = 0; ///< set when the record comes from a mail list; 0 for a pushed mail
    std::uint32_t _status = 0;
    std::string _title;
    std::string _senderName;
    std::uint32_t _senderGender = 0;
    std::uint32_t _senderId = 0;
    std::uint32_t _sentDate = 0;
    std::string _body;
    Attachment _attachment;
    msg::FriendInfo _senderInfo; ///< the sender's whole card; filled only for a pushed mail
    msg::PKInfo _pkInfo;         ///< the duel itself; filled only for a pushed mail

    /// The record of a duel mail of a mail list: the kind is set, the sender's card and the duel stay empty.
    static PKMailData fromMailList(const msg::MailInfo& info);
    /// The record of a pushed duel mail: the kind stays 0, the sender's card and the duel are kept whole.
    static PKMailData fromPush(const msg::MailInfo& info);
};

} // namespace mirvo
