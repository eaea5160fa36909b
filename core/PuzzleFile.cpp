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
  std::string text;
  text.reserve(std::size_t(grid.Rows) * (std::size_t(grid.Cols) + 2));
  for (std::int32_t row = 0; row < grid.Rows; ++row) {
    for (std::int32_t col = 0; col < grid.Cols; ++col) text += grid.Cells[col][row] == 1 ? '1' : '0';
    text += "\r\n";
  }
  return text;
}

void PuzzleFileWriter::Write(const fs::path& fileName, const TPuzzleGrid& grid) {
  try {
    platform::SaveFileSafely(fileName, PuzzleFileText(grid));
  } catch (const std::system_error& error) {
    throw SaveError("Не удалось сохранить файл «" + DisplayName(fileName) + "»: " + FileErrorText(error.code()) + ".");
  }
}

}  // namespace talvek
