#include "puzzle/GridPuzzle.h"

#include "puzzle/PuzzleTitle.h"

namespace talvek {

Solution SolutionOf(const TPuzzleGrid& grid) {
  Solution cells(grid.Cols, grid.Rows);
  for (int col = 0; col < grid.Cols; ++col)
    for (int row = 0; row < grid.Rows; ++row) cells.At(col, row) = grid.Cells[col][row] == 1 ? 1 : 0;
  return cells;
}

Nonogram PuzzleOfPicture(const TPuzzleGrid& grid, const std::filesystem::path& picture) {
  return NonogramOf(SolutionOf(grid), TitleOfFile(picture));
}

}  // namespace talvek
