/*
 * Shows the goods of one kind that tickets can buy and opens the delivery form for a chosen row. A
 * tab empties the stored list, asks the server for the new kind and waits; the notification that
 * the list has come reloads the table. Drawing a row works out its cost and keeps it in the list's
 * v_flag, where a tap on the row finds it again. Notifications are not acted on at once but
 * carried by a tagged node that runs a short delay. The list and the ticket count live in the
 * store, and this screen reads them anew each time.
 */
#include "game/screens/rewards/Exchange.h"

#include "engine/Actions.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/MusicManager.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/rewards/ExchangeBord.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

#include <array>

namespace mirvo {
namespace {

constexpr char kTitle[] = "兑     换";
constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
constexpr char kItemBox[] = "PublicUI/wupingkuang.png";
constexpr char kButton[] = "Store/anniu.png";
constexpr char kTicketIcon[] = "PublicUI/duihuan.png";
constexpr char kShortOfTickets[] = "您的兑换券不足无法兑换";
constexpr char kOutOfStock[] = "没有存货啦，快去兑换其他物品吧！";
constexpr char kExchangedText[] = "兑换成功，我们将尽快为您处理";
constexpr int kTipZ = 10;
constexpr int kExchangedTipZ = 20;
constexpr int kFormZ = 10;
constexpr int kMainMenuTag = 3;
constexpr float kActDelay = 0.02f;
constexpr float kPressedScale = 0.9f;
constexpr Size kTableSize{1070, 1362};

// The carriers' tags, by the notification they carry.
constexpr int kListCarrier = 11;
constexpr int kExchangedCarrier = 22;
constexpr int kTicketCarrier = 33;

struct Tab {
    const char* caption;
    const char* picture;
    const char* openPicture;
    Vec2 at;
};
// The order is that of MENU_TYPE: entry k gets the tag MENU_QCOIN + k, and onTab turns its index
// back the same way. A tab moved here alone would ask for the wrong kind.
constexpr std::array<Tab, 3> kTabs = {{
    {"Q币", "Exchange/an1.png", "Exchange/liang1.png", {0.22f, 0.85f}},
    {"话费", "Exchange/an2.png", "Exchange/liang2.png", {0.5f, 0.85f}},
    {"实物", "Exchange/an3.png", "Exchange/liang3.png", {0.785f, 0.85f}},
}};
// 6 - 1 = 5, so tab 2 asks for kind 7. One offset serves the three tabs only while both enums
// count up in the same order.
constexpr int kFirstKind = static_cast<int>(EXCHANGE_QCOIN) - static_cast<int>(Exchange::MENU_QCOIN);

/// What the goods cost: the charged percentage of the list price, truncated.
std::int64_t costOf(int award, std::int64_t price) {
    // Dividing by 100.0 keeps the fraction, where whole numbers would make 0 of any percentage
    // under 100. At 50 percent a price of 25 comes to 12.5 and costs 12.
    return static_cast<std::int64_t>(award / 100.0 * static_cast<double>(price));
}

} // namespace

// The three notifications share one handler, which tells them apart by the name it reads from the
// object.
Exchange::Exchange() {
    for (const char* name : {kNotificationMallList, kNotificationBuyProp, kUpdateTicket}) {
        observe(name, [this](const Value& object) { MessageCallBack(object); });
    }
}

Handle<Exchange> Exchange::create() {
    auto screen = std::make_shared<Exchange>();
    return screen->init() ? screen : nullptr;
}

bool Exchange::init() {
    m_ChangeType = EXCHANGE_QCOIN;
    // The rows come with the list; what an earlier visit left is not this kind's.
    store().ClearMallVctor();
    store().sendDataToServerMall(m_ChangeType);
    initUi();
    // The table exists only after initUi. It starts from the emptied list, and the rows are drawn
    // when the reload for kNotificationMallList runs.
    m_list->table().reloadData();
    return true;
}

void Exchange::initUi() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    TabbedListOptions options{.title = kTitle, .backdrop = kBackground, .tableSize = kTableSize, .backTag = kBackTag};
    for (std::size_t k = 0; k < kTabs.size(); ++k) {
        options.tabs.push_back(
            {kTabs[k].caption, kTabs[k].picture, kTabs[k].openPicture, kTabs[k].at, MENU_QCOIN + static_cast<int>(k)});
    }
    m_list = TabbedList::create(options, *this);
    addChild(m_list);
    addSprite(*m_list, kTicketIcon, {0.75f * w, 0.79f * h}, {.scale = 0.6f, .slot = {.z = 1}});
    // The label belongs to m_list; the plain pointer is kept so that a new ticket count can
    // replace the text.
    m_ticketLabel = addLabel(*m_list, std::to_string(store().getUserInfo()._OwnInformation._ticket), 40,
                             {0.78f * w, 0.79f * h}, {.colour = kYellow, .anchor = {0, 0.5f}, .slot = {.z = 1}})
                        .get();
    addSprite(*m_list, kDivider, {0.5f * w, 0.81f * h}, {.slot = {.z = 1}});
    m_list->onBack = [this] { closeExchange(); };
    m_list->onTab = [this](int index) { showKind(static_cast<MENU_TYPE>(MENU_QCOIN + index)); };
    setButtonState(MENU_QCOIN);
}

