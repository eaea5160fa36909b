#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "nonogram/Nonogram.h"
#include "puzzle/PuzzleGrid.h"

namespace talvek {

// Appends ".jcp" unless the name already holds it anywhere (case-sensitive).
std::filesystem::path MakePuzzleFileName(const std::filesystem::path& chosenName);

// The file's bytes: one line of '0'/'1' per puzzle row, CR LF after every line.
std::string PuzzleFileText(const TPuzzleGrid& grid);
std::string PuzzleFileText(const Solution& grid);
// The lines of rows [firstRow, firstRow + rows) only, so that a large puzzle can be written
// in pieces that reuse the same memory.
std::string PuzzleFileLines(const TPuzzleGrid& grid, std::int32_t firstRow, std::int32_t rows);

// A save that failed; the message names the file and the cause.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Puts `bytes` into `fileName` through the safe save. A failure throws SaveError and leaves
// any earlier file of that name as it was.
void SavePuzzleBytes(const std::filesystem::path& fileName, std::string_view bytes);

class PuzzleFileWriter {
 public:
  // Writes the grid to `fileName`. A failure throws SaveError and leaves any earlier
  // file of that name as it was.
  static void Write(const std::filesystem::path& fileName, const TPuzzleGrid& grid = PuzzleGrid);
};

}  // namespace talvek
