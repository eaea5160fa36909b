#pragma once

#include <vector>

#include "nonogram/GridLogic.h"

namespace talvek {

// Consecutive blocks of one line whose starts constrain each other, and the cells they may cover:
// blocks firstBlock .. endBlock - 1 of the line's clue over positions firstCell .. endCell - 1.
// The blocks before and after never reach these cells, nor press on these blocks.
struct LineGroup {
  int line;
  int firstBlock, endBlock;
  int firstCell, endCell;
};

// Unknown cells that no line ties to the others: the groups over them decide them, and nothing
// else does, so each region has its answers on its own.
struct Region {
  std::vector<int> cells;  // cell numbers, row by row
  std::vector<LineGroup> groups;
};

// The regions of the grid's unknown cells, smallest first. Reads the grid at its root, at a
// line-logic fixpoint.
std::vector<Region> SplitRegions(const GridLogic& grid);

// The region's rows and its columns must fill the same number of its cells: false when they
// cannot, and the grid has no answer.
bool CountsAgree(const GridLogic& grid, const Region& region);

}  // namespace talvek
