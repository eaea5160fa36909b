#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "LineSolver.h"

namespace talvek {

// Remembers what line solving made of a line's cells, so that a line seen again in the same
// state (probing and search revisit many) is not solved again. Fixed size: a newer entry
// replaces an older one in the same slot.
class LineCache {
 public:
  // `slots` states of lines of at most `longestLine` cells.
  LineCache(int longestLine, std::size_t slots);

  // The result stored for `line` in this state: true with `cells` replaced by it, or with
  // `contradiction` set. False when the state is not stored.
  bool Find(int line, std::span<Cell> cells, bool& contradiction);
  // Stores the result of solving `before` (`after` is ignored for a contradiction).
  void Store(int line, std::span<const Cell> before, std::span<const Cell> after, bool contradiction);

 private:
  std::size_t SlotOf(int line, std::span<const Cell> cells) const;

  struct Slot {
    int line = -1;
    bool contradiction = false;
  };
  std::size_t width_;  // cells kept per slot, twice: the state, then the result
  std::vector<Slot> slots_;
  // Left uninitialised, so that the pages of slots never used are never touched: a puzzle that
  // line logic solves pays nothing for the cache.
  std::unique_ptr<Cell[]> cells_;
};

}  // namespace talvek
