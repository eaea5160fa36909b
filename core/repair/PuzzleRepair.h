#pragma once

#include <span>
#include <vector>

#include "nonogram/Nonogram.h"
#include "nonogram/PuzzleSolver.h"
#include "nonogram/SolveLimits.h"

namespace talvek {

struct RepairReport {
  // The repaired puzzle's verdict, as the solver gives it: LINE when a repair was found;
  // UNKNOWN when none was found within the budget, or the repair was cancelled.
  Verdict verdict = Verdict::UNKNOWN;
  std::vector<CellPosition> flips;  // row by row; none when the puzzle was LINE already
  double cost = 0;                  // of the flips together
  Solution repaired;                // the grid with the flips; empty when verdict is not LINE
  bool cancelled = false;
  double seconds = 0;
};

// Finds cells to flip, at a low total cost, after which the puzzle of `grid` has one answer that
// line logic alone reaches. `costs` holds each cell's cost of flipping, row by row (from 0 to 1, as
// FlipCosts gives them for a picture's cells), or nothing for cells that all cost the same. The same input gives the
// same repair.
RepairReport RepairPuzzle(const Solution& grid, std::span<const float> costs, const SolveLimits& limits = {});

}  // namespace talvek
