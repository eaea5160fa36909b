#include "formats/ClueChecks.h"

namespace talvek {

int CellsNeeded(const LineClue& clue) {
  int needed = clue.empty() ? 0 : -1;
  for (const int run : clue) needed += run + 1;
  return needed;
}

std::string GoalMismatch(const Nonogram& puzzle, const Solution& goal) {
  for (int row = 0; row < goal.rows; ++row)
    if (RunsOf(RowOf(goal, row)) != puzzle.rowClues[std::size_t(row)]) return "строке " + std::to_string(row + 1);
  for (int col = 0; col < goal.cols; ++col)
    if (RunsOf(ColumnOf(goal, col)) != puzzle.colClues[std::size_t(col)]) return "столбцу " + std::to_string(col + 1);
  return {};
}

}  // namespace talvek
