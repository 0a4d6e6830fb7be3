// The mail box itself: its tabs and red dots, the rows of each kind of mail, the notifications that answer its
// requests, and the test of unread mail that keeps the main menu's dot right.

#include "game/screens/social/MailLayer.h"

#include "engine/Actions.h"
#include "engine/NotificationCentre.h"
#include "game/kit/Builders.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/social/SocialTexts.h"
#include "game/session/SessionNotifications.h"
#include "tables/TextHelpers.h"

#include <algorithm>
#include <array>

namespace mirvo {
namespace {

constexpr char kBackdrop[] = "Background/AchieveBg.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
constexpr char kItemBox[] = "PublicUI/wupingkuang.png";
constexpr char kOperatorFrame[] = "PublicUI/p_headframe.png";
constexpr char kOperatorLogo[] = "Mail/logo.png";
constexpr char kStaminaIcon[] = "PublicUI/tili.png";
constexpr float kOperatorFrameScale = 0.85f;
/// The two buttons of a follower's row stand a little apart at this size.
constexpr float kRowButtonScale = 0.9f;
// Longer texts wrap at this width, so that they stay clear of the item box at the row's right end.
constexpr float kLowerLineWidth = 440;
constexpr int kRowMenuZ = 10;

constexpr float kReplyDelay = 0.2f;
// Names the delayed call that handles a reply.
constexpr char kReplyKey[] = "mail reply";

// Pairs a notification's name with the reply code that MessageCallBack stores for the delayed
// handling.
struct Reply {
    const char* name;
    int code;
};
constexpr std::array<Reply, 6> kReplies{{
    {kNotificationReadMail, MailLayer::kReplyRead},
    {kNotificationSystemMails, MailLayer::kReplySystemList},
    {kNotificationFriendMails, MailLayer::kReplyFriendList},
    {kNotificationFollowBack, MailLayer::kReplyFollowedBack},
    {kNotificationIgnore, MailLayer::kReplyIgnored},
    {kNotificationAddFriend, MailLayer::kReplyFollowed},
}};

/// The icon of a notice, by its fourth field.
std::string noticeIcon(int kind, int goods) {
    // Only kind 3 uses `goods`, as part of the file name: goods 7 gives "Exchange/entity7.png". An
    // unknown kind gives an empty string, which the caller takes as no icon.
    switch (kind) {
    case 1:
        return "TaskSystem/hongb.png";
    case 2:
        return "PublicUI/huafeichognzhi.png";
    case 3:
        return "Exchange/entity" + std::to_string(goods) + ".png";
    case 4:
        return "PublicUI/qbi_1.png";
    default:
        return {};
    }
}

/// The icon of a reward mail, by its attachment's item type.
std::string attachmentIcon(const Attachment& attachment) {
    // The type alone picks the icon, except for the two teacher skill types, where the item id
    // decides. An unknown type or id gives an empty string, and the item box then stays without an
    // icon.
    switch (attachment._type) {
    case msg::GOLD:
        return "PublicUI/gold_1.png";
    case msg::DIAMOND:
        return "PublicUI/diamond_1.png";
    case msg::TICKET:
        return "PublicUI/duihuan.png";
    case msg::BRAIN:
        return kStaminaIcon;
    case msg::TEACHER_SKILL_ATTACK:
    case msg::TEACHER_SKILL_PLUS:
        switch (attachment._itemId) {
        case 10007:
            return "Store/daoshi03.png";
        case 10008:
            return "Store/daoshi02.png";
        case 10009:
            return "Store/daoshi04.png";
        case 10010:
            return "Store/daoshi01.png";
        default:
            return {};
        }
    case msg::VIP:
        return "PublicUI/vip.png";
    case msg::GIFT:
        return "Mail/gift.png";
    case msg::TITLE:
        return "MainMenuScene/hengbutton1.png";
    case msg::BRAIN_MAX:
        return "PublicUI/tilishagnxian.png";
    default:
        return {};
    }
}

// Reads one number out of a body whose fields are separated by '%', counting from 0. Text that
// does not start with a number reads as 0, as atoi has it.
int field(const std::string& body, int index) {
    return std::atoi(GetStrByIndex(body.c_str(), index, '%').c_str());
}

Vec2 at(const Size& size, float x, float y) {
    return {x * size.width, y * size.height};
}

// Stands where a sender's portrait would be, for mail that comes from no player. The logo is a
// child of the frame and is centred by the frame's own size.
void addOperatorFrame(Node& row) {
    auto frame = addSprite(row, kOperatorFrame, at(row.contentSize(), 0.23f, 0.5f), {.scale = kOperatorFrameScale});
    const Size size = frame->contentSize();
    addSprite(*frame, kOperatorLogo, {size.width / 2, size.height / 2});
}

/// When the mail came, at the row's left end, clear of the portrait beside it.
void addTime(Node& row, int sentDate, int serverTime) {
    addLabel(row, MailTime(sentDate, serverTime), 36, at(row.contentSize(), 0.085f, 0.5f), {.colour = kSoftBlue});
}

// Sits in the lower quarter of the item box, beneath the icon, which is placed at half its height
// or above.
void addAmount(Node& box, int amount) {
    addLabel(box, std::to_string(amount), 35, at(box.contentSize(), 0.5f, 0.25f), {.colour = kSoftBlue});
}

// Stamina mail comes either from a friend or from the operator, and the type is the same for both.
// Only the title tells them apart, so it has to match this constant exactly.
bool isOperatorStamina(const MailData& mail) {
    return mail._sysMailType == msg::BRAIN_MAIL && mail._title == kOperatorMailTitle;
}

} // namespace

Handle<MailLayer> MailLayer::create() {
    auto popup = std::make_shared<MailLayer>();
    return popup->init() ? popup : nullptr;
}

// Asks for the system mails at once, since that tab opens first, and builds the list around
// whatever the store holds now. The reply comes as a notification, for which onEnter registers the
// observers.
bool MailLayer::init() {
    m_mailType = MAIL_SYSTEM;
    m_hasUnreadSystem = false;
    m_hasUnreadFriend = false;
    DataManagement::getInstance()->sendDataToServerMail(MAIL_SYSTEM);

    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    m_list = addTabbedList(*this,
                           {.title = "邮     件",
                            .backdrop = kBackdrop,
                            .tabs = {{"系统邮件", "Mail/an.png", "Mail/liang.png", {0.285f, 0.85f}, kSystemTabTag},
                                     {"好友邮件", "Mail/an1.png", "Mail/liang1.png", {0.715f, 0.85f}, kFriendTabTag}},
                            .tableSize = {1070, 1304},
                            .tableAt = {0.05f, TabbedList::kAboveBottomButton},
                            .backTag = kBackTag,
                            .menuZ = 5},
                           *this, this);
    m_list->onBack = [this] { back(); };
    // The tab index follows the order of `.tabs` above: 0 is the system mail, 1 the friends' mail.
    // Changing that order means changing this line, setButtonState and the dots in IsNewMail.
    m_list->onTab = [this](int index) { showList(index == 0 ? MAIL_SYSTEM : MAIL_FRIEND); };
    addSprite(*this, "PublicUI/heng.png", {0.5f * width, 0.81f * height}, {.slot = {.z = 2}});
    addLabel(*this, "邮件最多显示30封,邮件保留7天呢~", 30, {0.5f * width, 0.79f * height},
             {.colour = kYellow, .slot = {.z = 2}});
    m_collectAllItem = addButton(m_list->menu(), kActionButton, "一键领取", {0.5f * width, 0.065f * height},
                                 [this](MenuItem&) { collectAll(); },
                                 {.fontSize = 50, .scale = 0.7f, .slot = {.tag = kCollectAllTag}});
    // A plain pointer: the label belongs to this layer as its child. The list is built before it,
    // so numberOfCells tests the pointer before using it.
    m_emptyLabel = addLabel(*this, "", 45, {0.5f * width, 0.5f * height}, {.slot = {.z = 6}}).get();
    setButtonState(kSystemTabTag);
    return true;
}

// Observers live from onEnter to onExit. Their callbacks hold a bare `this`, so they must not
// outlast the layer's time on screen, and entering again registers each of them once.
void MailLayer::onEnter() {
    Layer::onEnter();
    for (const Reply& reply : kReplies) {
        NotificationCentre::getInstance()->addObserver(
            this, reply.name, [this](const Value& object) { MessageCallBack(object.asString()); });
    }
}

void MailLayer::onExit() {
    Layer::onExit();
    NotificationCentre::getInstance()->removeAllObservers(this);
}

// Translates a button tag into the list's tab index. Any other tag leaves the open tab as it is.
void MailLayer::setButtonState(int tab) {
    if (tab == kSystemTabTag) {
        m_list->showTab(0);
    } else if (tab == kFriendTabTag) {
        m_list->showTab(1);
    }
}

// The mail type is set first because shownList, and with it the row count and the rows, depends on
// it. Each change of tab also asks the server for that list again.
void MailLayer::showList(MAIL_TPYE type) {
    m_mailType = type;
    setButtonState(type == MAIL_SYSTEM ? kSystemTabTag : kFriendTabTag);
    DataManagement::getInstance()->sendDataToServerMail(type);
}

void MailLayer::back() {
    DataManagement::getInstance()->_menuTag = kMenuClosed;
    MusicManager::getInstance()->playEffect(Sound::Back);
    // Called for its effect, not its result: when nothing is unread it clears the store's flag and
    // posts the notification. It uses the list's dots, so it has to run before the popup is
    // removed.
    IsNewMail();
    removeFromParent();
}

// Every type but MAIL_FRIEND gives the system list, which is why numberOfCells tests the type
// itself before it counts. The reference is to the store's own vector, so changes made through it
// are kept there.
std::vector<MailData>& MailLayer::shownList() const {
    DataManagement& store = *DataManagement::getInstance();
    return m_mailType == MAIL_FRIEND ? store._friendMailVec : store._systemMailVec;
}

int MailLayer::numberOfCells(TableView&) {
    // Any type other than the two lists counts as no rows, and the label then shows the text for
    // the system mail.
    const int rows = m_mailType == MAIL_SYSTEM || m_mailType == MAIL_FRIEND ? static_cast<int>(shownList().size()) : 0;
    // Asked at every reload: an empty tab says so rather than look broken.
    if (m_emptyLabel) {
        m_emptyLabel->setText(rows > 0 ? "" : m_mailType == MAIL_FRIEND ? kNoFriendMail : kNoSystemMail);
    }
    return rows;
}

Size MailLayer::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> MailLayer::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    TableIndex(*cell, index);
    return cell;
}

