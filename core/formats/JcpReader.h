#pragma once

#include <filesystem>
#include <string_view>

#include "nonogram/Nonogram.h"

namespace talvek {

// Reads the text of a .jcp file: one line of 0/1 per puzzle row, all of one length, each ended
// by CR LF or LF. The clues are those of the grid, and the grid is the goal. Throws
// PuzzleReadError naming `file` and the line at fault.
Nonogram ParseJcpText(std::string_view text, const std::filesystem::path& file);

}  // namespace talvek
