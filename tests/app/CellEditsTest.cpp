// The maker's edits: which are unsaved after saves, undo and redo, and which cells the maker set by
// hand; the areas the repair leaves alone.

#include <gtest/gtest.h>

#include "app/CellEdits.h"
#include "app/KeepAreas.h"
#include "puzzle/GridPuzzle.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

class CellEditsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGridCells(PuzzleGrid, test::SolutionOfRows({"...", "..."})); }
  // One edit of its own, by hand or not.
  void Edit(std::vector<CellPosition> cells, bool byHand = true) {
    edits.Begin(byHand);
    for (const CellPosition& cell : cells) edits.Set(cell, PuzzleGrid.Cells[cell.col][cell.row] == 0);
  }
  TCellEdits edits;
};

TEST_F(CellEditsTest, UnsavedFollowsTheGridThroughUndoAndRedo) {
  EXPECT_FALSE(edits.Unsaved());
  Edit({{0, 0}});
  EXPECT_TRUE(edits.Unsaved());
  edits.Undo();
  EXPECT_FALSE(edits.Unsaved()) << "back to the grid as loaded";
  edits.Redo();
  edits.MarkSaved(edits.Version());
  EXPECT_FALSE(edits.Unsaved());
  Edit({{1, 0}});
  EXPECT_TRUE(edits.Unsaved());
  edits.Undo();
  EXPECT_FALSE(edits.Unsaved()) << "the grid saved";
  edits.Undo();
  EXPECT_TRUE(edits.Unsaved()) << "before the grid saved";
  edits.Redo();
  // Another edit where the undone one was: a grid never saved, though as many edits deep.
  Edit({{2, 1}});
  edits.Undo();
  Edit({{1, 1}});
  EXPECT_TRUE(edits.Unsaved());
  // A click that changes nothing is no edit.
  const int version = edits.Version();
  edits.Begin();
  edits.Set({1, 1}, PuzzleGrid.Cells[1][1] != 0);
  EXPECT_EQ(edits.Version(), version);
  edits.Clear();
  EXPECT_FALSE(edits.Unsaved()) << "a fresh puzzle";
}

TEST_F(CellEditsTest, HandSetCellsAreTheManualEditsInForce) {
  Edit({{0, 0}, {1, 0}});
  Edit({{2, 1}}, false);  // a repair's
  Edit({{1, 0}, {0, 1}});
  Edit({{2, 0}});
  edits.Undo();
  EXPECT_EQ(edits.HandSetCells(), (std::vector<CellPosition>{{0, 0}, {1, 0}, {0, 1}}));
}

// The areas a Shift+drag marks, a Shift+click on one clearing it, and the maker's cells: the mask the repair gets.
TEST(KeepAreasTest, MaskHoldsTheAreasWithinTheGridAndTheHandSetCells) {
  TKeepAreas areas;
  areas.Add(QRect(2, 0, 5, 2));  // runs off the grid's right edge
  areas.Click({0, 2});           // a cell of its own
  areas.Click({1, 1});
  areas.Click({1, 1});                                                          // and cleared again
  EXPECT_EQ(areas.Mask(4, 3, {{0, 1}}), (std::vector<std::uint8_t>{0, 0, 1, 1,  //
                                                                   1, 0, 1, 1,  //
                                                                   1, 0, 0, 0}));
  areas.Click({3, 1});
  EXPECT_EQ(areas.Areas(), (std::vector<QRect>{QRect(0, 2, 1, 1)}));
}

}  // namespace
}  // namespace talvek
