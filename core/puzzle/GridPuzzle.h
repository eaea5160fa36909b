#pragma once

#include <filesystem>

#include "nonogram/Nonogram.h"
#include "puzzle/PuzzleGrid.h"

namespace talvek {

// The meaningful block of the program's grid as a cell picture.
Solution SolutionOf(const TPuzzleGrid& grid);

// The puzzle of the grid, with its clues and the grid as its goal, titled after its picture.
Nonogram PuzzleOfPicture(const TPuzzleGrid& grid, const std::filesystem::path& picture);

}  // namespace talvek
