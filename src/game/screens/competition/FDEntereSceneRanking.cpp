// The waiting room's top strip and its lower half: the ranking of the last session, read from the rank list in
// the data store whenever a row is built. The list may be replaced while the room is open, by a reply to a rank
// request of any type, so a row checks that the list still reaches it.

#include "engine/DigitLabel.h"
#include "engine/Menu.h"
#include "game/kit/Builders.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/competition/FDEntereScene.h"
#include "game/screens/popups/GameCapacity.h"

#include <algorithm>
#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kTopStrip[] = "MainMenuScene/MainMenuScenediban.png";
constexpr char kHeader[] = "RankingList/labelbg.png";
constexpr char kQuestionMark[] = "RankingList/wenhao.png";
constexpr char kRowFrame[] = "RankingList/kuang_xiao.png";
constexpr char kRankDigits[] = "Numbers/rank_shuzi.png";
constexpr int kDigitWidth = 72;
constexpr int kDigitHeight = 99;
/// Ranks of three digits are drawn smaller, so that they fit the row's first column.
constexpr int kLargestFullSizeRank = 99;
constexpr float kSmallDigits = 0.8f;
constexpr int kMedals = 3;
constexpr int kRulesZ = 10;
constexpr int kRowZ = 3;
constexpr int kPortraitZ = 4;
constexpr int kFilledRowTag = 1;
constexpr float kPortraitScale = 0.9f;

// Hands out a reference into the store and no copy, so each call sees the list as it stands then.
const RankingList& ranking() {
    return DataManagement::getInstance()->_userData._RankingList;
}

/// The rows that every vector of the list reaches.
std::size_t rowsInList() {
    // With ten ranks but only eight times this gives 8, and rows 8 and 9 stay blank instead of
    // reading past the end of a vector.
    const RankingList& rows = ranking();
    return std::min(
        {rows.v_rank.size(), rows.v_iconId.size(), rows.v_gender.size(), rows.v_nickname.size(), rows.v_time.size()});
}

} // namespace

void FDEntereScene::AddTouxiangKuang() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    addSprite(*this, kTopStrip, {centre.x, 0.95f * top}, {.slot = {.z = -1}});
    auto header = addSprite(*this, kHeader, {centre.x, 0.37f * top}, {.slot = {.z = -10}});
    const Size size = header->contentSize();
    mirvo::addLabel(*header, "排行榜", 50, {size.width / 2, size.height / 2}, kTitleStyle);
    AddWenhaoTip(*header);
}

// The kind is read when the mark is tapped, not when it is built. The rules are added to the room
// and not to the header, which lies at z -10, beneath the table at z 2; at z 10 they cover both.
// If no frame comes back, nothing opens.
void FDEntereScene::AddWenhaoTip(Node& header) {
    const Size size = header.contentSize();
    auto menu = addMenu(header, {.z = 4});
    addButton(*menu, kQuestionMark, "", {0.9f * size.width, size.height / 2},
              [this](MenuItem&) {
                  const Vec2 corner = VisibleRect::rightTop();
                  if (auto rules = GameCapacity::createFDKuang(DataManagement::getInstance()->GetFDMode(),
                                                               {0.9f * corner.x, 0.6f * VisibleRect::center().y})) {
                      addChild(rules, kRulesZ);
                  }
              },
              {.slot = {.tag = kButtonTag}});
}

void FDEntereScene::initDisplay() {
    // The room is both the table's data source and its delegate, so the table calls back into the
    // methods below for the number, size and content of its rows.
    m_rankTable = TableView::create(this, {VisibleRect::rightBottom().x, 0.63f * VisibleRect::center().y});
    m_rankTable->setDirection(ScrollView::Direction::Vertical);
    m_rankTable->setTableDelegate(this);
    m_rankTable->reloadData();
    m_rankTable->setAnchorPoint({0, 0});
    m_rankTable->setPosition(0, 20);
    addChild(m_rankTable, 2);
}

int FDEntereScene::numberOfCells(TableView&) {
    // Counts the ranks alone, which may be more than rowsInList allows; CreateCellView leaves the
    // surplus rows empty.
    return static_cast<int>(ranking().v_rank.size());
}

Size FDEntereScene::cellSize(TableView&, int) {
    return m_cellSize;
}

Handle<TableViewCell> FDEntereScene::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    cell->stopAllActions();
    CreateCellView(*cell, index);
    // Returned even when CreateCellView added nothing, so the table still gets a cell for a row
    // that the list no longer reaches.
    return cell;
}

std::string FDEntereScene::answerTimeText(int milliseconds) {
    // Dividing by 1000.0 keeps the fraction: 7500 gives 7.50, where a whole-number division would
    // give 7.00.
    return fmt::format("{:.2f}", milliseconds / 1000.0);
}

void FDEntereScene::CreateCellView(TableViewCell& cell, int index) {
    // Has to stand before the vectors are read, since indexing them checks nothing itself.
    if (index < 0 || static_cast<std::size_t>(index) >= rowsInList()) {
        return;
    }
    const auto row = static_cast<std::size_t>(index);
    const RankingList& rows = ranking();
    // Everything else in the row is a child of this frame, which is why most places below are
    // shares of its size.
    auto frame = addSprite(cell, kRowFrame, {VisibleRect::center().x, m_cellSize.height / 2}, {.slot = {.z = kRowZ}});
    // Marks a row that has content; an empty one returned above and never gets this tag here.
    cell.setTag(kFilledRowTag);
    const Size size = frame->contentSize();
    const float middle = size.height / 2;

    // A gender of 0 stays 0 and every other value becomes 1, so the portrait is asked for with one
    // of two values.
    auto head = HeadPortraits::crateHead(rows.v_iconId[row], rows.v_gender[row] == 0 ? 0 : 1);
    head->setScale(kPortraitScale);
    head->setPosition(0.45f * VisibleRect::top().x, middle);
    frame->addChild(head, kPortraitZ);

    const std::int64_t rank = rows.v_rank[row];
    const Vec2 rankAt{0.1f * size.width, middle};
    // Rank 2 takes the picture RankingList/002.png. The two fixed zeros suit ranks of one digit,
    // so a larger kMedals must stay below 10. Ranks outside the range, 0 among them, are written
    // in digits.
    if (rank >= 1 && rank <= kMedals) {
        addSprite(*frame, fmt::format("RankingList/00{}.png", rank), rankAt);
    } else {
        auto digits = DigitLabel::create(std::to_string(rank), kRankDigits, kDigitWidth, kDigitHeight, '0');
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(rankAt);
        // Rank 99 keeps its full size and rank 100 is drawn at 0.8.
        if (rank > kLargestFullSizeRank) {
            digits->setScale(kSmallDigits);
        }
        frame->addChild(digits);
    }
    mirvo::addLabel(*frame, rows.v_nickname[row], 50, {0.48f * size.width, middle});
    // The class's own addLabel joins the three texts, so 12340 ends in 12.34秒. Its box is 100 high
    // with the text at the top, so the label is lowered by 18 to bring the line nearer to the
    // row's middle.
    addLabel(*frame, "答题用时：", answerTimeText(rows.v_time[row]), "秒", {0.65f * size.width, middle - 18}, 35,
             kWhite);
}

} // namespace mirvo
