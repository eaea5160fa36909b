#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "nonogram/GridLogic.h"
#include "nonogram/LineMemo.h"
#include "nonogram/Nonogram.h"
#include "nonogram/SolveDeadline.h"

namespace talvek {

// A grid whose cells are flipped one at a time, with the clues kept in step: only the two lines
// through a flipped cell are counted again.
class FlippedPuzzle {
 public:
  explicit FlippedPuzzle(const Solution& grid);
  // A copy starts its own line logic: the logic points into the clues it solves.
  FlippedPuzzle(const FlippedPuzzle& other);
  FlippedPuzzle& operator=(const FlippedPuzzle&) = delete;

  const Solution& Grid() const { return grid_; }
  int CellCount() const { return int(grid_.cells.size()); }

  // Flips cell `index` (row by row); flipping it again puts it back.
  void Flip(int index);

  // The cells, row by row, that line logic leaves unknown in the puzzle of the grid: none when
  // line logic alone solves it. Throws SolveStopped when the deadline passes.
  std::vector<int> OpenCells(const SolveDeadline& deadline) const;
  int OpenCount(const SolveDeadline& deadline) const;

  // How far line logic is from solving the puzzle: the open cells, and, finer, how far the blocks
  // of all lines may still move (a flip that settles no cell yet may pin blocks down). Both 0 when
  // line logic solves it.
  struct Openness {
    int open;
    int room;
  };
  Openness Measure(const SolveDeadline& deadline) const;
  // Both at once: the open cells, and how open they leave the puzzle in `openness`.
  std::vector<int> OpenCells(const SolveDeadline& deadline, Openness& openness) const;
  // The cells line logic starts from in MeasureFrom: those of the grid as it stands marked in
  // `known` (row by row, 1 for known).
  void SetKnown(std::span<const std::uint8_t> known);
  // The same as Measure, line logic starting from the known cells but those of the two lines
  // through `cell`, with `cell` flipped since SetKnown and nothing else: no more than Measure's
  // when the grid answers those cells, for line logic only ever adds to what it starts from.
  Openness MeasureFrom(int cell, const SolveDeadline& deadline) const;

 private:
  Solution grid_;
  Nonogram puzzle_;
  GridLogic& Logic() const;

  // Line solves of earlier trials: a flip changes two clues, so most lines are solved over the
  // same cells again.
  mutable LineMemo memo_;
  // Kept between trials for its memory; made on the first.
  mutable std::unique_ptr<GridLogic> logic_;
  GridLogic::Seed known_;
};

}  // namespace talvek
