#pragma once

#include <vector>

#include "nonogram/Nonogram.h"
#include "nonogram/SolveDeadline.h"

namespace talvek {

// A grid whose cells are flipped one at a time, with the clues kept in step: only the two lines
// through a flipped cell are counted again.
class FlippedPuzzle {
 public:
  explicit FlippedPuzzle(const Solution& grid);

  const Solution& Grid() const { return grid_; }
  int CellCount() const { return int(grid_.cells.size()); }

  // Flips cell `index` (row by row); flipping it again puts it back.
  void Flip(int index);

  // The cells, row by row, that line logic leaves unknown in the puzzle of the grid: none when
  // line logic alone solves it. Throws SolveStopped when the deadline passes.
  std::vector<int> OpenCells(const SolveDeadline& deadline) const;
  int OpenCount(const SolveDeadline& deadline) const;

 private:
  Solution grid_;
  Nonogram puzzle_;
};

}  // namespace talvek
