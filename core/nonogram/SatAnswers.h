#pragma once

#include <vector>

#include "nonogram/GridLogic.h"

namespace talvek {

// At most the variables SatAnswers would use: one per unknown cell, a start variable per start of
// each block but its last, and a cover variable per cell a block may cover, over the lines with
// unknown cells.
long long SatVariableCount(const GridLogic& grid);

// The same answers as SearchAnswers, found by a SAT solver: each line's clue encoded exactly over
// the cells still unknown, then "differs from the goal" (or from the first answer found).
// Reads the grid at its root, without guesses.
std::vector<Solution> SatAnswers(const GridLogic& grid, const Solution* goal, const SolveDeadline& deadline);

}  // namespace talvek
