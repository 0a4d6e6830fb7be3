/*
 * Shows the player's duel mails in one table of up to three sections: challenges received,
 * refusals and results. The mails live in DataManagement's maps and are read through mailsOf;
 * numberOfCells and rowAt lay them out as rows, so the two have to agree on the extra rows of each
 * section. A tap opens a row through cellTouched, which remembers the mail by kind and id besides
 * the row number. When the maps change, reload has to follow, as it finds the open mail again and
 * rebuilds the rows.
 */
#include "game/screens/duel/FightMessageLayer.h"

#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/Routes.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/popups/GameCapacity.h"
#include "tables/DuelRules.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kRowPicture[] = "RankingList/kuang_xiao.png";
constexpr char kHeadFrame[] = "PublicUI/p_headframe.png";
constexpr char kPanelBackground[] = "Game/pkmenubg.png";
constexpr char kFirstButton[] = "Game/anniu.png";
constexpr char kSecondButtonPicture[] = "Game/anniu_hong.png";
constexpr Color3B kMailText{178, 251, 23};
constexpr int kRowZ = 3;
constexpr int kOpenZ = 4;
constexpr float kOpenRowWidth = 590;
/// The room for the wisdom right of its caption, as a share of the row's width, so that ten digits stay on the row.
constexpr float kWisdomRoom = 0.18f;

/// The two buttons of an open row, and their tags, by the row's kind.
struct RowButtons {
    const char* first;
    int firstTag;
    const char* second;
    int secondTag;
};
// Indexed directly by MailType in addRowButtons, so the entries must stay in the order of that
// enum's values, which is not the order of the sections on screen.
constexpr RowButtons kRowButtons[] = {
    {"接收挑战", FightMessageLayer::kAcceptTag, "拒绝挑战", FightMessageLayer::kRefuseTag},          // received
    {"再来一场", FightMessageLayer::kResultAgainTag, "读取结果", FightMessageLayer::kReadResultTag}, // result
    {"再来一场", FightMessageLayer::kRefusalAgainTag, "取消", FightMessageLayer::kDropRefusalTag},   // refusal
};

/// The result pictures of a result mail, by `GameResultState`.
const char* resultPicture(int result) {
    switch (result) {
    case msg::WINNER:
        return "Game/sheng.png";
    case msg::LOSER:
        return "Game/fu.png";
    case msg::BISECT:
        return "Game/ping.png";
    default:
        // An unknown result has no picture, and CreateCellView then leaves the mark out.
        return nullptr;
    }
}

/// The first result of a duel mail that belongs to somebody else than the player; null when there is none.
const msg::PKResultInfo* otherPlayersResult(const PKMailData& mail, std::uint32_t ownId) {
    for (const msg::PKResultInfo& result : mail._pkInfo.pk_result()) {
        // With results for 7 and 9 in the mail and 7 the player's own id, the entry of 9 is taken,
        // whichever comes first.
        if (result.enemy_id() != ownId) {
            return &result;
        }
    }
    return nullptr;
}

std::uint32_t ownId() {
    return static_cast<std::uint32_t>(DataManagement::getInstance()->getUserInfo()._OwnInformation._accid);
}

} // namespace

int FightMessageLayer::resultWisdom(const PKMailData& mail, std::uint32_t ownId) {
    const msg::PKResultInfo* result = otherPlayersResult(mail, ownId);
    // A mail without another player's result counts as 0 wisdom.
    return result ? static_cast<int>(duelWisdom(result->result())) : 0;
}

Handle<FightMessageLayer> FightMessageLayer::create() {
    auto layer = std::make_shared<FightMessageLayer>();
    return layer->init() ? layer : nullptr;
}

Handle<Scene> FightMessageLayer::createScene() {
    return Scene::containing(create());
}

