#include "PuzzleFile.h"

#include "FileErrorText.h"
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

std::string PuzzleFileText(const TPuzzleGrid& grid) {
  const std::size_t lineLength = std::size_t(grid.Cols) + 2;
  std::string text(std::size_t(grid.Rows) * lineLength, '0');
  // Column by column, reading the grid in the order it is kept.
  for (std::int32_t col = 0; col < grid.Cols; ++col)
    for (std::int32_t row = 0; row < grid.Rows; ++row)
      if (grid.Cells[col][row] == 1) text[std::size_t(row) * lineLength + std::size_t(col)] = '1';
  for (std::int32_t row = 0; row < grid.Rows; ++row) {
    text[std::size_t(row) * lineLength + lineLength - 2] = '\r';
    text[std::size_t(row) * lineLength + lineLength - 1] = '\n';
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
