#pragma once

#include <string>

#include "nonogram/Nonogram.h"
#include "puzzle/PuzzleGrid.h"

namespace talvek {

// The most runs a clue can hold: one line of the largest puzzle, filled and empty in turn.
inline constexpr int kMostRunsInALine = (MaxGridSide + 1) / 2;

// The cells a line needs for `clue`: its runs with one empty cell between each two.
int CellsNeeded(const LineClue& clue);

// The first line of the puzzle where `goal`, of the puzzle's size, breaks its clue, in words
// ("строке 3", "столбцу 7"); empty when it breaks none.
std::string GoalMismatch(const Nonogram& puzzle, const Solution& goal);

}  // namespace talvek