bool FightMessageLayer::init() {
    // Topics and row sizes come before initDisplay, because the reload there already builds rows
    // from them.
    _topics = readDuelTopics();
    _selectedRow = -1;
    _expandShift = 0;
    _rowSize = {VisibleRect::rightTop().x, 0.21f * VisibleRect::center().y};
    _expandedRowSize = _rowSize;
    initDisplay();
    return true;
}

void FightMessageLayer::initDisplay() {
    const float top = VisibleRect::top().y;
    if (auto frame = GameCapacity::createBigFrame("对战信息")) {
        addChild(frame, -10);
    }
    addSprite(*this, "Background/most_bg2.png", VisibleRect::center(), {.scale = kBackdropScale, .slot = {.z = -11}});
    addSprite(*this, "PublicUI/heng.png", {VisibleRect::top().x, 0.82f * top}, {.slot = {.z = 4}});
    auto menu = addMenu(*this, {.z = 4});
    addButton(*menu, kBackButton, "", {0.937f * VisibleRect::rightTop().x, 0.9358f * top},
              [](MenuItem&) { routes().openMainMenu(); }, {.slot = {.tag = kBackTag}});

    _tableView = TableView::create(this, {VisibleRect::rightBottom().x, 0.73f * top});
    _tableView->setDirection(ScrollView::Direction::Vertical);
    _tableView->setTableDelegate(this);
    _tableView->setAnchorPoint({0, 0});
    _tableView->setPosition(70, 0.15f * VisibleRect::center().y);
    addChild(_tableView, 2);
    // Created before the first reload, since numberOfCells writes the empty-inbox text into it.
    _emptyLabel = addLabel(*this, "", 45, VisibleRect::center(), {.slot = {.z = 3}}).get();
    _tableView->reloadData();

    if (auto bar = MoneyBar::create()) {
        bar->setPosition(0, 0.86f * top);
        addChild(bar, 1);
    }
}

void FightMessageLayer::onEnter() {
    Layer::onEnter();
    // Kept for whoever posts it: it starts the recorded duel of the open row.
    observe("GotoGameScene", [this](const Value&) { GotoGameScene(); });
}

void FightMessageLayer::onExit() {
    Layer::onExit();
}

// Hands out the store's own map, not a copy, so what takeOut erases is gone from the store itself.
std::map<int, PKMailData>& FightMessageLayer::mailsOf(MailType kind) {
    DataManagement& store = *DataManagement::getInstance();
    switch (kind) {
    case kResult:
        return *store.GetPKResultMailVec();
    case kRefusal:
        return *store.GetPKRefuseMailVec();
    case kReceived:
        break;
    }
    return *store.GetPKMailVec();
}

int FightMessageLayer::numberOfCells(TableView&) {
    // A section without mails takes no rows, not even its title. The results get two extra rows,
    // the title and the read-all button, the others one. With 2 challenges, no refusals and 3
    // results there are 3 + 0 + 5 = 8 rows.
    const auto section = [](std::size_t mails, int extra) { return mails > 0 ? static_cast<int>(mails) + extra : 0; };
    const int rows = section(mailsOf(kReceived).size(), 1) + section(mailsOf(kRefusal).size(), 1) +
                     section(mailsOf(kResult).size(), 2);
    // Asked at every reload: an empty inbox says so rather than look broken.
    if (_emptyLabel) {
        _emptyLabel->setText(rows > 0 ? "" : kEmptyText);
    }
    return rows;
}

