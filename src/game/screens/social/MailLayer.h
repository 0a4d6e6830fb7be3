#pragma once

#include "engine/Layer.h"
#include "engine/TableView.h"
#include "game/kit/TabbedList.h"
#include "game/model/GameEnums.h"
#include "game/model/MailRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirvo {

class Label;

/// The rewards that collecting mails brings, by kind, as the reward popup shows them.
using MailAwards = std::map<AWARD_TYPE, int>;

/// Adds what collecting one system mail brings: its attachment by the mail's kind; a friend's stamina gift is
/// always one point, and a VIP item sets the VIP time rather than adding to it. Notices and gift packs bring
/// nothing here.
void addMailAward(MailAwards& awards, const MailData& mail);
/// Adds one item of an opened gift pack.
void addGiftAward(MailAwards& awards, const Attachment& item);

/// The mail popup: system mails and friend mails on two tabs, each asked of the server when its tab opens, with
/// the red dots of unread mail. A tap on a system mail collects it, opens a notice's prize code or a gift pack;
/// "一键领取" collects every collectable one; a friend mail is followed back or ignored. Every action is one read
/// request, settled when its reply's notification has been handled a moment later.
class MailLayer : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    // Button tags. Row buttons carry their own mail's id in their action, whatever their tag.
    static constexpr int kSystemTabTag = 0;
    static constexpr int kBackTag = 1;
    static constexpr int kFriendTabTag = 2;
    static constexpr int kCollectAllTag = 3;
    static constexpr int kIgnoreTag = 1000;
    static constexpr int kFollowBackTag = 2000;
    /// What an empty tab says.
    static constexpr char kNoSystemMail[] = "暂时还没有系统邮件";
    static constexpr char kNoFriendMail[] = "暂时还没有好友邮件";

    /// The reply codes of the notifications.
    static constexpr int kReplyRead = 1;
    static constexpr int kReplySystemList = 2;
    static constexpr int kReplyFriendList = 3;
    static constexpr int kReplyFollowedBack = 4;
    static constexpr int kReplyIgnored = 5;
    static constexpr int kReplyFollowed = 6;

    /// What a read of option 99 was sent for.
    static constexpr int kReadNotice = 0;
    static constexpr int kReadCollection = 1;

    static Handle<MailLayer> create();

    void onEnter() override;
    void onExit() override;

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;
    void cellTouched(TableView& table, TableViewCell& cell) override;

    /// Opens the system list (0) or the friend list (2).
    void setButtonState(int tab);
    void showList(MAIL_TPYE type);
    void back();
    /// Collects every system mail that can be collected, in one request.
    void collectAll();
    void followBack(std::uint64_t mailId);
    void ignore(std::uint64_t mailId);

    void MessageCallBack(const std::string& name);
    void MsssageDilewith();
    /// Shows the red dots of unread mail; with none left anywhere, tells the main menu to hide its dot.
    bool IsNewMail();

    int mailType() const { return m_mailType; }
    bool replyPending() const { return m_replyPending; }
    TabbedList& list() const { return *m_list; }
    MenuItemSprite& collectAllButton() const { return *m_collectAllItem; }

private:
    bool init();
    void TableIndex(TableViewCell& cell, int index);
    void fillSystemRow(Node& row, const MailData& mail);
    void fillFriendRow(Node& row, const MailData& mail, int index);
    /// A tap on a system mail.
    void openSystemMail(const MailData& mail);
    /// Forgets whatever the last read left behind, so that each read starts afresh.
    void startRead();
    void sendCollection();
    void settleRead();
    void settleCollection();
    void showNotice(std::uint64_t mailId);
    void showAwards(const MailAwards& awards);
    void tip(const std::string& text);
    std::vector<MailData>& shownList() const;

    int m_mailType = MAIL_SYSTEM;
    int m_readKind = kReadCollection;
    int m_replyKind = 0;
    bool m_replyPending = false;
    bool m_hasUnreadSystem = false;
    bool m_hasUnreadFriend = false;
    /// The mails of the collection under way, and what they bring.
    std::vector<std::uint64_t> m_collectIds;
    MailAwards m_collectAwards;
    /// The notice or gift pack being opened, or the friend mail being answered; 0 for none.
    std::uint64_t m_readMailId = 0;
    std::uint64_t m_followMailId = 0;
    std::uint64_t m_ignoreMailId = 0;
    Handle<TabbedList> m_list;
    Handle<MenuItemSprite> m_collectAllItem;
    Label* m_emptyLabel = nullptr;
};

} // namespace mirvo
