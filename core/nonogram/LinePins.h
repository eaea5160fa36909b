#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nonogram/LineBits.h"

namespace talvek {

// Finds, in one line, the known cells that the line's other known cells force: those line logic
// over the line would find again if each alone were forgotten. All of a line at once, in time of
// the line's length times its blocks. Keeps its scratch memory between calls.
class LinePins {
 public:
  // Sets in `pinned` (LineWords(length) words, cleared first) each such cell of the line whose
  // known cells are `filled` and `empty`; those cells must fit the clue.
  void Find(std::span<const int> clue, int length, std::span<const LineWord> filled, std::span<const LineWord> empty,
            std::span<LineWord> pinned);

 private:
  // fits_[i * (blocks + 1) + b]: the first i cells hold the first b blocks and nothing else.
  void FitPrefixes(std::span<const int> clue, const std::vector<std::uint8_t>& filled,
                   const std::vector<std::uint8_t>& empty, std::vector<std::uint8_t>& fits);

  std::vector<std::uint8_t> filled_, empty_, reversedFilled_, reversedEmpty_;
  std::vector<int> reversedClue_, emptiesBefore_, nextEmpty_;
  std::vector<std::uint8_t> prefixes_, suffixes_, freeEmpty_;
};

}  // namespace talvek
