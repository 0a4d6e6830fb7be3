/*
 * Shows the friends, the nation, the winning streaks and the losing streaks in one table under
 * four tabs, with a line to share, the prize rules and a pull that reloads. A tab sets m_rankType,
 * on which the row count, the rows and the shared figure depend, and sends a request. The answer
 * comes as a notification, waits kReplyDelay on a carrier node and then reloads the table from the
 * shared store. The friend list in that store is sorted in place and gains the player's own entry
 * with a friends reply; the destructor takes it out again.
 */
#include "game/screens/social/RankingListLayer.h"

#include "engine/Actions.h"
#include "engine/DigitLabel.h"
#include "engine/NineSliceSprite.h"
#include "engine/NotificationCentre.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/MusicManager.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Sharing.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/social/SocialTexts.h"
#include "game/session/SessionNotifications.h"

#include <algorithm>
#include <array>

namespace mirvo {
namespace {

constexpr char kBackdrop[] = "Background/most_bg.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
constexpr char kOwnRowFrame[] = "RankingList/ownkuang.png";
/// The room for a row's wisdom or streak, between its caption and the place, as a share of the row's width.
constexpr float kValueRoom = 0.26f;
constexpr char kRankDigits[] = "Numbers/rank_shuzi.png";
constexpr int kDigitWidth = 72;
constexpr int kDigitHeight = 99;
constexpr float kRowHeight = TabbedList::kRowSize.height;
constexpr float kReplyDelay = 0.2f;
constexpr int kTipZ = 20;
/// The prize rules' button, on the line of the title and the back button: the tabs fill the width under them
/// and the list begins too close below for a button in between.
constexpr float kRewardTipX = 0.8f;
constexpr float kRewardTipY = 0.9358f;
/// The pull past the top of the list that asks for it again.
constexpr float kPullToRefresh = 120;

struct Reply {
    const char* name;
    int code;
};
// onEnter registers these names and MessageCallBack looks them up again, so a new reply needs an
// entry here and a case in MsssageDilewith. The lookup goes by the text the notification carries,
// which must equal its name.
constexpr std::array<Reply, 5> kReplies{{
    {kNotificationRankUp, RankingListLayer::kUpdateWinStreaks},
    {kNotificationRankDown, RankingListLayer::kUpdateLoseStreaks},
    {kNotificationRankWisdom, RankingListLayer::kUpdateNational},
    {kNotificationFriendRanking, RankingListLayer::kUpdateFriends},
    {kNotificationRefreshFriends, RankingListLayer::kUpdateRefresh},
}};

/// The rank type that each tab shows, by tab.
constexpr std::array<RankTpye, 4> kTabLists{RANK_FRIENDS, RANK_NATIONAL, RANK_WIN_STREAK, RANK_LOSE_STREAK};

struct Tier {
    const char* places;
    const char* prize;
};
constexpr std::array<Tier, 8> kPrizeTiers{{
    {"第1名", "1000钻石"},
    {"第2-3名", "600钻石"},
    {"第4-10名", "400钻石"},
    {"第11-100名", "200钻石"},
    {"第101-1000名", "100钻石"},
    {"第1001-10000名", "50钻石"},
    {"第10001-100000名", "20钻石"},
    {"第100001名以后", "10钻石"},
}};

std::vector<FriendData>& friends() {
    return store()._userData._friendVec;
}

const RankingList& ranking() {
    return store()._userData._RankingList;
}

// Adding, finding, framing and removing the own row all go by this id, so they agree on which
// entry is the player's.
int ownId() {
    return store()._userData._OwnInformation._accid;
}

Vec2 at(const Size& size, float x, float y) {
    return {x * size.width, y * size.height};
}

/// What a row shows of its player, from the friend list or from the server's ranking.
struct RankedPlayer {
    int accid = 0;
    int iconId = 0;
    int gender = 0;
    /// Wisdom, or the streak of the streak lists.
    std::int64_t value = 0;
    std::int64_t rank = 0;
    std::string nickname;
    std::string location;
};

/// A row of the friend list, ranked by its place in the list.
RankedPlayer friendRow(int row) {
    // The place is the position plus one, so the list must be sorted before its rows are drawn,
    // and friends of equal wisdom still get different places.
    const FriendData& entry = friends()[static_cast<std::size_t>(row)];
    return {.accid = static_cast<int>(entry._accid),
            .iconId = entry._iconId,
            .gender = static_cast<int>(entry._gender),
            .value = entry._wisdom,
            .rank = row + 1,
            .nickname = entry._nickname,
            .location = entry._location};
}

/// A row of the server's ranking of this type, ranked as the server says.
RankedPlayer rankingRow(int row, RankTpye type) {
    // The ranking is kept as parallel columns, one index for one player. The row must be below
    // rowCount, which is the length of the shortest column.
    const RankingList& rows = ranking();
    const auto index = static_cast<std::size_t>(row);
    return {.accid = rows.v_accid[index],
            .iconId = rows.v_iconId[index],
            .gender = rows.v_gender[index],
            .value = type == RANK_NATIONAL ? rows.v_iq[index] : rows.v_continuous[index],
            .rank = rows.v_rank[index],
            .nickname = rows.v_nickname[index],
            .location = rows.v_location[index]};
}

} // namespace

Handle<RankingListLayer> RankingListLayer::create() {
    auto popup = std::make_shared<RankingListLayer>();
    return popup->init() ? popup : nullptr;
}

RankingListLayer::~RankingListLayer() {
    // The player stood among the friends only while the list was open.
    auto& list = friends();
    const auto own = static_cast<std::uint32_t>(ownId());
    list.erase(std::remove_if(list.begin(), list.end(), [own](const FriendData& entry) { return entry._accid == own; }),
               list.end());
    // The observers captured this, so they have to go before the object does.
    NotificationCentre::getInstance()->removeAllObservers(this);
}

// The order matters: the friends are sorted before initUi draws the first rows from them, and the
// pull tip goes into the table's container, which exists only after initUi.
bool RankingListLayer::init() {
    m_scrollToOwnRow = false;
    m_refreshIdle = true;
    m_rankType = RANK_FRIENDS;
    m_tipOpen = false;
    FrienDataShort();
    initUi();
    MovedRefreshTip();
    return true;
}

void RankingListLayer::initUi() {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    m_list = TabbedList::create(
        {.title = "排 行 榜",
         .backdrop = kBackdrop,
         .tabs = {{"好友榜", "Store/menu_one_an.png", "Store/menu_one.png", {0.17f, 0.85f}, kFriendsTab},
                  {"全国榜", "Store/menu_two_an.png", "Store/menu_two.png", {0.39f, 0.85f}, kNationalTab},
                  {"连胜榜", "Store/menu_two_an.png", "Store/menu_two.png", {0.61f, 0.85f}, kWinStreakTab},
                  {"酱油榜", "Store/menu_three_an.png", "Store/menu_therr.png", {0.833f, 0.85f}, kLoseStreakTab}},
         .tableSize = {1070, 1331},
         .tableAt = {0.05f, TabbedList::kAboveBottomButton},
         .backTag = kBack},
        *this, this);
    addChild(m_list);
    m_list->onBack = [this] { MenuAllCallback(kBack); };
    m_list->onTab = [this](int index) { MenuAllCallback(index); };
    addSprite(*this, "PublicUI/heng.png", {0.5f * width, 0.81f * height}, {.slot = {.z = 2}});

    Menu& menu = m_list->menu();
    m_rewardTipButton = addButton(menu, "RankingList/wenhao.png", "", {kRewardTipX * width, kRewardTipY * height},
                                  [this](MenuItem&) { MenuAllCallback(kRewardTip); }, {.slot = {.tag = kRewardTip}});
    m_rewardTipButton->setVisible(false);
    m_rewardTipButton->setEnabled(false);
    addButton(menu, kActionButton, "一键分享", {0.5f * width, 0.065f * height},
              [this](MenuItem&) { MenuAllCallback(kShare); }, {.fontSize = 50, .scale = 0.7f, .slot = {.tag = kShare}});
    setButtonState(kFriendsTab);
    // The first view comes from the friends already in the store; nothing is asked of the server
    // here.
    m_list->table().reloadData();
}

void RankingListLayer::onEnter() {
    Layer::onEnter();
    NotificationCentre& centre = *NotificationCentre::getInstance();
    for (const Reply& reply : kReplies) {
        // Removing first keeps one observer per name when the layer is entered again; two would
        // handle a reply twice.
        centre.removeObserver(this, reply.name);
        centre.addObserver(this, reply.name, [this](const Value& object) { MessageCallBack(object.asString()); });
    }
}

void RankingListLayer::setButtonState(int tab) {
    m_list->showTab(tab);
}

void RankingListLayer::MenuAllCallback(int tag) {
    switch (tag) {
    case kFriendsTab:
    case kNationalTab:
    case kWinStreakTab:
    case kLoseStreakTab:
        // The tag is used as an index, so the tab constants must run from 0 to 3 in the order of
        // kTabLists.
        m_rankType = kTabLists[static_cast<std::size_t>(tag)];
        setButtonState(tag);
        m_rewardTipButton->setVisible(tag == kNationalTab);
        m_rewardTipButton->setEnabled(tag == kNationalTab);
        if (tag == kNationalTab) {
            m_scrollToOwnRow = true;
        }
        // The table isn't reloaded here: the old cells stay until the reply comes, although
        // m_rankType has already changed.
        if (m_rankType == RANK_FRIENDS) {
            store().sendDataToServerGetFriendData();
        } else {
            store().sendDataToServerRankList(m_rankType);
        }
        break;
    case kBack:
        store()._menuTag = kMenuClosed;
        MusicManager::getInstance()->playEffect(Sound::Back);
        // Comes last, since the parent may hold the last reference to this popup.
        removeFromParent();
        break;
    case kRewardTip:
        if (!m_tipOpen) {
            TipLayer();
        }
        break;
    case kShare:
        share();
        break;
    default:
        break;
    }
}

void RankingListLayer::MessageCallBack(const std::string& name) {
    const auto reply = std::find_if(kReplies.begin(), kReplies.end(),
                                    [&name](const Reply& candidate) { return name == candidate.name; });
    if (reply == kReplies.end()) {
        return;
    }
    const int code = reply->code;
    // A carrier of its own lets several replies wait side by side. It removes itself once its
    // reply has been handled.
    auto carrier = Node::create();
    addChild(carrier, 1, code);
    carrier->runAction(
        sequence(delayTime(kReplyDelay), callFunc([this, code] { MsssageDilewith(code); }), removeSelf()));
}

void RankingListLayer::MsssageDilewith(int code) {
    TableView& table = m_list->table();
    switch (code) {
    case kUpdateFriends:
        // The own entry goes in before the sort, which then moves it to its place by wisdom. The
        // refresh reply below sorts without adding it.
        AddOwnData();
        FrienDataShort();
        table.reloadData();
        break;
    case kUpdateRefresh:
        FrienDataShort();
        table.reloadData();
        break;
    case kUpdateWinStreaks:
    case kUpdateLoseStreaks:
        table.reloadData();
        break;
    case kUpdateNational: {
        table.reloadData();
        const int own = ownRowIndex();
        // Row 0 is at the top already and -1 means the player isn't listed. The rank type is
        // checked too, because the reply may arrive after a change of tab.
        if (own > 0 && m_scrollToOwnRow && m_rankType == RANK_NATIONAL) {
            // The own row to the top of the view.
            const Vec2 offset = table.contentOffset();
            // Moving down the list raises the offset. With rows 200 high, an own row 12 and an
            // offset of -3000, the target is -3000 + 2400 = -600; the maximum offset caps it for
            // rows near the end.
            table.setContentOffsetInDuration(
                {offset.x, std::min(offset.y + own * kRowHeight, table.maxContentOffset().y)}, 0.1f);
        }
        break;
    }
    default:
        break;
    }
    // The reload may have changed the content's height, and the pull tip stands just above its
    // top.
    updateTipPoint();
}

void RankingListLayer::FrienDataShort() {
    auto& list = friends();
    // Highest wisdom first, with equals left in their order. The comparison must stay strict,
    // since std::stable_sort needs a strict weak ordering and >= would break that.
    std::stable_sort(list.begin(), list.end(),
                     [](const FriendData& a, const FriendData& b) { return a._wisdom > b._wisdom; });
}

void RankingListLayer::AddOwnData() {
    const PlayerZoneInfo& card = store()._userData._PlayerZoneInfo;
    FriendData own;
    own._iconId = card._iconId;
    own._wisdom = card._wisdom;
    own._gender = card._gender;
    own._title = card._title;
    own._nickname = card._nickname;
    own._location = card._location;
    own._accid = static_cast<std::uint32_t>(ownId());
    own._isBrain = 1;
    // One own row, however often the friends come.
    auto& list = friends();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&own](const FriendData& entry) { return entry._accid == own._accid; }),
               list.end());
    // Added at the end, so the caller has to sort afterwards. The stable sort then puts the player
    // behind friends of the same wisdom.
    list.push_back(std::move(own));
}