// Sorts the tags: 0 is back, 1 to 3 are tabs, and the rest count as rows from 100 on, so 104 is
// row 4. A tag between 4 and 99 gives a negative row, which chooseRow turns away.
void Exchange::MenuAllCallback(MenuItem& sender) {
    const int tag = sender.tag();
    if (tag == kBackTag) {
        closeExchange();
    } else if (tag >= MENU_QCOIN && tag <= MENU_GOODS) {
        showKind(static_cast<MENU_TYPE>(tag));
    } else {
        chooseRow(tag - kRowTag);
    }
}

void Exchange::setButtonState(MENU_TYPE tab) {
    if (tab >= MENU_QCOIN && tab <= MENU_GOODS) {
        m_list->showTab(tab - MENU_QCOIN);
    }
}

void Exchange::showKind(MENU_TYPE tab) {
    setButtonState(tab);
    // Set before the reload and the request, because TableIndex picks a row's picture by this kind
    // and the delivery form is opened with it.
    m_ChangeType = tab + kFirstKind;
    // The old kind's rows go at once: a row must never open the new kind's form for goods of the old one.
    store().ClearMallVctor();
    m_list->table().reloadData();
    store().sendDataToServerMall(m_ChangeType);
}

// Opens the form if tickets and stock allow, else tells why not. The tickets are checked first, so
// a player short of them hears that even when the goods are sold out; exactly enough tickets will
// do.
void Exchange::chooseRow(int row) {
    const Mall& mall = store().getUserInfo()._mall;
    // The list may have changed between the drawing of the button and the tap. A row that any of
    // the three vectors no longer reaches is ignored without a tip.
    if (row < 0 || row >= static_cast<int>(mall.v_id.size()) || row >= static_cast<int>(mall.v_flag.size()) ||
        row >= static_cast<int>(mall.v_num.size())) {
        return;
    }
    const auto at = static_cast<std::size_t>(row);
    // The cost that TableIndex stored when it drew the row, not the list price, so the form
    // charges what the button shows.
    const std::int64_t cost = mall.v_flag[at];
    if (store().getUserInfo()._OwnInformation._ticket < cost) {
        showTip(kShortOfTickets, kTipZ);
    } else if (mall.v_num[at] > 0) {
        auto form = ExchangeBord::createExchengeTipFrame(m_ChangeType, mall.v_id[at], cost);
        form->setPosition(0, 0);
        addChild(form, kFormZ);
    } else {
        showTip(kOutOfStock, kTipZ);
    }
}

void Exchange::showTip(const char* text, int z) {
    if (auto tip = GameCapacity::createTipFrame(text)) {
        tip->setPosition(0, 0);
        addChild(tip, z);
    }
}

void Exchange::closeExchange() {
    store()._menuTag = kMainMenuTag;
    MusicManager::getInstance()->playEffect(Sound::Back);
    removeFromParent();
}

// Turns the name into a tag on a child node and lets that node wait 0.02 seconds before
// MsssageDilewith acts on it. An unknown name gets tag 0 and ends in the default case.
void Exchange::MessageCallBack(const Value& object) {
    const std::string name = object.asString();
    auto carrier = Node::create();
    carrier->setTag(name == kNotificationMallList  ? kListCarrier
                    : name == kNotificationBuyProp ? kExchangedCarrier
                    : name == kUpdateTicket        ? kTicketCarrier
                                                   : 0);
    addChild(carrier, 1);
    // A plain pointer, because a Handle held by the node's own action would keep the node alive
    // through itself.
    Node* raw = carrier.get();
    carrier->runAction(sequence(delayTime(kActDelay), callFunc([this, raw] { MsssageDilewith(*raw); })));
}

