#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nonogram/LineSolver.h"

namespace talvek {

// Remembers line solves by the clue, the line's length and its known cells, whatever line they
// were in: puzzles that differ in a few clues, solved one after the other, share most of their
// line solves. Unlike PuzzleLineCache it keeps the block ranges too, so a solve found here is the
// solve itself. Fixed size: a newer entry replaces an older one in the same slot.
class LineMemo {
 public:
  explicit LineMemo(std::size_t slots);

  // The stored solve of `clue` over `state` (a line's LineState words): true with `result` and
  // `ranges` set to it, or with `contradiction` set. False when it is not stored.
  bool Find(std::span<const int> clue, int length, std::span<const LineWord> state, std::span<LineWord> result,
            std::span<BlockRange> ranges, bool& contradiction) const;
  // Stores the solve of `before` (`after` and `ranges` are ignored for a contradiction).
  void Store(std::span<const int> clue, int length, std::span<const LineWord> before, std::span<const LineWord> after,
             std::span<const BlockRange> ranges, bool contradiction);

 private:
  struct Entry {
    bool used = false;
    bool contradiction = false;
    int length = 0;
    std::vector<int> clue;
    std::vector<LineWord> before, after;
    std::vector<BlockRange> ranges;
  };
  std::size_t SlotOf(std::span<const int> clue, int length, std::span<const LineWord> state) const;

  std::vector<Entry> entries_;
};

}  // namespace talvek
