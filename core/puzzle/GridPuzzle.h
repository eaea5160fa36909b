#pragma once

#include <filesystem>

#include "nonogram/Nonogram.h"
#include "puzzle/PuzzleGrid.h"

namespace talvek {

// The meaningful block of the program's grid as a cell picture.
Solution SolutionOf(const TPuzzleGrid& grid);

// Makes the grid the cells of `cells` (at most MaxGridSide on each side), as an opened puzzle
// file gives them; every cell outside its block is empty.
void SetGridCells(TPuzzleGrid& grid, const Solution& cells);

// The puzzle of the grid, with its clues and the grid as its goal, titled after its picture.
Nonogram PuzzleOfPicture(const TPuzzleGrid& grid, const std::filesystem::path& picture);

}  // namespace talvek
