#pragma once

#include <vector>

#include "nonogram/GridLogic.h"

namespace talvek {

// Depth-first search with line logic at every node, from the grid as it stands. Stops at the
// second answer, or, with `goal`, at the first answer other than the goal (the goal itself is
// then not returned). Leaves the grid as it found it.
std::vector<Solution> SearchAnswers(GridLogic& grid, const Solution* goal, const SolveDeadline& deadline);

}  // namespace talvek