int RankingListLayer::rowCount() const {
    if (m_rankType == RANK_FRIENDS) {
        return static_cast<int>(friends().size());
    }
    // The shortest column decides: 50 ids with 48 nicknames make 48 rows, and no column is read
    // past its end.
    const RankingList& rows = ranking();
    return static_cast<int>(
        std::min({rows.v_accid.size(), rows.v_rank.size(), rows.v_iq.size(), rows.v_continuous.size(),
                  rows.v_nickname.size(), rows.v_location.size(), rows.v_iconId.size(), rows.v_gender.size()}));
}

// Gives the row in the list now chosen by m_rankType, or -1 when the player isn't in it.
int RankingListLayer::ownRowIndex() const {
    const int own = ownId();
    for (int i = rowCount() - 1; i >= 0; --i) {
        const int id = m_rankType == RANK_FRIENDS ? static_cast<int>(friends()[static_cast<std::size_t>(i)]._accid)
                                                  : ranking().v_accid[static_cast<std::size_t>(i)];
        if (id == own) {
            return i;
        }
    }
    return -1;
}

int RankingListLayer::numberOfCells(TableView&) {
    m_rowCount = rowCount();
    return m_rowCount;
}

Size RankingListLayer::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> RankingListLayer::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    TableIndex(*cell, index);
    return cell;
}

