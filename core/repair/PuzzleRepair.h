#pragma once

#include <cstdint>
#include <functional>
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
  // Without a repair: the fewest cells line logic left unknown in any grid the search reached
  // (those of the grid itself when it stopped before its first flip). 0 with a repair.
  int openCells = 0;
  // Without a repair: the flips of one that line logic alone solves but that flips more cells
  // than MaxRepairFlips allows; 0 when the search found none.
  int tooManyFlips = 0;
};

// How far a repair has got, told while it runs. The repair searches in up to `attempts` ways, one
// after another until one finds a repair; each starts again from the grid, so the open cells
// rise again when the next one starts.
struct RepairProgress {
  int openCells = 0;  // cells line logic leaves unknown in the grid with the flips so far
  int flips = 0;      // the flips so far, in this attempt
  double seconds = 0;
  int attempt = 1;  // from 1
  int attempts = 1;
};

// What the caller asks of a repair beyond the grid, its costs and its limits.
struct RepairOptions {
  // Row by row, nonzero for each cell the repair must never flip (the maker's own cells, the
  // areas the maker marked); empty when every cell may flip. Read during the call only.
  std::span<const std::uint8_t> keep;
  // Called on the repair's thread when each attempt starts and after each flip; keep it short. A caller on
  // another thread copies what it needs (or polls an atomic it sets here).
  std::function<void(const RepairProgress&)> progress;
};

// The most cells a repair of a grid of `cells` cells flips: 3 % of them (at least one). Past that
// the puzzle no longer shows the picture, and the repair says it found none.
int MaxRepairFlips(int cells);

// Finds cells to flip, at a low total cost, after which the puzzle of `grid` has one answer that
// line logic alone reaches. `costs` holds each cell's cost of flipping, row by row (from 0 up, as
// FlipCosts gives them for a picture's cells), or nothing for cells that all cost the same. Cancel
// through `limits` stops it within a few line solves. The same input gives the same repair.
RepairReport RepairPuzzle(const Solution& grid, std::span<const float> costs, const SolveLimits& limits = {},
                          const RepairOptions& options = {});

}  // namespace talvek
