#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// What the puzzle page says while the check runs, and about its verdict when it is in.
QString CheckingText();
QString CheckingHint();
// `budget` is the check's, named by an UNKNOWN verdict.
QString VerdictText(const SolveReport& report, std::chrono::seconds budget);
QString VerdictHint(const SolveReport& report, std::chrono::seconds budget);

// The cells the view marks: where the two answers differ (MULT), or what line logic leaves
// open (BRANCH); none otherwise.
const std::vector<CellPosition>& CellsToMark(const SolveReport& report);

}  // namespace talvek
