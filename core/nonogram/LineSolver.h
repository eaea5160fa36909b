#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace talvek {

// What is known of one cell while solving.
enum class Cell : std::uint8_t { Unknown = 0, Empty = 1, Filled = 2 };

// Where block `b` of a clue may start: firstStart[b] .. lastStart[b].
struct BlockRange {
  int firstStart;
  int lastStart;
};

// Finds every cell that one line forces: the cells that are the same in every arrangement of
// the clue over the known cells. Keeps its scratch memory between calls.
class LineSolver {
 public:
  // Narrows `line` to what all arrangements agree on. False, with `line` unchanged, when no
  // arrangement fits. `ranges` (one per block) must hold every start the known cells allow;
  // on success they are narrowed to the starts some arrangement uses.
  bool Solve(std::span<const int> clue, std::span<Cell> line, std::span<BlockRange> ranges);

  // The same, from the ranges the clue alone allows.
  bool Solve(std::span<const int> clue, std::span<Cell> line);

 private:
  bool Prepare(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges);
  bool FitsBefore(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges);
  void ArrangeAfter(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges);
  bool CanFill(int from, int to) const;
  bool Before(int b, int i) const;
  bool After(int b, int i) const;

  // before_[b][i]: whether blocks 0..b-1 fit cells [0, i); after_[b][i]: whether blocks b.. fit
  // [i, n). Each is kept only inside the window of b.
  std::vector<std::uint8_t> before_, after_;
  std::vector<int> emptiesBefore_;  // empty cells in [0, i)
  std::vector<int> coverStarts_;    // +1 where a possible block starts, -1 past its end
  std::vector<std::uint8_t> mayBeEmpty_;
  std::vector<int> low_, high_;  // the window of b in both tables
  std::vector<BlockRange> packed_, narrowed_;
  int stride_ = 0;
};

// Every block as far left, and as far right, as the clue lets it go in `length` cells.
// False when the clue does not fit.
bool PackedRanges(std::span<const int> clue, int length, std::span<BlockRange> ranges);

}  // namespace talvek
