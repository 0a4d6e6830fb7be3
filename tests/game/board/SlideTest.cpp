// Selecting an answer of a crossword by sliding a finger over its cells, and the lists the board keeps of them.

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two ids are what ties the cells to their answers: a cell stores them as text, and a slide
// looks for one that two cells have in common.
constexpr int kAcross = 980010001;
constexpr int kDown = 980010002;

/// Two answers that cross: one across places 23 to 25, one down places 17, 24 and 31, sharing place 24.
class Sliding : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        startLevel({{kAcross, "横", "司马光", ""}, {kDown, "竖", "斑马群", ""}});
        for (const int place : {23, 25}) {
            cells[place] = addCell(place, std::to_string(kAcross));
        }
        for (const int place : {17, 31}) {
            cells[place] = addCell(place, std::to_string(kDown));
        }
        // The crossing cell carries both ids, joined by a comma, so it can pair with a neighbour
        // from either answer. Places 23 and 25 hold the across id alone, 17 and 31 the down id
        // alone.
        cells[24] = addCell(24, std::to_string(kAcross) + "," + std::to_string(kDown));
    }

    /// A finger down and moved over the places, a frame at each, as the answer scene passes the moves on.
    void slide(const std::vector<int>& places) {
        // The flag goes up before the first position, since a position set while no finger is down
        // adds no cell to the path. Each place then gets a frame of its own, in which the board
        // can pick up the cell there. The list must not be empty, because its last place is read
        // again below.
        board().SetIsSliding(true);
        for (const int place : places) {
            board().SetSlidePosition(placeCentre(place));
            run(1.0 / 60);
        }
        // The final position is repeated without a frame in between, so the lift itself gives the
        // board no further update.
        board().SetSlidePosition(placeCentre(places.back()));
        board().SetIsSliding(false);
    }

    // Keeps the board's own order, so the expectations on it check the sequence of the chain as
    // well as its members.
    std::vector<int> chainPlaces() {
        std::vector<int> places;
        for (const auto& cell : board().GetChosenBlockVec()) {
            places.push_back(cell->GetInitData().MarkNum);
        }
        return places;
    }

    // Walks a map keyed by place, so the result comes out in ascending places whatever order the
    // cells were lit in.
    std::vector<int> highlighted() {
        std::vector<int> places;
        for (const auto& [place, cell] : cells) {
            if (cell->HasChoseEffect()) {
                places.push_back(place);
            }
        }
        return places;
    }

    std::map<int, Handle<BlockSp>> cells;
};

TEST_F(Sliding, OntoTheCrossingSelectsTheAnswerSlidFromAndOffItTheOtherOne) {
    // Places 23 and 24 share the across id alone, so that answer is chosen and its chain also
    // takes in place 25, which the finger never reached.
    slide({23, 24});
    EXPECT_THAT(chainPlaces(), ElementsAre(23, 24, 25));
    EXPECT_EQ(board().GetAnswerId(), kAcross);
    EXPECT_THAT(posted, ElementsAre(kNotificationShowTimu));
    EXPECT_THAT(highlighted(), ElementsAre(23, 24, 25));

    posted.clear();
    // Starting on the crossing, the pair 24 and 31 has only the down id in common. The cleared
    // list above makes the single notification expected here belong to this slide.
    slide({24, 31});
    EXPECT_THAT(chainPlaces(), ElementsAre(17, 24, 31));
    EXPECT_EQ(board().GetAnswerId(), kDown);
    EXPECT_THAT(posted, ElementsAre(kNotificationShowTimu));
    EXPECT_THAT(highlighted(), ElementsAre(17, 24, 31)) << "the highlight moved with the selection";
}

TEST_F(Sliding, CellsOfTwoAnswersSelectNothingAndWaitForTheNextSlide) {
    // Place 23 has the across id and 17 the down id. With nothing in common the pair chooses no
    // answer, and both cells stay in the path.
    slide({23, 17});
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_THAT(board().GetChosenBlockVec(), IsEmpty());
    ASSERT_EQ(board().GetBlockVec().size(), 2u) << "the path outlives the touch";

    // The next slide's first cell pairs with the last of the one before.
    slide({31});
    EXPECT_THAT(chainPlaces(), ElementsAre(17, 24, 31));
    // A pair that does select empties the path, unlike the failed pair above.
    EXPECT_THAT(board().GetBlockVec(), IsEmpty());
}

TEST_F(Sliding, AnAnswerAlreadySolvedIsSelectedAgainWithEveryCell) {
    for (const int place : {17, 24, 31}) {
        cells[place]->SetIsRight(true);
    }
    slide({17, 24});
    EXPECT_THAT(chainPlaces(), ElementsAre(17, 24, 31));
    // Place 24 is already solved when it is paired with 25. It must still count for the across
    // answer, or the chain would come out with a gap between 23 and 25.
    slide({25, 24});
    EXPECT_THAT(chainPlaces(), ElementsAre(23, 24, 25)) << "the solved crossing cell belongs to both";
}

