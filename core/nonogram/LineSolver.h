#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nonogram/LineBits.h"

namespace talvek {

// What is known of one cell while solving.
enum class Cell : std::uint8_t { Unknown = 0, Empty = 1, Filled = 2 };

// Where block `b` of a clue may start: firstStart[b] .. lastStart[b].
struct BlockRange {
  int firstStart;
  int lastStart;
};

// The known cells of a line of `length` cells: the filled ones, then the empty ones, each a set of
// LineWords(length) words.
struct LineState {
  int length;
  std::span<LineWord> filled;
  std::span<LineWord> empty;
};

// Finds every cell that one line forces: the cells that are the same in every arrangement of
// the clue over the known cells. Keeps its scratch memory between calls.
class LineSolver {
 public:
  // Adds to `line` what all arrangements agree on. False, with `line` unchanged, when no
  // arrangement fits. On success `ranges` (one per block) are the starts some arrangement uses.
  bool Solve(std::span<const int> clue, LineState line, std::span<BlockRange> ranges);

 private:
  template <int Fixed>
  bool SolveIn(std::span<const int> clue, LineState line, std::span<BlockRange> ranges);

  std::vector<LineWord> words_;
};

// Every block as far left, and as far right, as the clue lets it go in `length` cells.
// False when the clue does not fit.
bool PackedRanges(std::span<const int> clue, int length, std::span<BlockRange> ranges);

}  // namespace talvek
