#include "nonogram/Nonogram.h"

namespace talvek {

LineClue RunsOf(const std::vector<std::uint8_t>& line) {
  LineClue runs;
  int run = 0;
  for (const std::uint8_t cell : line) {
    if (cell != 0) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

std::vector<std::uint8_t> RowOf(const Solution& grid, int row) {
  const auto start = grid.cells.begin() + std::ptrdiff_t(row) * grid.cols;
  return {start, start + grid.cols};
}

std::vector<std::uint8_t> ColumnOf(const Solution& grid, int col) {
  std::vector<std::uint8_t> line(std::size_t(grid.rows));
  for (int row = 0; row < grid.rows; ++row) line[std::size_t(row)] = grid.At(col, row);
  return line;
}

Nonogram NonogramOf(const Solution& grid, std::string title) {
  Nonogram puzzle;
  puzzle.title = std::move(title);
  for (int row = 0; row < grid.rows; ++row) puzzle.rowClues.push_back(RunsOf(RowOf(grid, row)));
  for (int col = 0; col < grid.cols; ++col) puzzle.colClues.push_back(RunsOf(ColumnOf(grid, col)));
  puzzle.goal = grid;
  return puzzle;
}

namespace {

// Whether `count` cells of `grid` from `first`, `step` apart, have exactly the runs of `clue`;
// without copying the line, as readers check every goal they read.
bool HasRuns(const Solution& grid, std::size_t first, std::size_t step, int count, const LineClue& clue) {
  std::size_t block = 0;
  int run = 0;
  for (int i = 0; i <= count; ++i) {
    if (i < count && grid.cells[first + std::size_t(i) * step] != 0) {
      ++run;
    } else if (run > 0) {
      if (block == clue.size() || clue[block] != run) return false;
      ++block;
      run = 0;
    }
  }
  return block == clue.size();
}

}  // namespace

bool Satisfies(const Nonogram& puzzle, const Solution& grid) {
  if (grid.cols != puzzle.Cols() || grid.rows != puzzle.Rows()) return false;
  const std::size_t cols = std::size_t(grid.cols);
  for (int row = 0; row < grid.rows; ++row)
    if (!HasRuns(grid, std::size_t(row) * cols, 1, grid.cols, puzzle.rowClues[std::size_t(row)])) return false;
  for (int col = 0; col < grid.cols; ++col)
    if (!HasRuns(grid, std::size_t(col), cols, grid.rows, puzzle.colClues[std::size_t(col)])) return false;
  return true;
}

}  // namespace talvek
