#include "formats/WebpbnXmlWriter.h"

#include "text/XmlEscape.h"

namespace talvek {

namespace {

void AppendClues(std::string& text, const char* type, const std::vector<LineClue>& clues) {
  text += "<clues type=\"" + std::string(type) + "\">\n";
  for (const LineClue& clue : clues) {
    text += "<line>";
    for (const int run : clue) text += "<count>" + std::to_string(run) + "</count>";
    text += "</line>\n";
  }
  text += "</clues>\n";
}

}  // namespace

std::string WebpbnXmlText(const Nonogram& puzzle) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.1.dtd\">\n"
      "<puzzleset>\n"
      "<puzzle type=\"grid\" defaultcolor=\"black\">\n";
  if (!puzzle.title.empty()) text += "<title>" + XmlEscaped(puzzle.title) + "</title>\n";
  text +=
      "<color name=\"white\" char=\".\">fff</color>\n"
      "<color name=\"black\" char=\"X\">000</color>\n";
  AppendClues(text, "columns", puzzle.colClues);
  AppendClues(text, "rows", puzzle.rowClues);
  if (puzzle.goal) {
    text += "<solution type=\"goal\">\n<image>\n";
    for (int row = 0; row < puzzle.goal->rows; ++row) {
      text += '|';
      for (int col = 0; col < puzzle.goal->cols; ++col) text += puzzle.goal->At(col, row) != 0 ? 'X' : '.';
      text += "|\n";
    }
    text += "</image>\n</solution>\n";
  }
  text += "</puzzle>\n</puzzleset>\n";
  return text;
}

}  // namespace talvek
