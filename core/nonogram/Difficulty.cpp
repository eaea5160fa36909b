#include "nonogram/Difficulty.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace talvek {

int DifficultyLevel(const SolveWork& work) {
  // Above a quarter of the cells open, guessing takes a hand solver much longer.
  const int more = work.openShare > 0.25 ? 1 : 0;
  switch (work.hardest) {
    case Reasoning::Overlap:
      return kEasiestLevel;
    case Reasoning::LineLogic: {
      int level = 2;
      for (int passes = 2; work.passes > passes && level < 6; passes *= 2) ++level;
      return level;
    }
    case Reasoning::Probing:
      return 7 + more;
    case Reasoning::Search:
      break;
  }
  return 9 + more;
}

namespace {

// Marks in `known` the cells of a line of `length` that its clue settles alone, the cell at
// position p being known[first + p * stride].
void MarkOverlaps(const LineClue& clue, int length, std::vector<std::uint8_t>& known, std::size_t first,
                  std::size_t stride) {
  const int used = std::accumulate(clue.begin(), clue.end(), 0) + int(clue.size()) - 1;
  const int slack = clue.empty() ? 0 : length - used;
  if (slack <= 0) {
    for (int p = 0; p < length; ++p) known[first + std::size_t(p) * stride] = 1;
    return;
  }
  int start = 0;  // where the run starts when all runs are packed to the left
  for (const int run : clue) {
    for (int p = start + slack; p < start + run; ++p) known[first + std::size_t(p) * stride] = 1;
    start += run + 1;
  }
}

}  // namespace

bool OverlapSettles(const Nonogram& puzzle) {
  const std::size_t cols = std::size_t(puzzle.Cols()), rows = std::size_t(puzzle.Rows());
  std::vector<std::uint8_t> known(cols * rows, 0);
  for (std::size_t row = 0; row < rows; ++row) MarkOverlaps(puzzle.rowClues[row], int(cols), known, row * cols, 1);
  for (std::size_t col = 0; col < cols; ++col) MarkOverlaps(puzzle.colClues[col], int(rows), known, col, cols);
  return std::find(known.begin(), known.end(), 0) == known.end();
}

}  // namespace talvek
