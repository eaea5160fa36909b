#pragma once

#include <string>

#include "nonogram/PuzzleSolver.h"

namespace talvek::tool {

// "COLSxROWS  VERDICT  SECONDS", then "  DIFFERING" for MULT and "  level N" for LINE and
// BRANCH: what follows the file's name on a line of talvek-solve and the coefficient on a line
// of talvek-convert --check.
std::string VerdictFields(const SolveReport& report, int cols, int rows);

// Seconds with `decimals` places after a point, whatever the locale.
std::string SecondsText(double seconds, int decimals);

// The help texts' legends of the verdicts and of the difficulty levels.
extern const char* const kVerdictHelp;
extern const char* const kLevelHelp;

}  // namespace talvek::tool
