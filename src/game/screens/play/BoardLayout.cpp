/*
 * Works out where the cells of a one-answer question and the candidate buttons stand, and creates
 * them there. The grid's shape follows from the answer's length alone, and addOneAnswerCells uses
 * that one grid for the background and the answer, so the two line up. Places are numbered from 1,
 * while the candidates' index starts at 0.
 */
#include "game/screens/play/BoardLayout.h"

#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/kit/VisibleRect.h"

#include <algorithm>

namespace mirvo {
namespace {

/// Answers this long and shorter stand one place in from the left edge of their row.
constexpr int kLongestIndentedAnswer = 5;
/// Grids of answers up to this long are smaller than the full one, and moved in by half a step a missing place.
constexpr int kLongestSmallGrid = 4;
constexpr float kHalfStep = kCellStep / 2.0f;

} // namespace

Vec2 gridOrigin() {
    return {0.28f * VisibleRect::center().x, 0.847f * VisibleRect::top().y};
}

OneAnswerGrid oneAnswerGrid(int length) {
    OneAnswerGrid grid;
    grid.columns = std::min(length + 2, kGridSize);
    // An odd number of rows guarantees a middle one for the answer: six columns get five rows.
    grid.rows = grid.columns % 2 == 1 ? grid.columns : grid.columns - 1;
    grid.origin = gridOrigin();
    if (length >= 1 && length <= kLongestSmallGrid) {
        // Half a step right for each missing column and half a step down for each missing row keep
        // a small grid centred where the full one would be; two missing columns shift it by one
        // whole step.
        grid.origin = grid.origin + Vec2{static_cast<float>(kGridSize - grid.columns) * kHalfStep,
                                         -static_cast<float>(kGridSize - grid.rows) * kHalfStep};
    }
    // The integer division counts the full rows above the middle one. A length of 3 on a five by
    // five grid gives 2 * 5 + 2 = 12, so the answer fills places 12 to 14 of the row 11 to 15.
    grid.firstPlace = (grid.rows / 2) * grid.columns + (length <= kLongestIndentedAnswer ? 2 : 1);
    return grid;
}

Handle<BlockSp> addCell(Node& parent, const BlockSp::sInitData& data, BlockSp::Kind kind) {
    auto cell = BlockSp::createPoint(data, kind, 1.0f);
    cell->setPosition(data.Pos);
    parent.addChild(cell, kCellZ);
    return cell;
}

OneAnswerCells addOneAnswerCells(Node& parent, ModeManage& board, int question, int length) {
    const OneAnswerGrid grid = oneAnswerGrid(length);
    OneAnswerCells cells;
    for (int place = 1; place <= grid.columns * grid.rows; ++place) {
        BlockSp::sInitData data;
        data.Pos = PlaceToPoint(place, kCellStep, grid.columns, grid.rows, grid.origin);
        cells.background.push_back(addCell(parent, data, BlockSp::kBackgroundCell));
    }
    for (int j = 0; j < length; ++j) {
        BlockSp::sInitData data;
        data.TopicID = question;
        data.MarkNum = grid.firstPlace + j;
        data.Pos = PlaceToPoint(data.MarkNum, kCellStep, grid.columns, grid.rows, grid.origin);
        data.AnswerType = std::to_string(question);
        auto cell = addCell(parent, data, BlockSp::kAnswerCell);
        // The board is told once per answer cell, not once per question, so an answer of three
        // registers the same question three times.
        board.PushWord(question);
        board.pushBackChosenBlock(cell);
        board.SetAnswerId(question);
        // The move comes last because it empties the handle that the board was given above.
        cells.answer.push_back(std::move(cell));
    }
    return cells;
}

Vec2 candidateOrigin() {
    return {0.22f * VisibleRect::center().x + 15, 0.79f * VisibleRect::center().x};
}

Handle<ChoseWordMenu> addCandidate(Node& parent, int index, int step, Vec2 origin,
                                   const std::vector<std::string>& deal) {
    ChoseWordMenu::sInitData data;
    data.Scale = 1;
    data.Step = step;
    data.Index = index;
    data.Pos = PlaceToPoint(index + 1, step, kPanelColumns, kPanelRows, origin);
    auto button = ChoseWordMenu::createPoint(data);
    button->setPosition(data.Pos);
    parent.addChild(button);
    const auto at = static_cast<std::size_t>(index);
    // A deal with fewer words than there are buttons leaves the remaining buttons with an empty
    // word.
    button->SetWord(at < deal.size() ? deal[at] : std::string());
    return button;
}

} // namespace mirvo
