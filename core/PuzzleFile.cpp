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

namespace {

// `filled(col, row)` is asked column by column, the order the program's grid is kept in.
template <class Filled>
std::string LinesOfDigits(std::int32_t cols, std::int32_t rows, Filled filled) {
  const std::size_t lineLength = std::size_t(cols) + 2;
  std::string text(std::size_t(rows) * lineLength, '0');
  for (std::int32_t col = 0; col < cols; ++col)
    for (std::int32_t row = 0; row < rows; ++row)
      if (filled(col, row)) text[std::size_t(row) * lineLength + std::size_t(col)] = '1';
  for (std::int32_t row = 0; row < rows; ++row) {
    text[std::size_t(row) * lineLength + lineLength - 2] = '\r';
    text[std::size_t(row) * lineLength + lineLength - 1] = '\n';
  }
  return text;
}

}  // namespace

std::string PuzzleFileText(const TPuzzleGrid& grid) {
  return LinesOfDigits(grid.Cols, grid.Rows,
                       [&](std::int32_t col, std::int32_t row) { return grid.Cells[col][row] == 1; });
}

std::string PuzzleFileText(const Solution& grid) {
  return LinesOfDigits(grid.cols, grid.rows,
                       [&](std::int32_t col, std::int32_t row) { return grid.At(col, row) != 0; });
}

void SavePuzzleBytes(const fs::path& fileName, std::string_view bytes) {
  try {
    platform::SaveFileSafely(fileName, bytes);
  } catch (const std::system_error& error) {
    throw SaveError("Не удалось сохранить файл " + Quoted(fileName) + ": " + FileErrorText(error.code()) + ".");
  }
}

void PuzzleFileWriter::Write(const fs::path& fileName, const TPuzzleGrid& grid) {
  SavePuzzleBytes(fileName, PuzzleFileText(grid));
}

}  // namespace talvek
