#include "app/CellClues.h"

#include <QStringList>

namespace talvek {

namespace {

// Numbers a line of the tooltip holds: a clue of a long line goes on over several.
constexpr int kNumbersALine = 20;

QString ClueText(const std::vector<std::uint8_t>& line) {
  const LineClue clue = RunsOf(line);
  if (clue.empty()) return QStringLiteral("0");
  QString text;
  for (std::size_t i = 0; i < clue.size(); ++i) {
    if (i > 0) text += i % kNumbersALine == 0 ? QStringLiteral("\n    ") : QStringLiteral(" ");
    text += QString::number(clue[i]);
  }
  return text;
}

}  // namespace

QString CellCluesText(const QImage& cells, CellPosition cell) {
  std::vector<std::uint8_t> row(std::size_t(cells.width()));
  for (int col = 0; col < cells.width(); ++col) row[std::size_t(col)] = cells.constScanLine(cell.row)[col] != 0;
  std::vector<std::uint8_t> column(std::size_t(cells.height()));
  for (int r = 0; r < cells.height(); ++r) column[std::size_t(r)] = cells.constScanLine(r)[cell.col] != 0;
  return QStringLiteral("Строка %1, столбец %2\nСтрока: %3\nСтолбец: %4")
      .arg(cell.row + 1)
      .arg(cell.col + 1)
      .arg(ClueText(row), ClueText(column));
}

}  // namespace talvek
