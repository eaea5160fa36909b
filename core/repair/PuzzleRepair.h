#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nonogram/Nonogram.h"
#include "nonogram/PuzzleSolver.h"
#include "nonogram/SolveLimits.h"

namespace talvek {

// What flipping a cell costs when its block of k x k pixels holds `whitePixels` pure-white ones:
// how far the white share is from one half, 0 for a block the picture barely decides, 1 for an
// all-white or all-black one.
float FlipCost(std::uint32_t whitePixels, int k);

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
// line logic alone reaches. `costs` holds each cell's cost row by row, or nothing for cells that
// all cost the same. The same input gives the same repair.
RepairReport RepairPuzzle(const Solution& grid, std::span<const float> costs, const SolveLimits& limits = {});

}  // namespace talvek
