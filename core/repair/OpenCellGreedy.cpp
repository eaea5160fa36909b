#include "repair/OpenCellGreedy.h"

#include <algorithm>
#include <utility>

namespace talvek {

std::optional<std::vector<int>> OpenCellGreedy(FlippedPuzzle& puzzle, std::span<const std::uint8_t> keep,
                                               std::size_t most, std::size_t trials, const SolveDeadline& deadline) {
  std::vector<int> flips;
  std::size_t tried = 0;
  std::vector<std::uint8_t> known(std::size_t(puzzle.CellCount()));
  for (std::vector<int> open = puzzle.OpenCells(deadline); !open.empty(); open = puzzle.OpenCells(deadline)) {
    if (flips.size() >= most) return std::nullopt;
    std::fill(known.begin(), known.end(), std::uint8_t(1));
    for (const int cell : open) known[std::size_t(cell)] = 0;
    puzzle.SetKnown(known, deadline);
    // Each open cell's bound first, found from the cells known now: no flip leaves fewer open than
    // its bound, so those whose bound cannot beat the best found need no full solve.
    std::vector<std::pair<int, int>> bounds;  // (bound, cell)
    for (const int cell : open) {
      if (!keep.empty() && keep[std::size_t(cell)] != 0) continue;
      puzzle.Flip(cell);
      bounds.emplace_back(puzzle.MeasureFrom(cell, deadline).open, cell);
      puzzle.Flip(cell);
    }
    // Every open cell counts as tried, as when each is solved in full.
    tried += bounds.size();
    if (tried > trials || bounds.empty()) return std::nullopt;
    std::sort(bounds.begin(), bounds.end());
    int best = -1, fewest = 0;
    for (const auto& [bound, cell] : bounds) {
      if (best >= 0 && (bound > fewest || (bound == fewest && cell > best))) break;
      puzzle.Flip(cell);
      const int left = puzzle.OpenCount(deadline);
      puzzle.Flip(cell);
      if (best < 0 || left < fewest || (left == fewest && cell < best)) best = cell, fewest = left;
    }
    puzzle.Flip(best);
    flips.push_back(best);
  }
  return flips;
}

}  // namespace talvek
