#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/FillShare.h"

namespace talvek {

// The pure-white pixels of each cell's block as a conversion counted them: how firmly the
// picture decides each cell.
struct CellWhites {
  int k = 0;  // the coefficient: each block holds k x k pixels
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  std::vector<std::uint16_t> counts;  // row by row; 200 x 200 pixels fit in 16 bits
  FillShare fill;                     // the share the cells were decided by

  std::uint16_t At(std::int32_t col, std::int32_t row) const {
    return counts[std::size_t(row) * std::size_t(cols) + std::size_t(col)];
  }
};

// What flipping a cell costs when its block of k x k pixels holds `whitePixels` white ones: how
// far the block's dark share is from the share `fill` that decides it, as a part of the way to
// all white or all black on that side: 0 for a block the picture barely decides, 1 for an
// all-white or all-black one. At half, the distance of the white share from one half.
float FlipCost(std::uint32_t whitePixels, int k, FillShare fill = {});

// Each cell's flip cost by the share its cells were decided by, row by row.
std::vector<float> FlipCosts(const CellWhites& whites);

}  // namespace talvek