void RankingListLayer::TableIndex(TableViewCell& cell, int row) {
    // The table may still count the rows of the list shown before the tab changed.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    if (row == 0) {
        // The sharing line is renewed whenever the first row is built, which also brings
        // m_shareNum up to date for share(). It hangs on the popup and not on the cell, so it
        // stays put while the rows scroll, and the old label must go first or the two would
        // overlap.
        if (m_shareLabel) {
            m_shareLabel->removeFromParent();
        }
        m_shareLabel = addLabel(*this, getTheShareNum(m_rankType), 35,
                                {0.5f * VisibleRect::right().x, 0.795f * VisibleRect::top().y},
                                {.colour = kYellow, .slot = {.z = 2}});
    }
    const bool friendsList = m_rankType == RANK_FRIENDS;
    const RankedPlayer player = friendsList ? friendRow(row) : rankingRow(row, m_rankType);
    const int accid = player.accid;
    // The player's own row is framed by the account, whatever list it stands in.
    const bool own = accid == ownId();
    auto frame = addSprite(cell, own ? kOwnRowFrame : kRowFrame, {});
    const Size size = frame->contentSize();
    frame->setPosition(size.width / 2, size.height / 2);

    const char* caption = m_rankType == RANK_WIN_STREAK ? "连胜:" : m_rankType == RANK_LOSE_STREAK ? "连败:" : "智慧:";
    addLabel(*frame, caption, 35, at(size, 0.4f, 0.33f), {.colour = kYellow, .anchor = {0, 0.5f}, .slot = {.z = 1}});
    // Ids below the first player account count as robots in the friend list alone. They get the
    // robot's portrait whatever icon their entry holds.
    const bool robot = friendsList && static_cast<std::uint32_t>(accid) < kFirstPlayerAccountId;
    auto head = HeadPortraits::crateHead(robot ? HeadPortraits::kRobot : player.iconId, robot ? 1 : player.gender);
    head->setTag(accid);
    head->setPosition(at(size, 0.27f, 0.5f));
    frame->addChild(head);
    addLabel(*frame, player.nickname, friendsList ? 35 : 40, at(size, 0.4f, 0.66f),
             {.colour = own ? ThouthIsVipGetPlayerNamecoler() : kWhite, .anchor = {0, 0.5f}});
    addLabel(*frame, std::to_string(player.value), 30, at(size, 0.5f, 0.33f),
             {.colour = kYellow, .anchor = {0, 0.5f}, .fitWidth = kValueRoom * size.width});
    // The first three rows get a picture by position, 001 to 003, whatever rank the server gave.
    // From the fourth row on the digits show player.rank, so row 3 of the friend list shows 4.
    if (row < 3) {
        addSprite(*frame, "RankingList/00" + std::to_string(row + 1) + ".png", at(size, 0.1f, 0.5f));
    } else {
        const std::int64_t shown = player.rank;
        auto digits = DigitLabel::create(std::to_string(shown), kRankDigits, kDigitWidth, kDigitHeight, '0');
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(at(size, 0.1f, 0.5f));
        digits->setScale(rankDigitScale(shown));
        frame->addChild(digits);
    }
    addLabel(*frame, player.location, 30, at(size, 0.9f, 0.33f));
}

