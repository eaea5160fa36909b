#pragma once

#include <filesystem>
#include <string>

#include "nonogram/Nonogram.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/SavePuzzleBytes.h"

namespace talvek {

// Appends ".jcp" unless the name already holds it anywhere (case-sensitive).
std::filesystem::path MakePuzzleFileName(const std::filesystem::path& chosenName);

// The file's bytes: one line of '0'/'1' per puzzle row, CR LF after every line.
std::string PuzzleFileText(const TPuzzleGrid& grid);
std::string PuzzleFileText(const Solution& grid);
// The lines of rows [firstRow, firstRow + rows) only, so that a large puzzle can be written
// in pieces that reuse the same memory.
std::string PuzzleFileLines(const TPuzzleGrid& grid, std::int32_t firstRow, std::int32_t rows);

class PuzzleFileWriter {
 public:
  // Writes the grid to `fileName`. A failure throws SaveError and leaves any earlier
  // file of that name as it was.
  static void Write(const std::filesystem::path& fileName, const TPuzzleGrid& grid = PuzzleGrid);
};

}  // namespace talvek
