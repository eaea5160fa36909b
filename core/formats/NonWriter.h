#pragma once

#include <string>

#include "nonogram/Nonogram.h"

namespace talvek {

// The puzzle in Steve Simpson's .non format: title, size, the clues of rows and columns
// (`0` for an empty line) and the goal when there is one; LF line ends.
std::string NonText(const Nonogram& puzzle);

// "2,1" for the clue 2 1, "0" for an empty line.
std::string ClueText(const LineClue& clue);

}  // namespace talvek