// Besides making the text it stores the number in m_shareNum, which share() reads later.
std::string RankingListLayer::getTheShareNum(RankTpye type) {
    DataManagement& data = store();
    const OwnInformation& self = data._userData._OwnInformation;
    const PlayerZoneInfo& card = data._userData._PlayerZoneInfo;
    const RankingList& rows = ranking();
    // The streak at the end of the list is the measure for the player's own. The check for an
    // empty column is needed because back() on an empty vector is undefined.
    const std::int64_t lastListed = rows.v_continuous.empty() ? 0 : rows.v_continuous.back();
    switch (type) {
    case RANK_FRIENDS:
        // Counts strictly lower wisdom: with 500 against friends of 300, 500 and 700 the number is
        // 1.
        m_shareNum = static_cast<int>(std::count_if(friends().begin(), friends().end(),
                                                    [&self](const FriendData& f) { return f._wisdom < self._wisdom; }));
        return "您已超越" + std::to_string(m_shareNum) + "位好友";
    case RANK_NATIONAL:
        m_shareNum = nationalShareNumber(self._myRank, static_cast<int>(rows.v_rank.size()));
        return "您已超越了全国" + std::to_string(m_shareNum) + "%的玩家";
    case RANK_WIN_STREAK:
        m_shareNum = streakShareNumber(card._pkWeekUp, lastListed);
        return "您本周连胜纪录超越了全国" + std::to_string(m_shareNum) + "%的玩家";
    case RANK_LOSE_STREAK:
        m_shareNum = streakShareNumber(card._pkWeekDown, lastListed);
        return "您本周连败纪录超越了全国" + std::to_string(m_shareNum) + "%的玩家";
    }
    return {};
}

