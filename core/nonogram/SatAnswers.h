#pragma once

#include <vector>

#include "nonogram/GridLogic.h"
#include "nonogram/Regions.h"

namespace talvek {

// The variables SAT uses for the region: one per cell and a start variable per start of each
// block of its groups but the block's last.
long long SatVariableCount(const GridLogic& grid, const Region& region);

// Whether every region's encoding fits in the memory a solve may take.
bool SatFits(const GridLogic& grid, const std::vector<Region>& regions);

// The same answers as SearchAnswers, found by a SAT solver, one region at a time: each group's
// blocks encoded exactly over the region's cells, then "differs from the goal" (or from the first
// answer found). With several answers the second differs from the first in every region that has
// another answer; one that runs out of budget after another region gave one keeps its first.
// Reads the grid at its root, without guesses.
std::vector<Solution> SatAnswers(const GridLogic& grid, const std::vector<Region>& regions, const Solution* goal,
                                 const SolveDeadline& deadline);

}  // namespace talvek
