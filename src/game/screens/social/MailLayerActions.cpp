// What the player does with mails, and how each reply settles it: collecting one mail or all at once, opening a
// notice's prize code or a gift pack, following back and ignoring. Every action starts afresh and names its
// mails by id, so that a refused read leaves nothing behind for the next one and a list that changed meanwhile
// loses the right rows.

#include "game/kit/GetAward.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/social/MailLayer.h"
#include "game/screens/social/SocialTexts.h"

#include <algorithm>

namespace mirvo {
namespace {

constexpr int kAwardZ = 10;
constexpr int kPopupZ = 20;

/// The position of a mail in a list, or -1.
int indexOf(const std::vector<MailData>& mails, std::uint64_t mailId) {
    const auto found =
        std::find_if(mails.begin(), mails.end(), [mailId](const MailData& mail) { return mail._mailId == mailId; });
    return found == mails.end() ? -1 : static_cast<int>(found - mails.begin());
}

// The position is looked up afresh for each id because every removal shifts the mails behind it.
// With ids 5, 7, 9 and a collection of 5 and 7, removing 5 moves 7 to position 0; positions noted
// beforehand (0 and 1) would have removed 9. An id no longer in the list is skipped.
void removeMail(MAIL_TPYE type, std::uint64_t mailId) {
    const int index = indexOf(type == MAIL_SYSTEM ? store()._systemMailVec : store()._friendMailVec, mailId);
    if (index >= 0) {
        store().DeleteMessageFromMailVector(type, index);
    }
}

// Notices and gift packs are left for a tap of their own. Every other kind counts as collectable,
// including one that addMailAward does not know, which is then collected but adds nothing to the
// popup.
bool collectable(const MailData& mail) {
    return mail._sysMailType != msg::SYS_NOTICE_MAIL && mail._sysMailType != msg::SYS_GIFT_MAIL;
}

/// The mentor card's reward kind of a skill item; none for another id.
std::optional<AWARD_TYPE> mentorCard(std::uint32_t itemId) {
    // The ids do not run in the order of the reward kinds (10007 gives AWARD_DAOSHI03, 10010 gives
    // AWARD_DAOSHI01), so the kind has to be listed and cannot be computed from the id.
    switch (itemId) {
    case 10007:
        return AWARD_DAOSHI03;
    case 10008:
        return AWARD_DAOSHI02;
    case 10009:
        return AWARD_DAOSHI04;
    case 10010:
        return AWARD_DAOSHI01;
    default:
        return std::nullopt;
    }
}

// The title's reward kind, or none for an id outside 10014 to 10016; the caller then adds nothing.
std::optional<AWARD_TYPE> titleAward(std::uint32_t itemId) {
    switch (itemId) {
    case 10014:
        return AWARD_TITLE39;
    case 10015:
        return AWARD_TITLE40;
    case 10016:
        return AWARD_TITLE41;
    default:
        return std::nullopt;
    }
}

} // namespace

void addMailAward(MailAwards& awards, const MailData& mail) {
    const int amount = static_cast<int>(mail._attachment._amount);
    switch (mail._sysMailType) {
    case msg::BRAIN_MAIL:
        // A friend's gift is always one point, whatever it says.
        awards[AWARD_TILI] += mail._title == kOperatorMailTitle ? amount : 1;
        break;
    case msg::SYS_GOLD_MAIL:
        awards[AWARD_GOLD] += amount;
        break;
    case msg::SYS_DIAMOND_MAIL:
        awards[AWARD_DIAMOND] += amount;
        break;
    case msg::SYS_TICKET_MAIL:
        awards[AWARD_DUIHUAN] += amount;
        break;
    case msg::SYS_ITEM_MAIL:
        if (const auto card = mentorCard(mail._attachment._itemId)) {
            awards[*card] += amount;
        }
        // Tested apart from the mentor card, since both live in item mails. The amount replaces
        // the earlier one: collecting VIP mails of 7 and then 30 shows 30, not 37.
        if (mail._attachment._type == msg::VIP) {
            awards[AWARD_VIP] = amount;
        }
        break;
    default:
        break;
    }
}

void addGiftAward(MailAwards& awards, const Attachment& item) {
    const int amount = static_cast<int>(item._amount);
    switch (item._type) {
    case msg::GOLD:
        awards[AWARD_GOLD] += amount;
        break;
    case msg::DIAMOND:
        awards[AWARD_DIAMOND] += amount;
        break;
    case msg::TICKET:
        awards[AWARD_DUIHUAN] += amount;
        break;
    case msg::BRAIN:
        awards[AWARD_TILI] += amount;
        break;
    case msg::TEACHER_SKILL_ATTACK:
    case msg::TEACHER_SKILL_PLUS:
        if (const auto card = mentorCard(item._itemId)) {
            awards[*card] += amount;
        }
        break;
    // Inside a pack VIP items add up: 7 and 30 show 37.
    case msg::VIP:
        awards[AWARD_VIP] += amount;
        break;
    case msg::TITLE:
        if (const auto title = titleAward(item._itemId)) {
            awards[*title] += amount;
        }
        break;
    case msg::BRAIN_MAX:
        awards[AWARD_TILI_MAX] += amount;
        break;
    default:
        break;
    }
}

// m_readKind is not reset here: notices and collections set it after this call, and settleRead
// tests the gift flag before looking at it.
void MailLayer::startRead() {
    m_collectIds.clear();
    m_collectAwards.clear();
    m_readMailId = 0;
    m_followMailId = 0;
    m_ignoreMailId = 0;
    store()._isGiftMail = 0;
}

void MailLayer::cellTouched(TableView&, TableViewCell& cell) {
    // While a reply waits to be handled, a new action would run startRead and wipe the ids that
    // MsssageDilewith still needs to settle it.
    if (m_replyPending || m_mailType != MAIL_SYSTEM) {
        return;
    }
    const auto& mails = store()._systemMailVec;
    const int index = cell.index();
    if (index >= 0 && index < static_cast<int>(mails.size())) {
        openSystemMail(mails[static_cast<std::size_t>(index)]);
    }
}

void MailLayer::openSystemMail(const MailData& mail) {
    if (mail._sysMailType == msg::SYS_NOTICE_MAIL) {
        // Status 0 marks a notice already read, so it opens without a request. settleRead sets
        // that status after the first read.
        if (mail._status == 0) {
            showNotice(mail._mailId);
            return;
        }
        startRead();
        m_readKind = kReadNotice;
        m_readMailId = mail._mailId;
        store().sendDataToServerReadMail({mail._mailId}, msg::OPT_NONE);
        return;
    }
    startRead();
    if (mail._sysMailType == msg::SYS_GIFT_MAIL) {
        // Must follow startRead, which clears this flag. settleRead recognises a gift pack by it
        // alone.
        store()._isGiftMail = 1;
        m_readMailId = mail._mailId;
        store().sendDataToServerReadMail({mail._mailId}, msg::OPT_NONE);
        return;
    }
    m_collectIds.push_back(mail._mailId);
    // The rewards are added up now because settleCollection removes the mails before it shows
    // them.
    addMailAward(m_collectAwards, mail);
    sendCollection();
}

void MailLayer::collectAll() {
    if (m_replyPending) {
        return;
    }
    startRead();
    for (const MailData& mail : store()._systemMailVec) {
        if (collectable(mail)) {
            m_collectIds.push_back(mail._mailId);
            addMailAward(m_collectAwards, mail);
        }
    }
    // Without this, an empty id list would go to the server, and settleRead would find no
    // collection to settle.
    if (m_collectIds.empty()) {
        tip("您没有邮件可领取");
        return;
    }
    sendCollection();
}

void MailLayer::sendCollection() {
    m_readKind = kReadCollection;
    store().sendDataToServerReadMail(m_collectIds, msg::OPT_NONE);
}

// Following back takes two requests. The accepted follow arrives as kReplyFollowed, which sends
// the read with OPT_ADD_FRIEND; its reply, kReplyFollowedBack, adds the friend and removes the
// mail. m_followMailId must survive until then.
void MailLayer::followBack(std::uint64_t mailId) {
    if (m_replyPending || indexOf(store()._friendMailVec, mailId) < 0) {
        return;
    }
    startRead();
    m_followMailId = mailId;
    const MailData& mail = store()._friendMailVec[static_cast<std::size_t>(indexOf(store()._friendMailVec, mailId))];
    // The mail goes only once the follow has been accepted, so that a refused one can be tried again.
    store().setDateToServerAddFriends(mail._senderId);
}

void MailLayer::ignore(std::uint64_t mailId) {
    if (m_replyPending || indexOf(store()._friendMailVec, mailId) < 0) {
        return;
    }
    startRead();
    m_ignoreMailId = mailId;
    store().sendDataToServerReadMail({mailId}, msg::OPT_IGNORE_FRIEND);
}

// Cases that break end in IsNewMail, so the red dots match the changed list; cases that return
// skip it here.
void MailLayer::MsssageDilewith() {
    m_replyPending = false;
    switch (m_replyKind) {
    case kReplySystemList:
        m_list->table().reloadData();
        m_collectAllItem->setVisible(true);
        m_collectAllItem->setEnabled(true);
        break;
    case kReplyFriendList:
        m_list->table().reloadData();
        m_collectAllItem->setVisible(false);
        m_collectAllItem->setEnabled(false);
        break;
    case kReplyRead:
        settleRead();
        return; // settling runs the test of unread mail where it should
    case kReplyFollowed:
        // Zero means that no friend mail is being answered, so the accepted follow needs no read
        // to go with it.
        if (m_followMailId != 0) {
            store().sendDataToServerReadMail({m_followMailId}, msg::OPT_ADD_FRIEND);
        }
        return;
    case kReplyFollowedBack: {
        const int index = indexOf(store()._friendMailVec, m_followMailId);
        if (index < 0) {
            return;
        }
        const MailData& mail = store()._friendMailVec[static_cast<std::size_t>(index)];
        auto& friends = store()._userData._friendVec;
        const auto known = std::any_of(friends.begin(), friends.end(), [&mail](const FriendData& entry) {
            return entry._accid == static_cast<std::uint32_t>(mail._senderId);
        });
        // A sender already in the friend list is not entered twice, but the mail is still removed
        // below.
        if (!known) {
            FriendData added;
            added._iconId = mail._senderIconId;
            added._accid = static_cast<std::uint32_t>(mail._senderId);
            added._gender = static_cast<std::uint32_t>(mail._senderGender);
            added._title = static_cast<std::uint32_t>(mail._senderTitle);
            added._wisdom = static_cast<std::uint32_t>(mail._senderWisdom);
            added._nickname = mail._senderName;
            friends.push_back(std::move(added));
        }
        tip("关注好友成功");
        // Comes after the friend entry is filled, because mail refers into the very vector this
        // call shortens.
        removeMail(MAIL_FRIEND, m_followMailId);
        m_followMailId = 0;
        m_list->table().reloadData();
        break;
    }
    case kReplyIgnored:
        removeMail(MAIL_FRIEND, m_ignoreMailId);
        m_ignoreMailId = 0;
        m_list->table().reloadData();
        break;
    default:
        return;
    }
    IsNewMail();
}

// Tells apart what the read was for: a gift pack by the store's flag, otherwise a collection or a
// notice by m_readKind along with its noted ids. If nothing was noted, only the unread test runs.
void MailLayer::settleRead() {
    if (store()._isGiftMail != 0) {
        store()._isGiftMail = 0;
        removeMail(MAIL_SYSTEM, m_readMailId);
        m_readMailId = 0;
        m_list->table().reloadData();
        MailAwards gifts;
        // The pack's contents are taken from the store's attachment list, not from the mail, which
        // is already removed.
        for (const Attachment& item : store()._attachmentVec) {
            addGiftAward(gifts, item);
        }
        showAwards(gifts);
        return;
    }
    if (m_readKind == kReadCollection && !m_collectIds.empty()) {
        settleCollection();
    } else if (m_readKind == kReadNotice && m_readMailId != 0) {
        const int index = indexOf(store()._systemMailVec, m_readMailId);
        if (index >= 0) {
            store()._systemMailVec[static_cast<std::size_t>(index)]._status = 0;
            showNotice(m_readMailId);
        }
        m_readMailId = 0;
    }
    IsNewMail();
}

void MailLayer::settleCollection() {
    for (const std::uint64_t id : m_collectIds) {
        removeMail(MAIL_SYSTEM, id);
    }
    const MailAwards awards = std::move(m_collectAwards);
    m_collectIds.clear();
    // A moved-from map is valid but its contents are unspecified, so it is cleared explicitly.
    m_collectAwards.clear();
    showAwards(awards);
    m_list->table().reloadData();
}

// GetAward::create takes no arguments, so the store has to be filled before the popup is made. An
// empty map still opens the popup.
void MailLayer::showAwards(const MailAwards& awards) {
    DataManagement& data = store();
    data.CleanTtemData();
    for (const auto& [kind, amount] : awards) {
        data.setPendingAward(kind, amount);
    }
    data.insertDataToMap();
    if (auto popup = GetAward::create()) {
        addChild(popup, kAwardZ);
    }
}

void MailLayer::showNotice(std::uint64_t mailId) {
    const auto& mails = store()._systemMailVec;
    // The popup receives the position as well as the text, so it is looked up at the moment of
    // opening.
    const int index = indexOf(mails, mailId);
    if (index < 0) {
        return;
    }
    if (auto popup = routes().prizeCodePopup(mails[static_cast<std::size_t>(index)]._body, index)) {
        addChild(popup, kPopupZ);
    }
}

void MailLayer::tip(const std::string& text) {
    if (auto box = GameCapacity::createTipFrame(text)) {
        box->setPosition(0, 0);
        addChild(box, kPopupZ);
    }
}

} // namespace mirvo
