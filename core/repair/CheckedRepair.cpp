/*
 * Tries the flips on a copy of the grid and reports them only if a fresh solve ends in LINE.
 */
#include "repair/CheckedRepair.h"

#include <algorithm>
#include <chrono>

namespace talvek {

RepairReport CheckedRepair(const Solution& grid, std::vector<int> flips, std::span<const float> costs,
                           const SolveLimits& limits, const SolveDeadline& deadline) {
  Solution flipped = grid;
  for (const int cell : flips) flipped.cells[std::size_t(cell)] ^= 1;
  // The check gets what is left of the budget: 10 s with 7.5 s spent leaves 2500 ms, and an
  // overrun counts as zero.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      limits.budget - std::chrono::duration<double>(deadline.Seconds()));
  const SolveReport check = SolveNonogram(
      NonogramOf(flipped), {.budget = std::max(left, std::chrono::milliseconds(0)), .cancel = limits.cancel});
  if (check.verdict == Verdict::UNKNOWN) throw SolveStopped{};
  RepairReport report;
  if (check.verdict != Verdict::LINE) return report;
  report.verdict = Verdict::LINE;
  report.repaired = std::move(flipped);
  std::sort(flips.begin(), flips.end());
  for (const int cell : flips) {
    // Column first, then row: in a grid 10 wide, cell 23 is column 3, row 2.
    report.flips.push_back({cell % grid.cols, cell / grid.cols});
    report.cost += costs.empty() ? 1.0 : double(costs[std::size_t(cell)]);
  }
  return report;
}

}  // namespace talvek
