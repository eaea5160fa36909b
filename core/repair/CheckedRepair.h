#pragma once

#include <span>
#include <vector>

#include "nonogram/SolveDeadline.h"
#include "repair/PuzzleRepair.h"

namespace talvek {

// The report of flipping `flips` (cells row by row) in `grid`: LINE, with the flips, their cost
// and the flipped grid, only when the solver, run afresh on the clues of the grid so flipped,
// finds that line logic alone solves it; UNKNOWN without flips otherwise. The search's own word
// is not taken for it. Throws SolveStopped when `deadline` passes.
RepairReport CheckedRepair(const Solution& grid, std::vector<int> flips, std::span<const float> costs,
                           const SolveLimits& limits, const SolveDeadline& deadline);

}  // namespace talvek
