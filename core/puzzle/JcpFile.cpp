#include "puzzle/JcpFile.h"

#include <algorithm>

#include "puzzle/BitTiles.h"

namespace talvek {

namespace fs = std::filesystem;

fs::path MakePuzzleFileName(const fs::path& chosenName) {
  static constexpr fs::path::value_type kExtension[] = {'.', 'j', 'c', 'p', 0};
  if (chosenName.native().find(kExtension) != fs::path::string_type::npos) return chosenName;
  fs::path withExtension = chosenName;
  withExtension += kExtension;
  return withExtension;
}

std::string PuzzleFileText(const TPuzzleGrid& grid) { return PuzzleFileLines(grid, 0, grid.Rows); }

// The same lines for a solved grid; small puzzles only, so the plain loops.
std::string PuzzleFileText(const Solution& grid) {
  const std::size_t lineLength = std::size_t(grid.cols) + 2;
  std::string text;
  text.reserve(std::size_t(grid.rows) * lineLength);
  for (int row = 0; row < grid.rows; ++row) {
    for (int col = 0; col < grid.cols; ++col) text += grid.At(col, row) != 0 ? '1' : '0';
    text += "\r\n";
  }
  return text;
}

std::string PuzzleFileLines(const TPuzzleGrid& grid, std::int32_t firstRow, std::int32_t rows) {
  const std::size_t lineLength = std::size_t(grid.Cols) + 2;
  std::string text(std::size_t(rows) * lineLength, '0');
  char* out = text.data();
  BitTile tile;
  for (std::int32_t line0 = 0; line0 < rows; line0 += kTileSide) {
    const std::int32_t lines = std::min(kTileSide, rows - line0);
    for (std::int32_t col0 = 0; col0 < grid.Cols; col0 += kTileSide) {
      const std::int32_t cols = std::min(kTileSide, grid.Cols - col0);
      for (std::int32_t col = 0; col < kTileSide; ++col)
        tile[std::size_t(col)] = col < cols ? FilledBits(&grid.Cells[col0 + col][firstRow + line0], lines) : 0;
      TransposeBits(tile);
      for (std::int32_t line = 0; line < lines; ++line)
        WriteDigits(tile[std::size_t(line)], cols, out + std::size_t(line0 + line) * lineLength + std::size_t(col0));
    }
  }
  for (std::int32_t line = 0; line < rows; ++line) {
    out[std::size_t(line) * lineLength + lineLength - 2] = '\r';
    out[std::size_t(line) * lineLength + lineLength - 1] = '\n';
  }
  return text;
}

void PuzzleFileWriter::Write(const fs::path& fileName, const TPuzzleGrid& grid) {
  SavePuzzleBytes(fileName, PuzzleFileText(grid));
}

}  // namespace talvek
