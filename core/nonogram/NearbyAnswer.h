#pragma once

#include <optional>

#include "nonogram/GridLogic.h"

namespace talvek {

// An answer other than `answer` that differs from it only inside one square window of the grid,
// found by SAT over the window's unknown cells with every other cell held as in `answer`. For a
// grid whose regions are too large to encode whole: pictures have many small places of their own
// that fit two ways. Nothing when no window holds such a place, or none fits in memory either.
// Leaves the grid as it found it, at its root.
std::optional<Solution> NearbyAnswer(GridLogic& grid, const Solution& answer, const SolveDeadline& deadline);

}  // namespace talvek
