#include "repair/PruneFlips.h"

#include <algorithm>

namespace talvek {

std::vector<int> PruneFlips(FlippedPuzzle& puzzle, std::vector<int> flips, std::span<const float> costs,
                            const SolveDeadline& deadline) {
  const auto cost = [&](int cell) { return costs.empty() ? 1.0f : costs[std::size_t(cell)]; };
  std::sort(flips.begin(), flips.end(),
            [&](int a, int b) { return cost(a) > cost(b) || (cost(a) == cost(b) && a > b); });
  // Taking a flip back can make one kept before unneeded: round again until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = flips.begin(); it != flips.end();) {
      puzzle.Flip(*it);
      if (puzzle.OpenCount(deadline) == 0) {
        it = flips.erase(it);
        changed = true;
      } else {
        puzzle.Flip(*it);
        ++it;
      }
    }
  }
  return flips;
}

}  // namespace talvek