// Walks the sections from the top, with first as the row of the current section's title. Given 2
// challenges and 3 results, row 5 lies past the challenges, whose rows end at 2; the results start
// at 3, so it is their mail at position 5 − 3 − 1 = 1, and row 7 is the read-all button. A title
// tag of 0 marks a mail row.
FightMessageLayer::Row FightMessageLayer::rowAt(int index) const {
    struct Section {
        MailType kind;
        int titleTag;
    };
    constexpr Section kSections[] = {
        {kReceived, kReceivedTitleTag}, {kRefusal, kRefusalTitleTag}, {kResult, kResultTitleTag}};
    int first = 0;
    for (const Section& section : kSections) {
        const int mails = static_cast<int>(mailsOf(section.kind).size());
        if (mails == 0) {
            continue;
        }
        if (index == first) {
            return {section.titleTag, section.kind, 0};
        }
        if (index <= first + mails) {
            return {0, section.kind, index - first - 1};
        }
        first += mails + 1;
        if (section.kind == kResult && index == first) {
            return {kReadAllRowTag, kResult, 0};
        }
    }
    // Position −1 tells an index past the last row from the real read-all row, which has position
    // 0.
    return {kReadAllRowTag, kResult, -1};
}

Size FightMessageLayer::cellSize(TableView&, int index) {
    return index == _selectedRow ? _expandedRowSize : _rowSize;
}

Handle<TableViewCell> FightMessageLayer::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    const Row row = rowAt(index);
    switch (row.titleTag) {
    case kReceivedTitleTag:
        CreateTitleCellView(*cell, row.titleTag, "您收到了挑战");
        break;
    case kRefusalTitleTag:
        CreateTitleCellView(*cell, row.titleTag, "他拒绝了挑战");
        break;
    case kResultTitleTag:
        CreateTitleCellView(*cell, row.titleTag, "未读PK结果");
        break;
    case kReadAllRowTag:
        CreateTitleCellView(*cell, row.titleTag, "");
        break;
    default: {
        const auto& mails = mailsOf(row.kind);
        auto mail = mails.begin();
        // A map has no access by position, so the iterator is stepped forward; the position is in
        // range because rowAt counted the same map.
        std::advance(mail, row.position);
        CreateCellView(*cell, index, mail->second, row.kind);
        break;
    }
    }
    return cell;
}

void FightMessageLayer::CreateTitleCellView(TableViewCell& cell, int tag, const std::string& text) {
    const char* picture = tag == kRefusalTitleTag  ? "Game/pk_red.png"
                          : tag == kResultTitleTag ? "Game/pk_green.png"
                                                   : "Game/pk_orange.png";
    auto bar = addSprite(cell, picture, {0, 0.9f * _rowSize.height}, {.anchor = {0, 1}, .slot = {.z = kRowZ}});
    cell.setTag(tag);
    const Size size = bar->contentSize();
    addLabel(*bar, text, 55, {size.width / 2, size.height / 2}, {.face = FontFace::Display, .slot = {.z = kRowZ}});
    if (tag == kReadAllRowTag) {
        // The bar is hidden, not left out, and the button hangs on the cell rather than on the
        // bar, so it stays visible.
        bar->setVisible(false);
        auto menu = addMenu(cell, {.z = kOpenZ});
        addButton(*menu, kActionButton, "全部读取", {0.42f * _rowSize.width, 0.7f * _rowSize.height},
                  [this](MenuItem& item) { ButtonEnd(item); },
                  {.fontSize = 65, .pressedFontSize = 58, .slot = {.tag = kReadAllTag}});
    }
}

