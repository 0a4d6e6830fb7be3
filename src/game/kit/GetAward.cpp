/*
 * Turns the pending rewards in the data store into a popup of icons. GetAward::init copies the
 * award map into two parallel vectors and empties it, puts any title on the player and schedules
 * its achievement, then places one or two icons in the frame or hands the vectors to a table. The
 * table calls back into numberOfCells, cellSize and cellAt for its rows, and both layouts get
 * their icons from AwardIcon. AddBuyTishiPrduct is the way in for sign-in rewards: it fills one
 * pending counter, has the store build the map and opens the popup, so the map must be ready
 * before GetAward::create runs.
 */
#include "game/kit/GetAward.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"

#include <fmt/format.h>
#include <functional>
#include <string>

namespace mirvo {
namespace {

constexpr Size kFrameSize{750, 460};
constexpr float kFrameRaise = 80;
constexpr Size kTableSize{750, 353};
// The list is 353 high, so one row of 250 fits whole and a second shows only in part until the
// player scrolls.
constexpr Size kRowSize{750, 250};
constexpr int kIconsPerRow = 3;
constexpr float kIconSpacing = 190;
constexpr float kTitleEventDelay = 1.0f;

constexpr char kItemFrame[] = "PublicUI/wupingkuang.png";

/// The picture of each kind of reward, and for the mentor cards the card shown inside the item frame.
struct AwardLook {
    AWARD_TYPE kind;
    const char* picture;
    // Null where the picture stands for the reward by itself; the amount then goes below it
    // instead of inside the item frame.
    const char* inner;
};
constexpr AwardLook kLooks[] = {
    {AWARD_TILI, "PublicUI/tili.png", nullptr},         {AWARD_GOLD, "PublicUI/gold_1.png", nullptr},
    {AWARD_DIAMOND, "PublicUI/diamond_1.png", nullptr}, {AWARD_DUIHUAN, "PublicUI/duihuan.png", nullptr},
    {AWARD_VIP, "PublicUI/vip.png", nullptr},           {AWARD_DAOSHI03, kItemFrame, "Store/daoshi03.png"},
    {AWARD_DAOSHI02, kItemFrame, "Store/daoshi02.png"}, {AWARD_DAOSHI04, kItemFrame, "Store/daoshi04.png"},
    {AWARD_DAOSHI01, kItemFrame, "Store/daoshi01.png"}, {AWARD_TILI_MAX, "PublicUI/tilishagnxian.png", nullptr},
};

/// A title reward: the title worn, and the achievement event it counts. The badge shown is the title's own.
struct TitleAward {
    AWARD_TYPE kind;
    int title;
    AchieveType event;
};
// The title number does not follow the kind's name: AWARD_TITLE40 wears title 41 and AWARD_TITLE41
// wears title 40. Look it up here, never compute it.
constexpr TitleAward kTitles[] = {
    {AWARD_TITLE39, 39, ACHIEVE_EVENT_IQ_FIRST},
    {AWARD_TITLE40, 41, ACHIEVE_EVENT_STREAK_TOP3},
    {AWARD_TITLE41, 40, ACHIEVE_EVENT_STREAK_FIRST},
};

// Null means that the kind is not a title, which callers use as the test for one.
const TitleAward* titleAward(AWARD_TYPE kind) {
    for (const TitleAward& title : kTitles) {
        if (title.kind == kind) {
            return &title;
        }
    }
    return nullptr;
}

/// Runs `event` after the delay on the scheduler itself rather than on a node, so that a change of scene within
/// the delay does not lose it.
void later(float seconds, std::function<void()> event) {
    static const char target = 0;
    // Gives each event a name of its own, so that two titles received together wait as two
    // separate entries, such as "award event 0" and "award event 1".
    static int counter = 0;
    Director::getInstance()->scheduler().schedule(
        &target, fmt::format("award event {}", counter++), [event = std::move(event)](float) { event(); }, 0, 1,
        seconds);
}

/// A sign-in reward kind: the pending counter it fills.
struct SignInReward {
    int kind;
    int slot;
};
// Kinds and slots run in different orders, for instance kind 1 fills slot 1, kind 2 slot 0 and
// kind 6 slot 7, so the pairs have to be listed.
constexpr SignInReward kSignInRewards[] = {
    {1, 1},  // gold
    {2, 0},  // stamina
    {3, 2},  // diamonds
    {4, 3},  // exchange tickets
    {5, 4},  // mentor card of the item 10007
    {6, 7},  // mentor card of the item 10010
    {7, 5},  // mentor card of the item 10008
    {8, 6},  // mentor card of the item 10009
    {9, 11}, // VIP time
};

} // namespace

// ---- AwardIcon ----

std::string AwardIcon::titleBadge(AWARD_TYPE kind) {
    const TitleAward* title = titleAward(kind);
    return title ? fmt::format("AchieveMenu{}.png", title->title) : std::string();
}

Handle<AwardIcon> AwardIcon::creteAwardIcon(AWARD_TYPE kind, int amount) {
    auto icon = std::make_shared<AwardIcon>();
    return icon->Init(kind, amount) ? icon : nullptr;
}

// A kind takes its look from one of two tables: titles from kTitles, the rest from kLooks. Titles
// have no entry in kLooks, so the loop below leaves their badge alone.
bool AwardIcon::Init(AWARD_TYPE kind, int amount) {
    auto count = Label::create(fmt::format("{}", amount), 50);
    count->setColor(kSoftBlue);
    count->setPosition(0, 0);
    if (titleAward(kind)) {
        setSpriteFrame(titleBadge(kind));
        setScale(0.75f);
        count->setVisible(false);
    }
    for (const AwardLook& look : kLooks) {
        if (look.kind != kind) {
            continue;
        }
        setTexture(look.picture);
        // Read after the picture is set, because the positions of the inner card and the amount
        // are worked out from it.
        const Size size = contentSize();
        if (look.inner) {
            addSprite(*this, look.inner, {size.width / 2, 0.63f * size.height}, {.scale = 0.6f});
            count->setPosition(size.width / 2, 0.2f * size.height);
        } else {
            // A negative height puts the amount below the picture's bottom edge.
            count->setPosition(size.width / 2, -20);
        }
    }
    addChild(count);
    return true;
}

// ---- GetAward ----

Handle<GetAward> GetAward::create() {
    auto popup = std::make_shared<GetAward>();
    return popup->init() ? popup : nullptr;
}

bool GetAward::init() {
    auto [frame, menu] = addModalFrame(*this, kFrameSize, VisibleRect::center() + Vec2{0, kFrameRaise});
    const Size size = frame->contentSize();
    addLabel(*frame, "恭喜您获得", 50, {size.width / 2, 0.82f * size.height}, kTitleStyle);
    // The OK only closes the popup, so Escape presses it too.
    auto ok = addButton(*menu, kActionButton, "确定", {size.width / 2, -80}, [this](MenuItem&) { ButtonCallBack(); });
    ok->setRole(ButtonRole::Back);

    DataManagement& data = *DataManagement::getInstance();
    for (const auto& [kind, amount] : data.m_mapAward) {
        // The two vectors grow in step: index i in both is the same reward, which the icon code
        // relies on.
        m_vecAwardType.push_back(kind);
        m_vecAwardNum.push_back(amount);
        if (const TitleAward* title = titleAward(kind)) {
            // With several titles in the map each one overwrites the last, so the final one in map
            // order stays worn, while every one of them schedules its event.
            data._userData._PlayerZoneInfo._title = static_cast<std::uint32_t>(title->title);
            later(kTitleEventDelay,
                  [event = title->event] { DataManagement::getInstance()->changeAchieveData(event, 1, 0); });
        }
    }
    _awardCount = static_cast<int>(m_vecAwardType.size());
    // From here the popup lives on its own copies, and the next popup does not show these rewards
    // again. The pending counters stay filled until OK is pressed.
    data.m_mapAward.clear();

    if (_awardCount <= 2) {
        // One reward in the middle, two at the thirds.
        for (int i = 0; i < _awardCount; ++i) {
            auto icon = AwardIcon::creteAwardIcon(m_vecAwardType[i], m_vecAwardNum[i]);
            // In a frame 750 wide a single icon stands at 375, and two stand at 250 and 500.
            const float x = _awardCount == 1 ? size.width / 2 : size.width / 3 * static_cast<float>(i + 1);
            icon->setPosition(x, size.height / 2);
            frame->addChild(icon);
        }
    } else {
        createTable();
    }
    return true;
}

// Needs _awardCount and both vectors filled first, since reloadData makes the table ask this
// object for its rows. The table is a child of the popup and not of the frame, so its position is
// taken from the visible screen.
void GetAward::createTable() {
    auto table = TableView::create(this, kTableSize);
    table->setDirection(ScrollView::Direction::Vertical);
    table->setTableDelegate(this);
    table->setAnchorPoint({0, 0});
    table->setPosition(0.15f * VisibleRect::right().x, 0.42f * VisibleRect::top().y);
    addChild(table, 2);
    _tableView = table.get();
    table->reloadData();
}

int GetAward::numberOfCells(TableView&) {
    // Rounds up: 3 rewards give 5 / 3 = 1 row, 4 give 6 / 3 = 2.
    return (_awardCount + kIconsPerRow - 1) / kIconsPerRow;
}

Size GetAward::cellSize(TableView&, int) {
    return kRowSize;
}

Handle<TableViewCell> GetAward::cellAt(TableView& table, int index) {
    auto cell = table.dequeueCell();
    if (cell) {
        // A reused cell still carries the holder of its former row; without this the new icons
        // would lie over the old ones.
        cell->removeAllChildren();
    } else {
        cell = TableViewCell::create();
    }
    TableIndex(*cell, index);
    return cell;
}

void GetAward::TableIndex(TableViewCell& cell, int row) {
    auto holder = Sprite::create();
    holder->setContentSize(kRowSize);
    holder->setPosition(kRowSize.width / 2, kRowSize.height / 2);
    cell.addChild(holder);
    // Stops at the end of the row or of the rewards: with 5 rewards, row 1 shows indexes 3 and 4.
    for (int i = kIconsPerRow * row; i < kIconsPerRow * (row + 1) && i < _awardCount; ++i) {
        auto icon = AwardIcon::creteAwardIcon(m_vecAwardType[i], m_vecAwardNum[i]);
        // The three columns stand at 190, 380 and 570; index 4 in row 1 is column 1, at 380.
        icon->setPosition(kIconSpacing * static_cast<float>(i - kIconsPerRow * row) + kIconSpacing,
                          kRowSize.height / 2);
        holder->addChild(icon, 10, kIconTag);
    }
}

void GetAward::ButtonCallBack() {
    DataManagement::getInstance()->CleanTtemData();
    // Kept last, as it may release the popup itself; nothing after it may use a member.
    removeFromParent();
}

// ---- Sign-in rewards ----

void AddBuyTishiPrduct(Node& parent, int kind, int amount) {
    DataManagement& data = *DataManagement::getInstance();
    // Drops amounts left in the counters first, so that the popup shows this reward alone. For
    // kind 5 and amount 2, slot 4 then becomes 2 and insertDataToMap carries it to the map that
    // the popup reads.
    data.CleanTtemData();
    for (const SignInReward& reward : kSignInRewards) {
        if (reward.kind == kind) {
            data._userData._awardNum[static_cast<std::size_t>(reward.slot)] = amount;
        }
    }
    data.insertDataToMap();
    if (auto popup = GetAward::create()) {
        parent.addChild(popup, 10);
    }
}

} // namespace mirvo
