#include "puzzle/GridPuzzle.h"

#include <algorithm>

#include "puzzle/PuzzleTitle.h"

namespace talvek {

Solution SolutionOf(const TPuzzleGrid& grid) {
  Solution cells(grid.Cols, grid.Rows);
  for (int col = 0; col < grid.Cols; ++col)
    for (int row = 0; row < grid.Rows; ++row) cells.At(col, row) = grid.Cells[col][row] == 1 ? 1 : 0;
  return cells;
}

void SetGridCells(TPuzzleGrid& grid, const Solution& cells) {
  const int cols = std::max(grid.Cols, cells.cols);
  const int rows = std::max(grid.Rows, cells.rows);
  for (int col = 0; col < cols; ++col)
    for (int row = 0; row < rows; ++row)
      grid.Cells[col][row] = col < cells.cols && row < cells.rows ? cells.At(col, row) : 0;
  grid.Cols = cells.cols;
  grid.Rows = cells.rows;
}

Nonogram PuzzleOfPicture(const TPuzzleGrid& grid, const std::filesystem::path& picture) {
  return NonogramOf(SolutionOf(grid), TitleOfFile(picture));
}

}  // namespace talvek
