/*
 * Repairs a puzzle by trial flips, keeping the best of each round until line logic leaves no cell
 * open.
 */
#include "repair/OpenCellGreedy.h"

namespace talvek {

std::optional<std::vector<int>> OpenCellGreedy(FlippedPuzzle& puzzle, std::span<const std::uint8_t> keep,
                                               std::size_t most, std::size_t trials, const SolveDeadline& deadline) {
  std::vector<int> flips;
  std::size_t tried = 0;
  for (std::vector<int> open = puzzle.OpenCells(deadline); !open.empty(); open = puzzle.OpenCells(deadline)) {
    // Checked only while cells are open, so a puzzle solved by exactly `most` flips still
    // succeeds.
    if (flips.size() >= most) return std::nullopt;
    int best = -1, fewest = 0;
    for (const int cell : open) {
      if (!keep.empty() && keep[std::size_t(cell)] != 0) continue;
      if (++tried > trials) return std::nullopt;
      puzzle.Flip(cell);
      const int left = puzzle.OpenCount(deadline);
      puzzle.Flip(cell);
      // The strict comparison keeps the earlier cell on a tie, and the cells come in ascending
      // order.
      if (best < 0 || left < fewest) best = cell, fewest = left;
    }
    if (best < 0) return std::nullopt;
    puzzle.Flip(best);
    flips.push_back(best);
  }
  return flips;
}

}  // namespace talvek
