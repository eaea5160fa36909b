#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// The rectangles of cells the maker marked for the repair to leave alone (Shift+drag), in cells.
class TKeepAreas {
 public:
  void Clear() { areas_.clear(); }
  void Add(QRect cells) { areas_.push_back(cells); }
  // A Shift+click: clears the areas over the cell, or keeps the cell alone when none is.
  void Click(CellPosition cell);
  const std::vector<QRect>& Areas() const { return areas_; }

  // Row by row for a grid of `cols` x `rows`, 1 for each cell the repair must not flip: those in
  // the areas and the `handSet` ones.
  std::vector<std::uint8_t> Mask(int cols, int rows, const std::vector<CellPosition>& handSet) const;

 private:
  std::vector<QRect> areas_;
};

}  // namespace talvek
