#pragma once

#include <filesystem>
#include <string_view>

#include "nonogram/Nonogram.h"

namespace talvek {

// Reads the first puzzle of a webpbn XML text (as WebpbnXmlText writes it): its title, the
// clues of its columns and rows, and its goal when a solution other than a saved one is given,
// drawn with the colours' characters. Puzzles of more than two colours are refused, as is a goal
// that does not match the clues. Throws PuzzleReadError naming `file` and the line at fault.
Nonogram ParseWebpbnXmlText(std::string_view text, const std::filesystem::path& file);

}  // namespace talvek
