#pragma once

#include <cstdint>

namespace talvek {

inline constexpr int MaxGridSide = 1001;

struct TPuzzleGrid {
  std::int32_t Cols = 0;
  std::int32_t Rows = 0;
  // Cells[col][row]: 1 filled, 0 empty.
  std::int32_t Cells[MaxGridSide][MaxGridSide] = {};
};

// The one puzzle the program holds. ConvertPicture writes a fresh one; the maker's edits in the
// window and talvek-convert --fix change its cells.
extern TPuzzleGrid& PuzzleGrid;

}  // namespace talvek