// The carrier brings only its tag. The rows and the ticket count are read from the store now, so
// they are the values at the end of the wait and not those at the time of the notification.
void Exchange::MsssageDilewith(Node& carrier) {
    switch (carrier.tag()) {
    case kListCarrier:
        m_list->table().reloadData();
        break;
    case kExchangedCarrier:
        showTip(kExchangedText, kExchangedTipZ);
        break;
    case kTicketCarrier:
        m_ticketLabel->setText(std::to_string(store().getUserInfo()._OwnInformation._ticket));
        break;
    default:
        break;
    }
}

// v_id sets the number of rows, so emptying the list and reloading leaves a table without any.
int Exchange::numberOfCells(TableView&) {
    return static_cast<int>(store().getUserInfo()._mall.v_id.size());
}

Size Exchange::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> Exchange::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    TableIndex(*cell, index);
    return cell;
}

// Fills one cell from the list. The vectors are read at the same index, so the list must keep them
// in step with v_id, the one that is checked here.
void Exchange::TableIndex(TableViewCell& cell, int idx) {
    Mall& mall = store()._userData._mall;
    if (idx < 0 || idx >= static_cast<int>(mall.v_id.size())) {
        return;
    }
    const auto at = static_cast<std::size_t>(idx);
    // The frame is anchored at the cell's corner, so shares of its size also place the label,
    // which is the cell's own child.
    auto frame = addSprite(cell, kRowFrame, {}, {.anchor = {0, 0}});
    const Size size = frame->contentSize();
    addLabel(cell, fmt::format("{}(剩余数量:{})", mall.v_name[at], mall.v_num[at]), 35,
             {0.25f * size.width, 0.5f * size.height}, kLeftStyle);

    // Written back to the list, which is why mall is not const here: chooseRow compares this very
    // number with the tickets and hands it to the form. An award of 75 on a price of 30 gives
    // 22.5, stored and shown as 22.
    mall.v_flag[at] = costOf(mall.v_award[at], mall.v_price[at]);
    const std::string cost = std::to_string(mall.v_flag[at]);
    // Makes the button's face with the ticket picture and the cost; it is called twice, as the
    // normal and the pressed state each need a sprite of their own.
    const auto face = [&](float scale) {
        return menuSprite3(kButton, kTicketIcon, 0.2f, 0.5f, cost.c_str(), 30, 0, 0, 0, 0.6f, 0.5f, scale);
    };
    auto button =
        MenuItemSprite::create(face(1.0f), face(kPressedScale), [this](MenuItem& item) { MenuAllCallback(item); });
    button->setPosition(0.85f * size.width, 0.5f * size.height);
    // The row is carried in the tag, from which MenuAllCallback takes kRowTag off again: row 7 is
    // tag 107.
    addMenu(*frame)->addItem(button, 0, kRowTag + idx);

    auto box = addSprite(*frame, kItemBox, {0.13f * size.width, 0.5f * size.height});
    const Size boxSize = box->contentSize();
    const std::string amount = std::to_string(mall.v_amount[at]);
    switch (m_ChangeType) {
    case EXCHANGE_QCOIN:
        addSprite(*box, "PublicUI/qbi_1.png", {0.5f * boxSize.width, 0.65f * boxSize.height});
        addLabel(*box, amount, 45, {0.5f * boxSize.width, 0.2f * boxSize.height},
                 {.colour = kSoftBlue, .fitWidth = 0.9f * boxSize.width});
        break;
    case EXCHANGE_PHONE_CREDIT: {
        auto credit = addSprite(*box, "PublicUI/huafeichognzhi.png", {0.5f * boxSize.width, 0.5f * boxSize.height},
                                {.scale = 1.8f});
        const Size creditSize = credit->contentSize();
        addLabel(*credit, amount, 25, {0.5f * creditSize.width, 0.22f * creditSize.height},
                 {.colour = kSoftBlue, .fitWidth = 0.9f * creditSize.width});
        break;
    }
    case EXCHANGE_GOODS:
        // Goods have a picture for each id, so id 3 needs Exchange/entity3.png; the amount is
        // shown for the other two kinds only.
        addSprite(*box, fmt::format("Exchange/entity{}.png", mall.v_id[at]),
                  {0.5f * boxSize.width, 0.5f * boxSize.height});
        break;
    default:
        break;
    }
}

} // namespace mirvo