void FightMessageLayer::CreateCellView(TableViewCell& cell, int index, const PKMailData& mail, MailType kind) {
    // The height follows the same rule as the table's own, so the frame sits at the top edge of a
    // closed row and an open one alike.
    const float rowHeight = cellSize(*_tableView, index).height;
    auto picture = addSprite(cell, kRowPicture, {0, rowHeight}, {.anchor = {0, 1}, .slot = {.z = kRowZ}});
    const Size size = picture->contentSize();
    if (index == _selectedRow) {
        addRowButtons(cell, kind, size);
    }
    cell.setTag(kMailRowTag);

    // The row shows its own sender; the duel's opponent is taken from the mail the player accepts.
    auto head = addSprite(*picture, kHeadFrame, {0.15f * size.width, 0.6f * size.height},
                          {.scale = 0.7f, .slot = {.z = kOpenZ}});
    const Size frame = head->contentSize();
    const msg::FriendInfo& card = mail._senderInfo;
    // The sender's card may lack a gender; the mail's own field then stands in when the picture is
    // chosen.
    const int gender = static_cast<int>(card.has_gender() ? card.gender() : mail._senderGender);
    addSprite(*head, TongguoFacPicGetString(static_cast<int>(card.icon_id()), gender),
              {frame.width / 2, frame.height / 2}, {.scale = 0.75f, .slot = {.z = kOpenZ}});
    if (kind == kResult) {
        const msg::PKResultInfo* result = otherPlayersResult(mail, ownId());
        if (const char* mark = result ? resultPicture(result->result()) : nullptr) {
            addSprite(*head, mark, {0, 0.95f * frame.height}, {.slot = {.z = kOpenZ}});
        }
    }
    addLabel(*picture, mail._senderName, 30, {0.15f * size.width, 0.2f * size.height},
             {.colour = kMailText, .align = TextAlign::Center, .slot = {.z = kRowZ}});

    // A category missing from the topic file shows the first topic's name and line, as topicOfType
    // falls back to it.
    const DuelTopic topic = topicOfType(_topics, static_cast<int>(mail._pkInfo.type()));
    addLabel(*picture, topic.name, 50, {0.42f * size.width, 0.65f * size.height},
             {.colour = kMailText, .align = TextAlign::Center, .slot = {.z = kRowZ}});
    addLabel(*picture, topic.info, 30, {0.42f * size.width, 0.35f * size.height},
             {.colour = kMailText, .align = TextAlign::Center, .slot = {.z = kRowZ}});

    // Stays 0 when the sender's card has no entry for this duel's category; the first entry that
    // matches counts.
    std::uint32_t wisdom = 0;
    for (const msg::PlayerQuestionInfo& entry : mail._senderInfo.wisdom_info()) {
        if (entry.q_type() == mail._pkInfo.type()) {
            wisdom = entry.q_wisdom();
            break;
        }
    }
    addLabel(*picture, fmt::format("{}", wisdom), 40, {0.8f * size.width, 0.6f * size.height},
             {.anchor = {0, 1}, .fitWidth = kWisdomRoom * size.width, .slot = {.z = kRowZ}});
    addLabel(*picture, "智慧值:", 40, {0.63f * size.width, 0.6f * size.height},
             {.anchor = {0, 1}, .slot = {.z = kRowZ}});
}

void FightMessageLayer::addRowButtons(TableViewCell& cell, MailType kind, Size picture) {
    // Relies on cellTouched having set _expandedRowSize before the reload. With a smaller height
    // the centre would come out lower, and the strip could slip below the row.
    const float y = openRowStripY(_expandedRowSize.height);
    addSprite(cell, kPanelBackground, {0.639f * picture.width, y}, {.slot = {.z = kOpenZ}});
    auto menu = addMenu(cell, {.z = kOpenZ});
    const auto press = [this](MenuItem& item) { ButtonEnd(item); };
    const Size catcher{0.8639f * VisibleRect::right().x, 0.0531f * VisibleRect::top().y};
    // A tap between the buttons lands here and arrives at ButtonEnd under a tag of its own.
    addHotspot(*menu, {{0.5f * picture.width - catcher.width / 2, y - catcher.height / 2}, catcher}, press,
               {.tag = kCatcherTag});
    const RowButtons& buttons = kRowButtons[kind];
    // Both pictures stay the same while pressed; the caption is what moves.
    addButton(*menu, kFirstButton, buttons.first, {0.52f * picture.width, y}, press,
              {.fontSize = 35, .slot = {.tag = buttons.firstTag}});
    addButton(*menu, kSecondButtonPicture, buttons.second, {0.82f * picture.width, y}, press,
              {.fontSize = 35, .slot = {.tag = buttons.secondTag}});
}

