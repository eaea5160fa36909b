#pragma once

#include <filesystem>
#include <string_view>

#include "nonogram/Nonogram.h"

namespace talvek {

// Reads the text of a puzzle in Steve Simpson's .non format: `width`, `height`, `rows` and
// `columns` each followed by one clue line per line of the puzzle (numbers separated by commas;
// `0` or an empty line for an empty line), an optional `goal` (the answer row by row as 0/1,
// quoted or not) and `title`; other keywords are skipped. A goal that does not match the
// clues is refused. Throws PuzzleReadError naming `file` and the line at fault.
Nonogram ParseNonText(std::string_view text, const std::filesystem::path& file);

}  // namespace talvek
