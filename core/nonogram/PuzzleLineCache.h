#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "nonogram/LineSolver.h"

namespace talvek {

// Remembers what line solving made of one puzzle's lines, by the line's number and its known
// cells, so that a line seen again in the same state (probing and search revisit many) is not
// solved again. LineMemo, by contrast, remembers solves by the clue, across puzzles. A state is a line's LineState
// words, the filled set then the empty one. Fixed size: a newer entry replaces an older one in the same slot.
class PuzzleLineCache {
 public:
  // `slots` states of at most `longestState` words.
  PuzzleLineCache(std::size_t longestState, std::size_t slots);

  // The result stored for `line` in `state`: true with `result` set to it, or with
  // `contradiction` set. False when the state is not stored.
  bool Find(int line, std::span<const LineWord> state, std::span<LineWord> result, bool& contradiction) const;
  // Stores the result of solving `before` (`after` is ignored for a contradiction).
  void Store(int line, std::span<const LineWord> before, std::span<const LineWord> after, bool contradiction);

 private:
  std::size_t SlotOf(int line, std::span<const LineWord> state) const;

  struct Slot {
    int line = -1;
    bool contradiction = false;
  };
  std::size_t width_;  // words kept per slot, twice: the state, then the result
  std::vector<Slot> slots_;
  // Left uninitialised, so that the pages of slots never used are never touched: a puzzle that
  // line logic solves pays nothing for the cache.
  std::unique_ptr<LineWord[]> words_;
};

}  // namespace talvek
