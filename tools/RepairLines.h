#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "repair/PuzzleRepair.h"

namespace talvek::tool {

// "  fix N" at the end of a verdict line when the repair was found; nothing when it was not.
std::string FixField(const RepairReport& report);

// "fixed N  VERDICT  SECONDS", then "ROW COL" for each flipped cell, counted from 1, row first.
std::string FixedLines(const RepairReport& report);

// Why nothing was written: how long the repair searched, how far it got in a grid of `cells`
// cells, and the coefficients from `nearFirst` to `nearLast` whose puzzles line logic alone
// solves as they are (`lineCoefficients`).
std::string NoRepairText(const RepairReport& report, int cells, const std::vector<int>& lineCoefficients, int nearFirst,
                         int nearLast);

}  // namespace talvek::tool
