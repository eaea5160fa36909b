#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvek {

// One line's clue: the lengths of its runs of filled cells, in order. An empty line has none.
using LineClue = std::vector<int>;

// A solved grid, kept row by row: 1 filled, 0 empty.
struct Solution {
  int cols = 0;
  int rows = 0;
  std::vector<std::uint8_t> cells;

  Solution() = default;
  Solution(int cols, int rows) : cols(cols), rows(rows), cells(std::size_t(cols) * std::size_t(rows), 0) {}

  std::uint8_t& At(int col, int row) { return cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)]; }
  std::uint8_t At(int col, int row) const { return cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)]; }
  bool operator==(const Solution&) const = default;
};

// A puzzle as a solver or another nonogram program sees it: the clues, and the answer when known.
struct Nonogram {
  // Text every format can hold, cleaned where a puzzle gets it (the .non reader, TitleOfFile);
  // the writers put it down as it is.
  std::string title;
  std::vector<LineClue> rowClues;  // top to bottom
  std::vector<LineClue> colClues;  // left to right
  std::optional<Solution> goal;

  int Cols() const { return int(colClues.size()); }
  int Rows() const { return int(rowClues.size()); }
};

// The runs of filled cells in `line` (1 filled, 0 empty).
LineClue RunsOf(const std::vector<std::uint8_t>& line);

// The cells of one row or one column of `grid`, top to bottom and left to right.
std::vector<std::uint8_t> RowOf(const Solution& grid, int row);
std::vector<std::uint8_t> ColumnOf(const Solution& grid, int col);

// The clues of every row and column of `grid`, with `grid` as the goal.
Nonogram NonogramOf(const Solution& grid, std::string title = {});

// True when `grid` has the puzzle's size and every line matches its clue.
bool Satisfies(const Nonogram& puzzle, const Solution& grid);

}  // namespace talvek
