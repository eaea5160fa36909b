#include "formats/JcpReader.h"

#include "formats/PuzzleReadError.h"
#include "formats/TextLines.h"
#include "puzzle/PuzzleGrid.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

Solution ReadGrid(std::string_view text) {
  TextLines lines(text);
  Solution grid;
  while (const std::optional<std::string_view> line = lines.Next()) {
    const int number = lines.Number();
    // Empty lines throughout are a grid of no cells, refused once they are all read.
    if (line->empty() && grid.cols > 0) RefuseLine(number, "пустая строка");
    if (line->size() > std::size_t(MaxGridSide))
      RefuseLine(number, "строка длиннее " + std::to_string(MaxGridSide) + " клеток");
    if (grid.rows == MaxGridSide) RefuseLine(number, "строк больше " + std::to_string(MaxGridSide));
    if (grid.rows == 0) grid.cols = int(line->size());
    if (int(line->size()) != grid.cols)
      RefuseLine(number, "в строке клеток: " + std::to_string(line->size()) + ", а в первой " +
                             std::to_string(grid.cols) + "; строки должны быть одной длины");
    for (std::size_t i = 0; i < line->size(); ++i) {
      const char c = (*line)[i];
      if (c != '0' && c != '1')
        RefuseLine(number, "на месте " + std::to_string(i + 1) + " стоит " + Quoted(Shown(line->substr(i, 1))) +
                               ", а допустимы только 0 и 1");
      grid.cells.push_back(c == '1');
    }
    ++grid.rows;
  }
  if (grid.rows == 0) RefuseLine(0, "файл пуст");
  if (grid.cols == 0) RefuseLine(0, "в кроссворде нет ни одной клетки: все строки пусты");
  return grid;
}

}  // namespace

Nonogram ParseJcpText(std::string_view text, const std::filesystem::path& file) {
  try {
    return NonogramOf(ReadGrid(text));
  } catch (const TextFault& fault) {
    throw PuzzleReadError(PuzzleReadMessage(file, fault));
  }
}

}  // namespace talvek