TEST_F(Sliding, ACellCountsFromItsPlaceOutToHalfItsPicture) {
    const Vec2 centre = placeCentre(23);
    struct Case {
        Vec2 offset;
        bool joins;
    };
    // The reach is measured on each axis by itself and includes its edge: an offset of 55, 55
    // joins although it lies about 78 from the centre, while 55.5 on one axis alone does not.
    for (const Case& c : {Case{{-55, -55}, true}, Case{{55, 55}, true}, Case{{0, 55}, true}, Case{{55.5f, 0}, false},
                          Case{{0, -56}, false}}) {
        // Empties the path so that the size below counts this case's cell alone. The cells on the
        // scene can still join afterwards, although this call also empties the board's list of
        // them.
        board().PvpModeEnd();
        board().SetIsSliding(true);
        board().SetSlidePosition(centre + c.offset);
        run(1.0 / 60);
        EXPECT_EQ(board().GetBlockVec().size(), c.joins ? 1u : 0u) << c.offset.x << ", " << c.offset.y;
        board().SetIsSliding(false);
    }

    board().PvpModeEnd();
    // This is the cell's very centre, which would join at once if the sliding flag were up.
    board().SetSlidePosition(centre);
    run(0.2);
    EXPECT_THAT(board().GetBlockVec(), IsEmpty()) << "no finger is down";

    auto background = BlockSp::createPoint(BlockSp::sInitData{}, BlockSp::kBackgroundCell, 1.0f);
    scene->addChild(background);
    board().SetIsSliding(true);
    board().SetSlidePosition({0, 0});
    run(0.2);
    EXPECT_THAT(board().GetBlockVec(), IsEmpty()) << "a background cell never joins";
}

TEST_F(Sliding, ListsKeepOneCellAPlaceAndTheChainInPlaceOrder) {
    // Places go in as 25, 23, 24 and 25 again. The chain sorts them and drops the repeat, so the
    // order of insertion does not matter to its readers.
    board().pushBackChosenBlock(cells[25]);
    board().pushBackChosenBlock(cells[23]);
    board().pushBackChosenBlock(cells[24]);
    board().pushBackChosenBlock(cells[25]);
    EXPECT_THAT(chainPlaces(), ElementsAre(23, 24, 25));

    board().SetBlockVec(cells[23]);
    board().SetBlockVec(cells[23]);
    EXPECT_EQ(board().GetBlockVec().size(), 1u);

    auto stray = BlockSp::createPoint(BlockSp::sInitData{0, 0, 0, 48, placeCentre(48), "1"}, BlockSp::kAnswerCell, 1);
    // No cell of the list stands at place 48, so this call has to change nothing. The next one
    // matches place 23 and marks that cell solved instead of erasing it, hence one solved cell
    // among five.
    board().RemoveBlockFromAllVec(*stray);
    board().RemoveBlockFromAllVec(*cells[23]);
    int solved = 0;
    for (const auto& cell : board().GetAllBlockVec()) {
        solved += cell->GetIsRight() ? 1 : 0;
    }
    EXPECT_EQ(solved, 1) << "only the cell at that place, which stays in the list";
    EXPECT_EQ(board().GetAllBlockVec().size(), 5u);

    board().addAnswer("司");
    board().addAnswer("马");
    EXPECT_EQ(board().GetAnswer(), "司马");
}

TEST_F(Sliding, TheBoardIsEmptiedBetweenQuestionsExceptTheSelection) {
    slide({23, 24});
    board().SetChosedVec(cells[23]);
    board().SetIsSliding(true);
    // The selection, a cell kept for taking back and a raised sliding flag are all set up first,
    // so each expectation below sees something that was really cleared. The answer id alone
    // outlasts the call.
    board().PvpModeEnd();
    EXPECT_THAT(board().GetAllBlockVec(), IsEmpty());
    EXPECT_THAT(board().GetChosenBlockVec(), IsEmpty());
    EXPECT_THAT(board().GetChosedVec(), IsEmpty()) << "no cell of the grid that goes is kept for taking back";
    EXPECT_FALSE(board().GetIsSliding());
    EXPECT_EQ(board().GetAnswerId(), kAcross);
}

TEST_F(Sliding, ACellOfThreeAnswersNeverSelects) {
    board().PvpModeEnd();
    addCell(40, "1,2,3");
    addCell(41, "1,2,3");
    // The two cells have all three ids in common, so a missing match cannot be what stops the
    // selection; it is the number of ids on a cell.
    slide({40, 41});
    EXPECT_THAT(posted, IsEmpty());
}

} // namespace
} // namespace mirvo::test
