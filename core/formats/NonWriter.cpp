#include "formats/NonWriter.h"

namespace talvek {

std::string ClueText(const LineClue& clue) {
  if (clue.empty()) return "0";
  std::string text;
  for (const int run : clue) {
    if (!text.empty()) text += ',';
    text += std::to_string(run);
  }
  return text;
}

std::string NonText(const Nonogram& puzzle) {
  std::string text;
  if (!puzzle.title.empty()) text += "title \"" + puzzle.title + "\"\n";
  text += "width " + std::to_string(puzzle.Cols()) + "\n";
  text += "height " + std::to_string(puzzle.Rows()) + "\n";
  text += "\nrows\n";
  for (const LineClue& clue : puzzle.rowClues) text += ClueText(clue) + "\n";
  text += "\ncolumns\n";
  for (const LineClue& clue : puzzle.colClues) text += ClueText(clue) + "\n";
  if (puzzle.goal) {
    text += "\ngoal \"";
    for (const std::uint8_t cell : puzzle.goal->cells) text += cell != 0 ? '1' : '0';
    text += "\"\n";
  }
  return text;
}

}  // namespace talvek