void FightMessageLayer::cellTouched(TableView&, TableViewCell& cell) {
    const int index = cell.index();
    const Row row = rowAt(index);
    if (row.titleTag != 0 || row.position < 0) {
        return;
    }
    const float offsetBefore = _lastOffsetY;
    if (index == _selectedRow) {
        _selectedRow = -1;
        // Row number and remembered mail are set and cleared together, so openMail answers for the
        // row seen open.
        _openMail.reset();
    } else {
        _selectedRow = index;
        _expandedRowSize = {kOpenRowWidth, openRowHeight(_rowSize.height)};
        auto mail = mailsOf(row.kind).begin();
        std::advance(mail, row.position);
        _openMail = OpenMail{row.kind, mail->second._mailId};
    }
    _tableView->reloadData();
    const float growth = _expandedRowSize.height - _rowSize.height;
    _tableView->setContentOffset({0, offsetKeepingRowsAbove(_selectedRow >= 0, offsetBefore, growth, _expandShift)});
    // An open row that reaches below the list's window comes up just far enough to show its buttons.
    if (const TableViewCell* open = _selectedRow >= 0 ? _tableView->cellAtIndex(_selectedRow) : nullptr) {
        // Offset plus position is the row's lower edge measured from the window's bottom. At
        // offset −378 and position 350 it is −28, and the offset becomes −350, which puts the edge
        // at 0.
        const float bottom = _tableView->contentOffset().y + open->position().y;
        if (bottom < 0) {
            _tableView->setContentOffset({0, _tableView->contentOffset().y - bottom});
        }
    }
}

void FightMessageLayer::scrollViewDidScroll(ScrollView& view) {
    _lastOffsetY = view.contentOffset().y;
}

// Searched by id at each call, since the mail may have been taken out after its row was opened;
// the result is then empty. What comes back is a copy, which stays valid when takeOut erases the
// original.
std::optional<PKMailData> FightMessageLayer::openMail() const {
    if (!_openMail) {
        return std::nullopt;
    }
    for (const auto& [key, mail] : mailsOf(_openMail->kind)) {
        if (mail._mailId == _openMail->mailId) {
            return mail;
        }
    }
    return std::nullopt;
}

bool FightMessageLayer::takeOut(MailType kind, std::uint64_t mailId) {
    auto& mails = mailsOf(kind);
    for (auto mail = mails.begin(); mail != mails.end(); ++mail) {
        if (mail->second._mailId == mailId) {
            // Erasing invalidates the iterator, so the search has to stop here, and one mail at
            // most is removed. The table is not touched: its rows match the map again after a
            // reload.
            mails.erase(mail);
            return true;
        }
    }
    return false;
}

void FightMessageLayer::reload(bool keepOpen) {
    // The open mail may have moved to another row, or gone, while the maps changed.
    const std::optional<OpenMail> kept = keepOpen ? _openMail : std::nullopt;
    // The old row number is dropped before the search, so a mail that is gone leaves no row open.
    _selectedRow = -1;
    _openMail.reset();
    if (kept) {
        // Say one challenge and two results are listed and the first result is open at row 3. Once
        // the challenge is gone its title goes too, and the same result is found at row 1.
        for (int index = 0; index < numberOfCells(*_tableView); ++index) {
            const Row row = rowAt(index);
            if (row.titleTag != 0 || row.kind != kept->kind) {
                continue;
            }
            auto mail = mailsOf(row.kind).begin();
            std::advance(mail, row.position);
            if (mail->second._mailId == kept->mailId) {
                _selectedRow = index;
                _openMail = kept;
                break;
            }
        }
    }
    // Saved before the reload, which may scroll the list and so change _lastOffsetY.
    const float offset = _lastOffsetY;
    _tableView->reloadData();
    _tableView->setContentOffset({0, offset});
}

} // namespace mirvo
