#include "repair/FlippedPuzzle.h"

#include "nonogram/GridLogic.h"

namespace talvek {

namespace {

// Some dozens of solves per line: a trial solves each line a few times.
constexpr int kMemoSlotsPerLine = 64;

// Line logic on the puzzle as it stands. The grid answers the clues, so it never contradicts.
GridLogic Settled(const Nonogram& puzzle, LineMemo& memo, const SolveDeadline& deadline) {
  GridLogic logic(puzzle, &memo);
  logic.Propagate(deadline);
  return logic;
}

}  // namespace

FlippedPuzzle::FlippedPuzzle(const Solution& grid)
    : grid_(grid),
      puzzle_(NonogramOf(grid)),
      memo_(std::size_t(kMemoSlotsPerLine) * std::size_t(grid.cols + grid.rows)) {
  puzzle_.goal.reset();
}

void FlippedPuzzle::Flip(int index) {
  const int col = index % grid_.cols, row = index / grid_.cols;
  grid_.cells[std::size_t(index)] ^= 1;
  puzzle_.rowClues[std::size_t(row)] = RunsOf(RowOf(grid_, row));
  puzzle_.colClues[std::size_t(col)] = RunsOf(ColumnOf(grid_, col));
}

std::vector<int> FlippedPuzzle::OpenCells(const SolveDeadline& deadline) const {
  const GridLogic logic = Settled(puzzle_, memo_, deadline);
  std::vector<int> open;
  open.reserve(std::size_t(logic.Unknowns()));
  for (int index = 0; index < logic.CellCount(); ++index)
    if (logic.At(index) == Cell::Unknown) open.push_back(index);
  return open;
}

int FlippedPuzzle::OpenCountFrom(const std::vector<std::uint8_t>& known, int cell,
                                 const SolveDeadline& deadline) const {
  GridLogic logic(puzzle_, &memo_);
  const int cols = grid_.cols, col = cell % cols, row = cell / cols;
  for (int y = 0; y < grid_.rows; ++y) {
    if (y == row) continue;
    for (int index = y * cols, end = index + cols; index < end; ++index)
      if (known[std::size_t(index)] && index != y * cols + col)
        logic.Set(index, grid_.cells[std::size_t(index)] ? Cell::Filled : Cell::Empty);
  }
  logic.Propagate(deadline);
  return logic.Unknowns();
}

int FlippedPuzzle::OpenCount(const SolveDeadline& deadline) const {
  return Settled(puzzle_, memo_, deadline).Unknowns();
}

}  // namespace talvek