// The friend list shares the number last worked out by getTheShareNum. The other lists share the
// player's own streak or wisdom, not the percentage on the screen.
void RankingListLayer::share() {
    const PlayerZoneInfo& card = store()._userData._PlayerZoneInfo;
    Shared_ kind = SHARED_BEAT_FRIENDS;
    std::uint32_t value = static_cast<std::uint32_t>(m_shareNum);
    switch (m_rankType) {
    case RANK_WIN_STREAK:
        kind = SHARED_WIN_STREAK;
        value = card._pkWeekUp;
        break;
    case RANK_LOSE_STREAK:
        kind = SHARED_LOSE_STREAK;
        value = card._pkWeekDown;
        break;
    case RANK_NATIONAL:
        kind = SHARED_WISDOM;
        value = card._wisdom;
        break;
    case RANK_FRIENDS:
        break;
    }
    C_share::getInstace()->C_shareCallToJave(kind, 0, std::to_string(value));
    // The task advances right after the call, without waiting here for an outcome.
    store().LookForTask(TASK_SHARE, 1);
}

// Serves the pull to refresh. The friend list sends nothing, and the national list drops the jump
// to the own row that a tap on its tab asks for.
void RankingListLayer::GetMessageForm(RankTpye type) {
    if (type == RANK_FRIENDS) {
        return;
    }
    if (type == RANK_NATIONAL) {
        m_scrollToOwnRow = false;
    }
    store().sendDataToServerRankList(m_rankType);
}

