#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "game/kit/TabbedList.h"

#include <string>

namespace mirvo {

/// The list a ranking tab shows. 1, 2 and 4 are the server's rank types; 3 is the friend list, which the game
/// ranks itself.
enum RankTpye : int { RANK_WIN_STREAK = 1, RANK_LOSE_STREAK = 2, RANK_FRIENDS = 3, RANK_NATIONAL = 4 };

/// The ranking popup: friends by wisdom, the national wisdom list and the week's win and lose streaks, in one
/// list, with a line that tells the player how they compare, a share of it, and the national list's prizes.
class RankingListLayer : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    /// The buttons' tags.
    enum MenuCallBack : int {
        kFriendsTab = 0,
        kNationalTab = 1,
        kWinStreakTab = 2,
        kLoseStreakTab = 3,
        kBack = 4,
        kRewardTip = 5,
        kShare = 6
    };
    /// The update codes of the notifications.
    static constexpr int kUpdateWinStreaks = 11;
    static constexpr int kUpdateLoseStreaks = 22;
    static constexpr int kUpdateNational = 33;
    static constexpr int kUpdateFriends = 44;
    static constexpr int kUpdateRefresh = 66;

    static Handle<RankingListLayer> create();
    ~RankingListLayer() override;

    void onEnter() override;

    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;
    void scrollViewDidScroll(ScrollView& view) override;

    void MenuAllCallback(int tag);
    void setButtonState(int tab);
    void MessageCallBack(const std::string& name);
    void MsssageDilewith(int code);

    /// Sorts the data store's friend list by wisdom, the highest first; equals keep their order.
    static void FrienDataShort();
    /// Puts the player among the friends, so that the friends list ranks them too.
    void AddOwnData();
    /// The share line of a list, and its number in `m_shareNum`.
    std::string getTheShareNum(RankTpye type);
    /// Asks the server again for the list shown.
    void GetMessageForm(RankTpye type);
    void TipLayer();
    void RemoveLayerColor();

    RankTpye rankType() const { return m_rankType; }
    int shareNumber() const { return m_shareNum; }
    bool tipOpen() const { return m_tipOpen; }
    Label* shareLabel() const { return m_shareLabel.get(); }
    TabbedList& list() const { return *m_list; }
    MenuItemSprite& rewardTipButton() const { return *m_rewardTipButton; }

private:
    bool init();
    void initUi();
    void TableIndex(TableViewCell& cell, int row);
    int rowCount() const;
    /// The index of the player's own row in the list shown, or -1.
    int ownRowIndex() const;
    void MovedRefreshTip();
    void updateTipPoint();
    void share();

    int m_rowCount = 0;
    bool m_scrollToOwnRow = false;
    bool m_refreshIdle = true;
    bool m_tipOpen = false;
    RankTpye m_rankType = RANK_FRIENDS;
    int m_shareNum = 0;
    Handle<ColorLayer> m_tipMask;
    Handle<TabbedList> m_list;
    Handle<Label> m_shareLabel;
    Handle<MenuItemSprite> m_rewardTipButton;
    Handle<Sprite> m_pullArrow;
    Handle<Label> m_pullLabel;
};

} // namespace mirvo
