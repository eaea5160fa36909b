#pragma once

#include <filesystem>
#include <vector>

#include "nonogram/PuzzleSolver.h"
#include "puzzle/ConvertPicture.h"

namespace talvek {

// How far either side of the chosen coefficient the scan always looks, and the grid side up to
// which it looks at every coefficient.
inline constexpr int kScanReach = 5;
inline constexpr int kScanGridSide = 200;

// The coefficients to check for a picture of `width` x `height` pixels around `chosen`, nearest
// first and the smaller first at the same distance: those within kScanReach of it, and every one
// whose grid fits kScanGridSide x kScanGridSide; none whose grid has no cells or does not fit
// the program's grid.
std::vector<int> CoefficientsAround(int chosen, int width, int height);

// The verdict of the puzzle the picture gives at `k` by `rule`, PuzzleGrid untouched; a failure to
// read the picture propagates.
SolveReport CheckCoefficient(int k, const std::filesystem::path& picture, const CellRule& rule,
                             const SolveLimits& limits);

}  // namespace talvek
