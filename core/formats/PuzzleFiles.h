#pragma once

#include <filesystem>

#include "PuzzleFormat.h"
#include "nonogram/Nonogram.h"

namespace talvek {

// Reads a .non or .jcp file, chosen by the extension. A puzzle whose file holds no title
// gets the file's name without the extension. Throws PuzzleReadError with a message naming
// the file (and the line at fault) for anything it cannot read.
Nonogram ReadPuzzleFile(const std::filesystem::path& file);

}  // namespace talvek
