#pragma once

#include <algorithm>
#include <cstdint>

namespace talvek {

// Calls visit(col, row) for every cell of a cols x rows grid, in square tiles, so that a
// copy between the column-major PuzzleGrid and a row-major form stays in cache both ways.
template <class Visit>
void ForEachCellInTiles(std::int32_t cols, std::int32_t rows, Visit visit) {
  constexpr std::int32_t kTile = 64;
  for (std::int32_t col0 = 0; col0 < cols; col0 += kTile)
    for (std::int32_t row0 = 0; row0 < rows; row0 += kTile)
      for (std::int32_t col = col0; col < std::min(col0 + kTile, cols); ++col)
        for (std::int32_t row = row0; row < std::min(row0 + kTile, rows); ++row) visit(col, row);
}

}  // namespace talvek
