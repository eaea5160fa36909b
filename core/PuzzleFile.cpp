#include "PuzzleFile.h"

#include "FileErrorText.h"
#include "GridTiles.h"
#include "platform/NativeFile.h"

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

std::string PuzzleFileLines(const TPuzzleGrid& grid, std::int32_t firstRow, std::int32_t rows) {
  const std::size_t lineLength = std::size_t(grid.Cols) + 2;
  std::string text(std::size_t(rows) * lineLength, '0');
  char* out = text.data();
  ForEachCellInTiles(grid.Cols, rows, [&](std::int32_t col, std::int32_t line) {
    out[std::size_t(line) * lineLength + std::size_t(col)] = char('0' + (grid.Cells[col][firstRow + line] == 1));
  });
  for (std::int32_t line = 0; line < rows; ++line) {
    text[std::size_t(line) * lineLength + lineLength - 2] = '\r';
    text[std::size_t(line) * lineLength + lineLength - 1] = '\n';
  }
  return text;
}

void PuzzleFileWriter::Write(const fs::path& fileName, const TPuzzleGrid& grid) {
  try {
    platform::SaveFileSafely(fileName, PuzzleFileText(grid));
  } catch (const std::system_error& error) {
    throw SaveError("Не удалось сохранить файл " + Quoted(fileName) + ": " + FileErrorText(error.code()) + ".");
  }
}

}  // namespace talvek
