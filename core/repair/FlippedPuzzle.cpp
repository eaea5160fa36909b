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

GridLogic& FlippedPuzzle::Logic() const {
  if (!logic_) logic_ = std::make_unique<GridLogic>(puzzle_, &memo_);
  return *logic_;
}

void FlippedPuzzle::SetKnown(std::span<const std::uint8_t> known) { known_ = Logic().SeedOf(known, grid_); }

void FlippedPuzzle::Flip(int index) {
  const int col = index % grid_.cols, row = index / grid_.cols;
  grid_.cells[std::size_t(index)] ^= 1;
  puzzle_.rowClues[std::size_t(row)] = RunsOf(RowOf(grid_, row));
  puzzle_.colClues[std::size_t(col)] = RunsOf(ColumnOf(grid_, col));
}

// The grid answers the clues, so line logic never contradicts.
std::vector<int> FlippedPuzzle::OpenCells(const SolveDeadline& deadline) const {
  Openness openness{};
  return OpenCells(deadline, openness);
}

std::vector<int> FlippedPuzzle::OpenCells(const SolveDeadline& deadline, Openness& openness) const {
  GridLogic& logic = Logic();
  logic.Restart({}, grid_);
  logic.Propagate(deadline);
  openness = OpennessOf(logic);
  std::vector<int> open;
  open.reserve(std::size_t(logic.Unknowns()));
  for (int index = 0; index < logic.CellCount(); ++index)
    if (logic.At(index) == Cell::Unknown) open.push_back(index);
  return open;
}

int FlippedPuzzle::OpenCount(const SolveDeadline& deadline) const { return Measure(deadline).open; }

FlippedPuzzle::Openness FlippedPuzzle::Measure(const SolveDeadline& deadline) const {
  GridLogic& logic = Logic();
  logic.Restart({}, grid_);
  logic.Propagate(deadline);
  return OpennessOf(logic);
}

FlippedPuzzle::Openness FlippedPuzzle::MeasureFrom(int cell, const SolveDeadline& deadline) const {
  GridLogic& logic = Logic();
  logic.Restart(known_, cell / grid_.cols, cell % grid_.cols);
  logic.Propagate(deadline);
  return OpennessOf(logic);
}

}  // namespace talvek