// Builds the row's frame and hands it to the filler for the open tab. An index past the end leaves
// the cell empty, without even a frame.
void MailLayer::TableIndex(TableViewCell& cell, int index) {
    const auto& mails = shownList();
    // The table may still count the rows of the other list until the new one arrives.
    if (index < 0 || index >= static_cast<int>(mails.size())) {
        return;
    }
    auto row = addSprite(cell, kRowFrame, {}, {.anchor = {0, 0}});
    const MailData& mail = mails[static_cast<std::size_t>(index)];
    if (m_mailType == MAIL_SYSTEM) {
        fillSystemRow(*row, mail);
    } else {
        fillFriendRow(*row, mail, index);
    }
}

// Handles three shapes of mail. Stamina mail is drawn and returns first, a notice unpacks its icon
// and count from the body, and any other mail shows its body as it stands and takes the icon from
// its attachment.
void MailLayer::fillSystemRow(Node& row, const MailData& mail) {
    const Size size = row.contentSize();
    const int serverTime = DataManagement::getInstance()->_serverTime;
    auto box = addSprite(row, kItemBox, at(size, 0.88f, 0.5f));
    addTime(row, mail._sentDate, serverTime);

    const Vec2 upper = at(size, 0.32f, 0.66f);
    const Vec2 lower = at(size, 0.32f, 0.33f);
    const LabelStyle lowerStyle{.anchor = {0, 0.5f}, .wrapWidth = kLowerLineWidth};
    const Size boxSize = box->contentSize();
    if (mail._sysMailType == msg::BRAIN_MAIL) {
        addSprite(*box, kStaminaIcon, at(boxSize, 0.5f, 0.6f));
        // The operator's stamina mail shows the logo, the title and the body. A friend's shows the
        // sender's portrait and name with a fixed sentence, and its body is not used.
        if (isOperatorStamina(mail)) {
            addOperatorFrame(row);
            addLabel(row, kOperatorMailTitle, 30, upper, kLeftStyle);
            addLabel(row, mail._body, 30, lower, lowerStyle);
            if (mail._attachment._amount != 0) {
                addAmount(*box, static_cast<int>(mail._attachment._amount));
            }
        } else {
            auto head = HeadPortraits::crateHead(mail._senderIconId, mail._senderGender);
            head->setTag(mail._senderId);
            head->setPosition(at(size, 0.23f, 0.5f));
            row.addChild(head);
            addLabel(row, mail._senderName, 40, upper, kLeftStyle);
            addLabel(row, "赠送了您一点体力", 30, lower, kLeftStyle);
        }
        return;
    }
    addOperatorFrame(row);
    addLabel(row, mail._title, 30, upper, kLeftStyle);
    // A notice body packs the text in field 0, the icon kind in 3, the count in 4 and the goods
    // number in 5. For "Hello%x%y%3%2%7" the row reads "Hello", the icon is "Exchange/entity7.png"
    // and the amount is 2.
    if (mail._sysMailType == msg::SYS_NOTICE_MAIL) {
        addLabel(row, GetStrByIndex(mail._body.c_str(), 0, '%'), 30, lower, lowerStyle);
        const int kind = field(mail._body, 3);
        if (const std::string icon = noticeIcon(kind, field(mail._body, 5)); !icon.empty()) {
            // The goods pictures of kind 3 are centred in the box. The other icons sit higher, at
            // 0.65 of its height, to leave room for the amount.
            addSprite(*box, icon, at(boxSize, 0.5f, kind == 3 ? 0.5f : 0.65f));
        }
        // A single item needs no number, so a count of 1 is left out.
        if (const int count = field(mail._body, 4); count != 1) {
            addAmount(*box, count);
        }
        return;
    }
    addLabel(row, mail._body, 30, lower, lowerStyle);
    if (const std::string icon = attachmentIcon(mail._attachment); !icon.empty()) {
        addSprite(*box, icon, at(boxSize, 0.5f, 0.65f));
    }
    // The icon alone stands for one item, so the amount is written only from 2 upwards.
    if (mail._attachment._amount > 1) {
        addAmount(*box, static_cast<int>(mail._attachment._amount));
    }
}

