#pragma once

#include <chrono>
#include <string>

#include "repair/PuzzleRepair.h"

namespace talvek::tool {

// "  fix N" at the end of a verdict line when the repair was found; nothing when it was not.
std::string FixField(const RepairReport& report);

// "fixed N  VERDICT  SECONDS", then "ROW COL" for each flipped cell, counted from 1, row first.
std::string FixedLines(const RepairReport& report);

// Why nothing was written: no repair within `budget`.
std::string NoRepairText(std::chrono::milliseconds budget);

}  // namespace talvek::tool
