/*
 * Shows a four-tab shop whose rows come from a packaged catalogue, and sends purchases to the
 * server. Opening a tab sizes two vectors with one slot for each row; building a row stores its
 * offer id and price there, and a tap on its button makes buy read them back. A purchase then
 * spans two steps: buy records that one is waiting and which mentor card it brings, and the
 * server's notification settles it. Row counts and vectors must therefore be set before the table
 * reloads, and the purchase fields before the request goes out.
 */
#include "game/screens/rewards/ShopLayer.h"

#include "engine/FileUtils.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/MusicManager.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/session/SessionNotifications.h"
#include "tables/TextHelpers.h"

#include <fmt/format.h>

#include <array>

namespace mirvo {
namespace {

constexpr char kTitle[] = "商     城";
constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kDivider[] = "PublicUI/heng.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
constexpr char kItemBox[] = "PublicUI/wupingkuang.png";
constexpr char kBuyButton[] = "Store/anniu.png";
constexpr char kDiamondIcon[] = "Store/zhungshi.png";
constexpr char kGoldIcon[] = "Store/jinbi.png";
constexpr char kPaidInDiamonds[] = "dimond";
constexpr char kPaidInGold[] = "gold";
constexpr char kShortOfDiamonds[] = "您的钻石数量不足";
constexpr char kShortOfGold[] = "您的金币数量不足";
constexpr char kBoughtText[] = "购买成功!";
constexpr char kOwnedText[] = "拥有数:";
// On the stamina tab, a catalogue row with this picture value gets its own icon and shows no
// amount.
constexpr int kStaminaCapPicture = 2;
constexpr int kTipZ = 20;
constexpr int kMoneyBarZ = 1;
constexpr int kMainMenuTag = 3;
constexpr int kShopMenuTag = 310;
constexpr Size kTableSize{1070, 1320};
constexpr float kPressedScale = 0.9f;

// The order of the entries must follow SHOP_MENU_TYPE: the list reports a tapped tab by its index
// here, while setButtonState finds the same index by subtracting SHOP_MENU_STAMINA from the type.
struct Tab {
    SHOP_MENU_TYPE type;
    const char* caption;
    const char* picture;
    const char* openPicture;
    float x;
};
constexpr std::array<Tab, 4> kTabs = {{
    {SHOP_MENU_STAMINA, "体力", "Store/menu_one_an.png", "Store/menu_one.png", 0.17f},
    {SHOP_MENU_DIAMOND, "钻石", "Store/menu_two_an.png", "Store/menu_two.png", 0.39f},
    {SHOP_MENU_GOLD, "金币", "Store/menu_two_an.png", "Store/menu_two.png", 0.61f},
    {SHOP_MENU_MENTOR, "导师", "Store/menu_three_an.png", "Store/menu_therr.png", 0.833f},
}};
constexpr float kTabY = 0.81f;

/// The mentor tab's rows: the card each sells, and its picture.
struct MentorRow {
    // The key of the card's count in the store. It must not be 0, which mentorCard returns for a
    // row without a card.
    int item;
    const char* picture;
};
// The order must match the catalogue's mentor rows: the card and picture come from here by row
// index, but the id, price and texts come from the catalogue entry with the same index.
constexpr std::array<MentorRow, 4> kMentorRows = {{
    {10009, "Store/daoshi04.png"},
    {10007, "Store/daoshi03.png"},
    {10008, "Store/daoshi02.png"},
    {10010, "Store/daoshi01.png"},
}};

/// The quantity an offer gives: the percentage in double precision, narrowed, then applied in single precision
/// and truncated, as the catalogue's amounts were worked out.
int shownAmount(int num, int reward) {
    // The reward is a percentage of num, so 100 leaves the quantity as it is. With num 15 and
    // reward 110 the factor is 1.1, the product about 16.5, and the result 16.
    const auto factor = static_cast<float>(reward / 100.0);
    return static_cast<int>(static_cast<float>(num) * factor);
}

/// The picture of a row's item in its box, with the amount under it unless the picture says it all.
void addItemPicture(Node& box, SHOP_MENU_TYPE tab, int row, int picture, int amount) {
    const Size boxSize = box.contentSize();
    const Vec2 middle{0.5f * boxSize.width, 0.5f * boxSize.height};
    const Vec2 high{0.5f * boxSize.width, 0.65f * boxSize.height};
    bool showsAmount = true;
    switch (tab) {
    case SHOP_MENU_STAMINA:
        if (picture == kStaminaCapPicture) {
            addSprite(box, "PublicUI/tilishagnxian.png", middle);
            showsAmount = false;
        } else {
            addSprite(box, "PublicUI/tili.png", high);
        }
        break;
    case SHOP_MENU_DIAMOND:
        addSprite(box, "PublicUI/diamond_1.png", high);
        break;
    case SHOP_MENU_GOLD:
        addSprite(box, "PublicUI/gold_1.png", high);
        break;
    case SHOP_MENU_MENTOR:
        // A row past the four mentors has no card and no picture.
        if (row >= 0 && row < static_cast<int>(kMentorRows.size())) {
            addSprite(box, kMentorRows[static_cast<std::size_t>(row)].picture, middle);
        }
        // The mentor picture stands alone, so the amount is dropped for each row of this tab, with
        // or without a picture.
        showsAmount = false;
        break;
    }
    if (showsAmount) {
        // Above the box's rim, under the picture.
        addLabel(box, std::to_string(amount), 38, {0.5f * boxSize.width, 0.26f * boxSize.height},
                 {.colour = kSoftBlue});
    }
}

} // namespace

ShopLayer::ShopLayer() {
    observe(kNotificationBuyProp, [this](const Value& object) { MessageCallBack(object); });
}

ShopLayer::~ShopLayer() {
    // closeShop clears this flag too, but a shop that goes together with its scene never passes
    // through there.
    DataManagement::getInstance()->_isShopOpen = false;
}

Handle<ShopLayer> ShopLayer::create() {
    auto shop = std::make_shared<ShopLayer>();
    return shop->init() ? shop : nullptr;
}

int ShopLayer::mentorCard(int row) {
    return row >= 0 && row < static_cast<int>(kMentorRows.size()) ? kMentorRows[static_cast<std::size_t>(row)].item : 0;
}

bool ShopLayer::init() {
    store()._isShopOpen = true;
    m_shopData = Value(FileUtils::getInstance()->readDictionary(kCatalogueFile));
    m_ChangeType = SHOP_MENU_STAMINA;
    // Every key under the tab counts as a row, and TableIndex looks rows up as num_1, num_2 and so
    // on. A tab's entries must therefore be numbered from 1 without gaps and have no other keys
    // beside them.
    m_ChangeCellNum = static_cast<std::uint32_t>(tabOf(m_ChangeType).asMap().size());
    m_vecPropId.assign(m_ChangeCellNum, 0);
    m_vecPrice.assign(m_ChangeCellNum, "");
    // The row count and both vectors are ready by now because the list is created with this shop
    // as its data source, and building a cell writes into the vectors.
    initUi();
    m_list->table().reloadData();
    return true;
}

void ShopLayer::initUi() {
    const float w = VisibleRect::right().x;
    const float h = VisibleRect::top().y;
    TabbedListOptions options{.title = kTitle, .backdrop = kBackground, .tableSize = kTableSize, .backTag = kBackTag};
    for (const Tab& tab : kTabs) {
        options.tabs.push_back({tab.caption, tab.picture, tab.openPicture, {tab.x, kTabY}, tab.type});
    }
    m_list = TabbedList::create(options, *this);
    addChild(m_list);
    auto bar = MoneyBar::create();
    bar->setPosition(0, 0.875f * h);
    m_list->addChild(bar, kMoneyBarZ);
    addSprite(*m_list, kDivider, {0.5f * w, 0.77f * h}, {.slot = {.z = kMoneyBarZ}});
    m_list->onBack = [this] { closeShop(); };
    // The index counts from 0 in kTabs, whereas the catalogue and the button tags use the type,
    // which counts from 1.
    m_list->onTab = [this](int index) { switchTab(kTabs[static_cast<std::size_t>(index)].type); };
    setButtonState(SHOP_MENU_STAMINA);
}

void ShopLayer::onEnter() {
    Layer::onEnter();
    MusicManager::getInstance()->stopEffect();
}

const Value& ShopLayer::tabOf(SHOP_MENU_TYPE tab) const {
    // The enum's number is part of the catalogue key: the gold tab, 3, is read from changetype_3.
    // Renumbering the enum would point the tabs at other entries.
    return m_shopData[fmt::format("changetype_{}", static_cast<int>(tab))];
}

void ShopLayer::MenuAllCallback(MenuItem& sender) {
    // The tag alone tells the buttons apart: 0 is back, 1 to 4 are tabs, and the rest is taken as
    // a buy. Tag 102 means row 2; a tag between 5 and 99 gives a negative row, which buy turns
    // away. The button's name carries the pay type.
    const int tag = sender.tag();
    if (tag == kBackTag) {
        closeShop();
    } else if (tag >= SHOP_MENU_STAMINA && tag <= SHOP_MENU_MENTOR) {
        switchTab(static_cast<SHOP_MENU_TYPE>(tag));
    } else {
        buy(tag - kBuyTag, sender.name());
    }
}

void ShopLayer::setButtonState(SHOP_MENU_TYPE tab) {
    m_list->showTab(static_cast<int>(tab) - SHOP_MENU_STAMINA);
}

void ShopLayer::switchTab(SHOP_MENU_TYPE tab) {
    // The type changes first because the count, the highlighted tab and the rows rebuilt below all
    // depend on it.
    m_ChangeType = tab;
    m_ChangeCellNum = static_cast<std::uint32_t>(tabOf(tab).asMap().size());
    setButtonState(tab);
    // One entry a row, before any row is filled.
    m_vecPrice.assign(m_ChangeCellNum, "");
    // Both vectors are wiped as well as resized, so no id or price of the previous tab can be
    // bought under a row of the new one.
    m_vecPropId.assign(m_ChangeCellNum, 0);
    m_list->table().reloadData();
}

void ShopLayer::buy(int row, const std::string& payType) {
    m_buyIndex = row;
    // The two vectors always get the same length, so checking the row against the prices covers
    // the ids as well.
    if (row < 0 || row >= static_cast<int>(m_vecPrice.size())) {
        return;
    }
    const OwnInformation& own = store().getUserInfo()._OwnInformation;
    // The pay type is compared letter for letter with the catalogue's words, so the constants must
    // keep the catalogue's spelling. Any other word ends the purchase without a message.
    const bool inDiamonds = payType == kPaidInDiamonds;
    if (!inDiamonds && payType != kPaidInGold) {
        return;
    }
    const int price = I_StdStringToInt(m_vecPrice[static_cast<std::size_t>(row)]);
    // A balance equal to the price is enough: 50 diamonds buy an offer at 50, while 49 bring up
    // the tip and nothing is sent to the server.
    if ((inDiamonds ? own._diamond : own._gold) < price) {
        if (auto tip = GameCapacity::createTipFrame(inDiamonds ? kShortOfDiamonds : kShortOfGold)) {
            tip->setPosition(0, 0);
            addChild(tip, kTipZ);
        }
        return;
    }
    // The cards are those of the row bought, whatever tab is open when the server answers.
    m_isBuying = true;
    // Zero marks a purchase that brings no mentor card, so the answer then changes no count here.
    m_boughtCard = m_ChangeType == SHOP_MENU_MENTOR ? mentorCard(row) : 0;
    // The id is the one TableIndex stored when it built the row. No balance is reduced at this
    // point.
    store().sendDataToServerBuyProp(m_vecPropId[static_cast<std::size_t>(row)], "");
}

void ShopLayer::MessageCallBack(const Value& object) {
    // The exchange's purchases come by the same notification; only a purchase of the shop's is answered here.
    if (object.asString() != kNotificationBuyProp || !m_isBuying) {
        return;
    }
    // Cleared at the first answer, so a further notification without a new purchase shows no
    // message and adds no cards.
    m_isBuying = false;
    if (auto tip = GameCapacity::createTipFrame(kBoughtText)) {
        tip->setPosition(0, 0);
        addChild(tip, kTipZ);
    }
    if (m_boughtCard != 0) {
        // Three cards owned become eight, as a pack holds five. The reload is needed because the
        // owned count is written into the row only when the row is built.
        store().m_mapItemNum[m_boughtCard] += kMentorPack;
        m_boughtCard = 0;
        m_list->table().reloadData();
    }
}

void ShopLayer::closeShop() {
    // A reference, so the assignment below changes the store's own tag. A shop opened under tag
    // 310 hands the menu back to 3; under any tag other than these two the shop closes silently
    // and leaves the tag alone.
    int& menuTag = store()._menuTag;
    if (menuTag == kMainMenuTag) {
        MusicManager::getInstance()->playEffect(Sound::Back);
    } else if (menuTag == kShopMenuTag) {
        menuTag = kMainMenuTag;
        MusicManager::getInstance()->playEffect(Sound::Back);
    }
    store()._isShopOpen = false;
    // Kept last, since leaving the parent may release this shop and no member may be touched
    // afterwards.
    removeFromParent();
}

int ShopLayer::numberOfCells(TableView&) {
    return static_cast<int>(m_ChangeCellNum);
}

Size ShopLayer::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> ShopLayer::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    TableIndex(*cell, index);
    return cell;
}

