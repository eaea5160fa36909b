#include "repair/FlippedPuzzle.h"

#include "nonogram/GridLogic.h"

namespace talvek {

namespace {

// Line logic on the puzzle as it stands. The grid answers the clues, so it never contradicts.
GridLogic Settled(const Nonogram& puzzle, const SolveDeadline& deadline) {
  GridLogic logic(puzzle);
  logic.Propagate(deadline);
  return logic;
}

}  // namespace

FlippedPuzzle::FlippedPuzzle(const Solution& grid) : grid_(grid), puzzle_(NonogramOf(grid)) { puzzle_.goal.reset(); }

void FlippedPuzzle::Flip(int index) {
  const int col = index % grid_.cols, row = index / grid_.cols;
  grid_.cells[std::size_t(index)] ^= 1;
  puzzle_.rowClues[std::size_t(row)] = RunsOf(RowOf(grid_, row));
  puzzle_.colClues[std::size_t(col)] = RunsOf(ColumnOf(grid_, col));
}

std::vector<int> FlippedPuzzle::OpenCells(const SolveDeadline& deadline) const {
  const GridLogic logic = Settled(puzzle_, deadline);
  std::vector<int> open;
  open.reserve(std::size_t(logic.Unknowns()));
  for (int index = 0; index < logic.CellCount(); ++index)
    if (logic.At(index) == Cell::Unknown) open.push_back(index);
  return open;
}

int FlippedPuzzle::OpenCount(const SolveDeadline& deadline) const { return Settled(puzzle_, deadline).Unknowns(); }

}  // namespace talvek
