#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "tables/Value.h"

#include <array>
#include <string>

namespace mirvo {

class Menu;
class PageSwitcher;
class ProgressTimer;
class Sprite;

/// The activities: diamonds for reaching 2, 5, 10 and 20 shares and for having 10, 20, 40 and 80 friends, and 10
/// stamina once a day in each of three windows of the day. Which rewards may be claimed is judged from what the
/// game knows when the popup is built (the share count, the friend list, the time of the last heartbeat); the
/// server grants each claim, or says why not.
class GameActivityLayer : public Layer {
public:
    // The pages, and the tags of their tabs and of the back button.
    static constexpr int kSharePage = 1;
    static constexpr int kFriendPage = 2;
    static constexpr int kStaminaPage = 3;
    static constexpr int kFirstTabTag = 10086;
    static constexpr int kBackTag = 10089;
    // The claim buttons: tags 100 to 103 on the share page, 200 to 203 for friends, 300 to 302 for stamina.
    static constexpr int kShareClaimTag = 100;
    static constexpr int kFriendClaimTag = 200;
    static constexpr int kStaminaClaimTag = 300;
    static constexpr int kAwardCount = 11;

    GameActivityLayer();
    static Handle<GameActivityLayer> create();

    void onEnter() override;

    /// A new layer holding page 1, 2 or 3.
    Handle<Layer> PassKindGetTypeLayer(int page);

    // What a row shows and allows. `kind` is 1 for shares and 2 for friends, `row` 0 to 3.
    /// The state picture of a share or friend row: in progress below its threshold, else claimed.
    std::string PanduaneButtonWenzi(int kind, int row) const;
    bool PanduaneButtonWenzi_sssis_(int kind, int row) const;
    /// The state picture of a stamina window: claimed while the popup's time lies in it, else in progress.
    std::string PanduanButtonLingquTili(int row) const;
    bool PanduanButtonLingquTili_sss(int row) const;

    /// Starts the windows afresh on the first opening of a new day; true when it did.
    bool jisuanTadyTouchGetLifeIs_Ok(int year, int month, int day, int unused);
    void SetXml();

    void tapBarMenuPressed(MenuItem& sender);
    void backGround();
    /// Every claim button: its award is claimed from the server.
    void PassKingGetTypelayer_MenuBack_One(MenuItem& sender);
    void SharedBack();
    void getFriend();
    void SendMseeage(int awardId);
    /// The server granted the award claimed last.
    void getMseeageChuLi();
    /// A share was counted: the popup is built again a second later.
    void shuaxinlayertwo();
    void shuaxinLayer();

    /// The claim button of award 1 to 11, or null.
    MenuItemSprite* claimButton(int awardId) const;
    PageSwitcher& pages() const { return *m_pages; }
    int shareCount() const { return m_shareNum; }
    int friendCount() const { return m_friendNum; }

private:
    bool init();
    void addTiaofu(Node& page, int rows);
    void addLabel(Node& page, const std::string& text, Vec2 position, float fontSize, Color3B colour);
    /// A claim button: the claim caption on its face, the state picture when it is off.
    void addClaimButton(Menu& menu, int awardId, Vec2 position, const std::string& statePicture, bool reached);
    void addFooter(Node& page, Menu& menu, int kind);
    void GetMankeFriendMenuIs_Ok();
    void GetFriendMenuNumIs_Ok();
    void PassTimeshowGetLife();
    int minuteOfDay() const { return m_hour * 60 + m_minute; }

    PageSwitcher* m_pages = nullptr;
    Menu* m_tabs = nullptr;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    std::array<MenuItemSprite*, kAwardCount + 1> m_claimButtons{};
    int m_friendNum = 0;
    int m_shareNum = 0;
    int m_pendingAward = 0;
    ProgressTimer* m_shareBar = nullptr;
};

} // namespace mirvo
