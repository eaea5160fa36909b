#pragma once

#include <filesystem>

#include "nonogram/Nonogram.h"
#include "nonogram/SolveLimits.h"

namespace talvek {

// True when the window opens `file` as a puzzle (.jcp, .non, webpbn .xml: any letter case)
// rather than as a picture to convert.
bool IsPuzzleFile(const std::filesystem::path& file);

// The puzzle in `file` with its grid as the goal: the file's goal, or, for clues alone, their
// one answer, found within `limits`. Throws PuzzleReadError with the reader's message, or naming why the clues give no
// grid (several answers, none, no answer found in time), or that the puzzle has no cell at all.
Nonogram ReadPuzzleToOpen(const std::filesystem::path& file, const SolveLimits& limits);

}  // namespace talvek