void RankingListLayer::TipLayer() {
    m_tipOpen = true;
    const Vec2 centre = VisibleRect::center();
    m_tipMask = ColorLayer::create({0, 0, 0, 200}, VisibleRect::getVisibleRect().size);
    m_tipMask->setShade(true);
    addChild(m_tipMask, kTipZ);
    m_tipMask->addChild(BlockLayer::create());
    auto frame = addPanel(*m_tipMask, {948, 900}, centre + Vec2{0, 80}, kPopupFrame, {.z = 1});
    const Size size = frame->contentSize();
    addLabel(*frame, "全国智慧榜奖励", 45, at(size, 0.5f, 0.95f), kTitleStyle);
    addLabel(*frame, "奖励每周一以邮件形式发放", 40, at(size, 0.5f, 0.885f));
    for (std::size_t i = 0; i < kPrizeTiers.size(); ++i) {
        // Eight tiers run from 0.82 down to 0.26 of the panel's height. A ninth would stand at
        // 0.18, close to the notice centred at 0.15.
        const float y = 0.82f - 0.08f * static_cast<float>(i);
        addLabel(*frame, kPrizeTiers[i].places, 40, at(size, 0.1f, y), kLeftStyle);
        addLabel(*frame, kPrizeTiers[i].prize, 40, at(size, 0.9f, y), {.anchor = {1, 0.5f}});
    }
    addLabel(*frame,
             "   8月30,9月30日全国智慧榜进入前三名的玩家，将获得《Mirvo》第二季决赛现场门票一张！(含来回机票及住宿费)",
             40, at(size, 0.5f, 0.15f), {.colour = kYellow, .wrapWidth = 900});
    auto menu = addMenu(*frame);
    addButton(*menu, kActionButton, "确定", {size.width / 2, -80}, [this](MenuItem&) { RemoveLayerColor(); },
              {.fontSize = 40, .pressedFontSize = 36});
}

// The panel and its button hang under the mask, so one removal takes them along. Clearing the flag
// lets the rules be opened again.
void RankingListLayer::RemoveLayerColor() {
    m_tipOpen = false;
    if (m_tipMask) {
        m_tipMask->removeFromParent();
        m_tipMask = nullptr;
    }
}

void RankingListLayer::MovedRefreshTip() {
    TableView& table = m_list->table();
    // Arrow and label are children of the container, so they move with the rows and come into view
    // when the list is pulled past its top.
    m_pullArrow = addSprite(*table.container(), "RankingList/Arrows.png", {});
    m_pullArrow->setRotation(180);
    m_pullLabel = addLabel(*table.container(), "下拉列表刷新", 35, {});
    updateTipPoint();
}

void RankingListLayer::updateTipPoint() {
    if (!m_pullArrow) {
        return;
    }
    const Size content = m_list->table().innerSize();
    // For a content 4000 high the tip stands at 4030, above the first row.
    m_pullArrow->setPosition(content.width / 2 - 150, content.height + 30);
    m_pullLabel->setPosition(content.width / 2, content.height + 30);
}

void RankingListLayer::scrollViewDidScroll(ScrollView& view) {
    if (!m_pullLabel) {
        return;
    }
    // Pulled down past the top of the list: letting go asks for the list again.
    const float pulled = view.minContentOffset().y - view.contentOffset().y;
    // With a minimum offset of -3000, dragging to -3130 is a pull of 130, which passes 120 and
    // arms the refresh. Pushing back to -3080 before letting go disarms it.
    if (view.isDragging()) {
        const bool far = pulled > kPullToRefresh;
        m_pullLabel->setText(far ? "松开刷新列表" : "下拉列表刷新");
        m_pullArrow->setRotation(far ? 0 : 180);
        m_refreshIdle = !far;
        return;
    }
    if (!m_refreshIdle) {
        // Set before the request, so that further scroll events after the release don't send it
        // again.
        m_refreshIdle = true;
        m_pullLabel->setText("下拉列表刷新");
        m_pullArrow->setRotation(180);
        GetMessageForm(m_rankType);
    }
}

} // namespace mirvo
