#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "game/kit/TabbedList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mirvo {

/// The friends popup: the friend list from the data store, a search by account id, following the player found,
/// stamina for one friend or for all at once, and a duel challenge to a friend. It keeps no friend data of its own;
/// the server's replies arrive as notifications and are handled a moment later.
class FriendLayer : public Layer, public TableViewDataSource {
public:
    /// What the list shows.
    static constexpr int kFriendList = 1;
    static constexpr int kSearchResult = 3;
    /// Which stamina gift waits for its confirmation.
    static constexpr int kGiftNone = 0;
    static constexpr int kGiftOne = 1;
    static constexpr int kGiftAll = 2;

    // Button tags. Row buttons carry their own row's account id in their action, whatever their tag.
    static constexpr int kBackTag = 1;
    static constexpr int kGiveAllTag = 3;
    static constexpr int kGiveTag = 100;
    static constexpr int kChallengeTag = 300;
    static constexpr int kFollowTag = 500;

    /// The reply codes of the four notifications.
    static constexpr int kReplyGift = 33;
    static constexpr int kReplyFollow = 44;
    static constexpr int kReplySearch = 55;
    static constexpr int kReplyRefresh = 66;

    static Handle<FriendLayer> create();

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    /// The back button, by the way the popup was opened.
    void back();
    /// Gives stamina to every friend not yet given today, one request each, from the last of the list to the
    /// first.
    void giveAll();
    /// Gives stamina to the friend with this account id.
    void giveOne(std::uint32_t accountId);
    /// Challenges the friend with this account id: at once when a topic is chosen, else through the topic list.
    void challenge(std::uint32_t accountId);
    /// Follows the player that the last search found.
    void followFound();

    /// A notification arrived; its object is its own name.
    void MessageCallBack(const std::string& name);
    /// Handles a reply code, a moment after its notification.
    void MsssageDilewith(int code);

    int listMode() const { return m_listMode; }
    int giftMode() const { return m_giftMode; }
    const std::vector<std::uint32_t>& pendingGifts() const { return m_giftIds; }
    TabbedList& list() const { return *m_list; }
    MenuItemSprite& giveAllButton() const { return *m_giveAllItem; }

private:
    bool init();
    void TableIndex(TableViewCell& cell, int index);
    void fillFriendRow(Node& row, int index);
    void fillSearchRow(Node& row);
    /// Shows a message box over the popup.
    void tip(const std::string& text);

    int m_listMode = kFriendList;
    int m_giftMode = kGiftNone;
    /// The friends whose gift waits for its confirmation, by account id, so that a list that changes meanwhile
    /// marks the right ones.
    std::vector<std::uint32_t> m_giftIds;
    Handle<TabbedList> m_list;
    Handle<MenuItemSprite> m_giveAllItem;
};

} // namespace mirvo