// A row of the friends' tab tells that the sender now follows the player, and offers to ignore
// that or to follow back. The index serves only for the button tags.
void MailLayer::fillFriendRow(Node& row, const MailData& mail, int index) {
    const Size size = row.contentSize();
    const int serverTime = DataManagement::getInstance()->_serverTime;
    addTime(row, mail._sentDate, serverTime);
    auto head = HeadPortraits::crateHead(mail._senderIconId, mail._senderGender);
    head->setTag(mail._senderId);
    head->setPosition(at(size, 0.23f, 0.5f));
    row.addChild(head);
    addLabel(row, mail._senderName, 40, at(size, 0.32f, 0.66f), kLeftStyle);
    addLabel(row, "已经关注了您", 30, at(size, 0.32f, 0.33f), kLeftStyle);

    auto menu = addMenu(row, {.z = kRowMenuZ});
    // The actions carry a copy of the mail's id, not the row's index or the reference. The list
    // can be replaced while the row is shown, and the id still names the same mail.
    const std::uint64_t mailId = mail._mailId;
    addButton(*menu, kSecondButton, "忽略", at(size, 0.68f, 0.5f), [this, mailId](MenuItem&) { ignore(mailId); },
              {.fontSize = 35, .scale = kRowButtonScale, .slot = {.tag = kIgnoreTag + index}});
    addButton(*menu, kSecondButton, "关注", at(size, 0.88f, 0.5f), [this, mailId](MenuItem&) { followBack(mailId); },
              {.fontSize = 35, .scale = kRowButtonScale, .slot = {.tag = kFollowBackTag + index}});
}

