#include "SolutionRows.h"

namespace talvek::test {

Solution SolutionOfRows(const std::vector<std::string>& rows) {
  Solution grid(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) grid.At(col, row) = rows[std::size_t(row)][std::size_t(col)] == '#';
  return grid;
}

}  // namespace talvek::test
