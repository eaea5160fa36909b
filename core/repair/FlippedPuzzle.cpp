#include "repair/FlippedPuzzle.h"

#include "nonogram/GridLogic.h"

namespace talvek {

namespace {

// Some dozens of solves per line: a trial solves each line a few times.
constexpr int kMemoSlotsPerLine = 64;
FlippedPuzzle::Openness OpennessOf(const GridLogic& logic) {
  int room = 0;
  for (int line = 0; line < logic.LineCount(); ++line)
    for (const BlockRange& range : logic.RangesOf(line)) room += range.lastStart - range.firstStart;
  return {logic.Unknowns(), room};
}

}  // namespace

FlippedPuzzle::FlippedPuzzle(const Solution& grid)
    : grid_(grid),
      puzzle_(NonogramOf(grid)),
      memo_(std::size_t(kMemoSlotsPerLine) * std::size_t(grid.cols + grid.rows)) {
  puzzle_.goal.reset();
}

FlippedPuzzle::FlippedPuzzle(const FlippedPuzzle& other)
    : grid_(other.grid_), puzzle_(other.puzzle_), memo_(other.memo_) {}

// The grid answers the clues, so line logic never contradicts.
const GridLogic& FlippedPuzzle::Settle(std::span<const std::uint8_t> known, int cell,
                                       const SolveDeadline& deadline) const {
  if (!logic_) logic_ = std::make_unique<GridLogic>(puzzle_, &memo_);
  logic_->Restart(known, grid_, cell < 0 ? -1 : cell / grid_.cols, cell < 0 ? -1 : cell % grid_.cols);
  logic_->Propagate(deadline);
  return *logic_;
}

void FlippedPuzzle::Flip(int index) {
  const int col = index % grid_.cols, row = index / grid_.cols;
  grid_.cells[std::size_t(index)] ^= 1;
  puzzle_.rowClues[std::size_t(row)] = RunsOf(RowOf(grid_, row));
  puzzle_.colClues[std::size_t(col)] = RunsOf(ColumnOf(grid_, col));
}

std::vector<int> FlippedPuzzle::OpenCells(const SolveDeadline& deadline) const {
  const GridLogic& logic = Settle({}, -1, deadline);
  std::vector<int> open;
  open.reserve(std::size_t(logic.Unknowns()));
  for (int index = 0; index < logic.CellCount(); ++index)
    if (logic.At(index) == Cell::Unknown) open.push_back(index);
  return open;
}

FlippedPuzzle::Openness FlippedPuzzle::Measure(const SolveDeadline& deadline) const {
  return OpennessOf(Settle({}, -1, deadline));
}

FlippedPuzzle::Openness FlippedPuzzle::MeasureFrom(std::span<const std::uint8_t> known, int cell,
                                                   const SolveDeadline& deadline) const {
  return OpennessOf(Settle(known, cell, deadline));
}

int FlippedPuzzle::OpenCount(const SolveDeadline& deadline) const { return Settle({}, -1, deadline).Unknowns(); }

}  // namespace talvek