void MailLayer::MessageCallBack(const std::string& name) {
    // The observers hand over the notification's name, and the table turns it into a code. A name
    // that is not in the table is ignored.
    const auto reply = std::find_if(kReplies.begin(), kReplies.end(),
                                    [&name](const Reply& candidate) { return name == candidate.name; });
    if (reply == kReplies.end()) {
        return;
    }
    // One handling at a time: a notification that comes while one is pending only changes what it handles.
    m_replyKind = reply->code;
    if (!m_replyPending) {
        m_replyPending = true;
        // The delay runs from the notification that started it and is not restarted by later ones.
        scheduleOnce(
            kReplyKey, [this](float) { MsssageDilewith(); }, kReplyDelay);
    }
}

// Brings both tab dots up to date and tells whether anything is unread, meaning a mail whose
// _status is not 0. With one such system mail and none from friends, the first dot shows, the
// second is hidden and the result is true.
bool MailLayer::IsNewMail() {
    DataManagement& store = *DataManagement::getInstance();
    const auto unread = [](const std::vector<MailData>& mails) {
        return std::any_of(mails.begin(), mails.end(), [](const MailData& mail) { return mail._status != 0; });
    };
    m_hasUnreadSystem = unread(store._systemMailVec);
    m_hasUnreadFriend = unread(store._friendMailVec);
    m_list->tabDot(0).setVisible(m_hasUnreadSystem);
    m_list->tabDot(1).setVisible(m_hasUnreadFriend);
    if (m_hasUnreadSystem || m_hasUnreadFriend) {
        return true;
    }
    // Reached only when both lists have nothing unread. The flag is cleared before the
    // notification goes out, so an observer that reads it finds the new value. While something is
    // unread, the flag is left alone.
    store._isNewMail = false;
    NotificationCentre::getInstance()->post(kNotificationMailIsNew, Value(kNotificationMailIsNew));
    return false;
}

} // namespace mirvo
