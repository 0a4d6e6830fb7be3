#pragma once

// Where the answer scene's board stands: the grid, the cells on it and the panel of candidates. The scene and
// the settlement picture lay their boards out alike.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "game/board/BlockSp.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"

#include <string>
#include <vector>

namespace mirvo {

/// Every grid has 7 × 7 places 128 points apart; a smaller one-answer grid stands centred where it would be.
inline constexpr int kGridSize = 7;
inline constexpr int kCellStep = 128;
inline constexpr int kCellZ = 2;

/// The centre of place 1 of the full grid.
Vec2 gridOrigin();

/// The one-answer grid of an answer `length` characters long: its size, where its place 1 stands, and the place
/// of the answer's first character in the middle row.
struct OneAnswerGrid {
    int columns = 0;
    int rows = 0;
    Vec2 origin;
    int firstPlace = 0;
};
OneAnswerGrid oneAnswerGrid(int length);

/// A cell at the centre of its place, added to `parent` above the board's pictures.
Handle<BlockSp> addCell(Node& parent, const BlockSp::sInitData& data, BlockSp::Kind kind);

/// The cells of a one-answer board on `parent`: one on every place of the grid, then one for each character of
/// the answer, which joins the board's words and its chain of chosen cells for the question.
struct OneAnswerCells {
    CellList background;
    CellList answer;
};
OneAnswerCells addOneAnswerCells(Node& parent, ModeManage& board, int question, int length);

/// The centre of the first candidate of the panel, two rows of eight under the grid.
Vec2 candidateOrigin();

/// The button of candidate `index` on a panel whose first place is at `origin` and whose places are `step`
/// points apart, added to `parent` with its character of `deal` (none beyond the deal's end).
Handle<ChoseWordMenu> addCandidate(Node& parent, int index, int step, Vec2 origin,
                                   const std::vector<std::string>& deal);

} // namespace mirvo