void ShopLayer::TableIndex(TableViewCell& cell, int idx) {
    // Anchored at its lower left corner on the cell's origin, the frame shares the cell's
    // coordinates. Fractions of its size therefore place children correctly on either of the two.
    auto background = addSprite(cell, kRowFrame, {}, {.anchor = {0, 0}});
    const Size size = background->contentSize();

    // Table rows count from 0 and catalogue entries from 1, so row 0 reads num_1.
    const Value& row = tabOf(m_ChangeType)[fmt::format("num_{}", idx + 1)];
    const int picture = row["picture"].asInt();
    const int propId = row["porp_id"].asInt();
    const Value& describe = row["describe"];
    const int num = describe["num"].asInt();
    const int amount = shownAmount(num, row["reward"].asInt());

    const std::string name = describe["name"].asString();
    // A num of 0 marks an offer without a quantity, whose name stands alone; otherwise the
    // computed amount is appended to the name.
    auto nameLine = addLabel(cell, num == 0 ? name : name + std::to_string(amount), 40,
                             {0.25f * size.width, 0.5f * size.height}, kLeftStyle);
    const bool isMentor = m_ChangeType == SHOP_MENU_MENTOR;
    if (isMentor) {
        addLabel(cell, describe["skill"].asString(), 28, {0.25f * size.width, 0.3f * size.height}, kLeftStyle);
        // The name moves up from the middle of the row to leave room for the skill line under it.
        nameLine->setPosition(0.25f * size.width, 0.6f * size.height);
        addLabel(*background, fmt::format("{}{}", kOwnedText, store().m_mapItemNum[mentorCard(idx)]), 35,
                 {0.865f * size.width, 0.2f * size.height});
    }

    const std::string payType = row["pay"]["type"].asString();
    const std::string price = row["pay"]["price"].asString();
    // This is where the row becomes buyable: buy has no other source for the id and price. The
    // check keeps an index beyond the current tab's rows from writing outside the vectors.
    if (idx >= 0 && idx < static_cast<int>(m_vecPropId.size())) {
        m_vecPropId[static_cast<std::size_t>(idx)] = propId;
        m_vecPrice[static_cast<std::size_t>(idx)] = price;
    }

    const char* icon = payType == kPaidInGold ? kGoldIcon : kDiamondIcon;
    // Called twice for the button, since the normal and the pressed look each need a sprite of
    // their own; they differ only in scale.
    const auto face = [&](float scale) {
        return menuSprite3(kBuyButton, icon, 0.2f, 0.5f, price.c_str(), 40, 0, 0, 0, 0.6f, 0.5f, scale);
    };
    auto button =
        MenuItemSprite::create(face(1.0f), face(kPressedScale), [this](MenuItem& item) { MenuAllCallback(item); });
    // MenuAllCallback passes this name to buy as the pay type, so it must stay the catalogue's
    // word and not a caption.
    button->setName(payType);
    button->setPosition(0.865f * size.width, 0.6f * size.height);
    auto menu = addMenu(*background);
    // The row travels in the tag, which MenuAllCallback turns back by subtracting kBuyTag.
    menu->addItem(button, 0, kBuyTag + idx);

    auto box = addSprite(*background, kItemBox, {0.15f * size.width, 0.5f * size.height});
    addItemPicture(*box, m_ChangeType, idx, picture, amount);
}

} // namespace mirvo
