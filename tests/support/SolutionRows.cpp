#include "tests/support/SolutionRows.h"

#include <cmath>

namespace talvek::test {

Solution SolutionOfRows(const std::vector<std::string>& rows) {
  Solution grid(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) grid.At(col, row) = rows[std::size_t(row)][std::size_t(col)] == '#';
  return grid;
}

Solution ShapesSolution(int cols, int rows) {
  Solution grid(cols, rows);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const double x = double(col) / cols, y = double(row) / rows;
      grid.At(col, row) =
          std::sin(12 * x + 1) * std::cos(9 * y) + 0.6 * std::sin(20 * (x * cols + 2 * y * rows) / (cols + rows)) > 0.2;
    }
  return grid;
}

Solution DitheredSolution(int cols, int rows) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  Solution grid(cols, rows);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const double x = double(col) / cols - 0.5, y = double(row) / rows - 0.5;
      const double shade = 0.5 + 0.45 * std::cos(9 * std::sqrt(x * x + y * y));
      grid.At(col, row) = kBayer[row % 4][col % 4] < shade * 16;
    }
  return grid;
}

std::vector<std::string> ShownNumbers(const LineClue& clue) {
  std::vector<std::string> numbers;
  for (const int number : clue) numbers.push_back(std::to_string(number));
  if (numbers.empty()) numbers.push_back("0");
  return numbers;
}

}  // namespace talvek::test
