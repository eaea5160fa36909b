#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// What the puzzle page says while the check runs, and about its verdict when it is in.
QString CheckingText();
// The same once a check has run for a second or more.
QString CheckingText(std::chrono::seconds elapsed);
QString CheckingHint();
// `budget` is the check's, named by an UNKNOWN verdict.
QString VerdictText(const SolveReport& report, std::chrono::seconds budget);
QString VerdictHint(const SolveReport& report, std::chrono::seconds budget);
// UNKNOWN after `budget`, as rich text with a link that offers a check of `longer`.
QString CheckLongerText(std::chrono::seconds budget, std::chrono::seconds longer);

// The cells the view marks: where the two answers differ (MULT), or what line logic leaves
// open (BRANCH); none otherwise.
const std::vector<CellPosition>& CellsToMark(const SolveReport& report);

}  // namespace talvek
