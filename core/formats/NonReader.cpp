#include "formats/NonReader.h"

#include <optional>

#include "formats/ClueChecks.h"
#include "formats/NonWriter.h"
#include "formats/PuzzleReadError.h"
#include "formats/TextLines.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/PuzzleTitle.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view Trim(std::string_view text) { return Trimmed(text, kSpaces); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// The clues of one section, with the file line of each for later messages.
struct Section {
  std::vector<LineClue> clues;
  std::vector<int> lines;
};

struct Goal {
  std::string_view cells;
  int line;
};

// Windows editors save "Unicode" text as UTF-16, with a byte order mark, or at least with every
// other byte of the first Latin letters 0.
bool IsUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

class NonParser {
 public:
  explicit NonParser(std::string_view text) : lines_(text) {
    if (IsUtf16(text)) RefuseLine(0, "файл в кодировке UTF-16, а нужна UTF-8");
  }

  Nonogram Parse() {
    while (const std::optional<std::string_view> line = lines_.Next()) {
      const std::string_view content = Trim(*line);
      if (content.empty()) continue;
      if (IsDigit(content[0]))
        RefuseLine(lines_.Number(),
                   "лишняя строка подсказки " + Quoted(Shown(content)) + ": их больше, чем строк или столбцов");
      std::size_t keywordEnd = 0;
      while (keywordEnd < content.size() && IsLetter(content[keywordEnd])) ++keywordEnd;
      const std::string_view keyword = content.substr(0, keywordEnd);
      const std::string_view argument = Trim(content.substr(keywordEnd));
      if (keyword == "width") {
        ReadSide(width_, "width", argument);
      } else if (keyword == "height") {
        ReadSide(height_, "height", argument);
      } else if (keyword == "rows") {
        ReadSection(rows_, "rows", height_, "height");
      } else if (keyword == "columns") {
        ReadSection(columns_, "columns", width_, "width");
      } else if (keyword == "goal") {
        if (goal_) RefuseLine(lines_.Number(), "ответ («goal») указан второй раз");
        goal_ = Goal{Unquoted(argument), lines_.Number()};
      } else if (keyword == "title") {
        title_ = CleanTitle(Unquoted(argument));
      }
    }
    return Assemble();
  }

 private:
  void ReadSide(std::optional<int>& side, const char* keyword, std::string_view argument) {
    if (side) RefuseLine(lines_.Number(), Quoted(std::string(keyword)) + " указан второй раз");
    int value = 0;
    bool valid = !argument.empty() && argument.size() <= 4;
    for (const char c : argument) {
      valid = valid && IsDigit(c);
      value = valid ? value * 10 + (c - '0') : 0;
    }
    if (!valid || value < 1 || value > MaxGridSide)
      RefuseLine(lines_.Number(), "после " + Quoted(std::string(keyword)) + " нужно целое число от 1 до " +
                                      std::to_string(MaxGridSide) + ", а стоит " + Quoted(Shown(argument)));
    side = value;
  }

  void ReadSection(std::optional<Section>& section, const char* keyword, const std::optional<int>& count,
                   const char* countKeyword) {
    const std::string name = Quoted(std::string(keyword));
    if (section) RefuseLine(lines_.Number(), "подсказки " + name + " указаны второй раз");
    if (!count) RefuseLine(lines_.Number(), "перед " + name + " нужна строка " + Quoted(std::string(countKeyword)));
    section.emplace();
    const int start = lines_.Number();
    while (int(section->clues.size()) < *count) {
      const std::optional<std::string_view> line = lines_.Next();
      const std::string_view content = line ? Trim(*line) : std::string_view();
      // Other programs put a blank line between the keyword and the clues; an empty line of the
      // puzzle is written 0, so a blank one among the clues means one is missing.
      if (line && content.empty() && section->clues.empty()) continue;
      const auto shortBy = [&] {
        return "после " + name + " нужно строк подсказок: " + std::to_string(*count) + ", а их " +
               std::to_string(section->clues.size());
      };
      if (line && content.empty()) RefuseLine(lines_.Number(), shortBy() + " до пустой строки (пустую линию пишут 0)");
      if (!line || IsLetter(content[0])) RefuseLine(line ? lines_.Number() : start, shortBy());
      section->clues.push_back(ParseClue(content));
      section->lines.push_back(lines_.Number());
    }
  }

  LineClue ParseClue(std::string_view content) {
    LineClue clue;
    bool zero = false;
    for (std::size_t start = 0; start <= content.size();) {
      const std::size_t comma = std::min(content.find(',', start), content.size());
      const std::string_view field = Trim(content.substr(start, comma - start));
      start = comma + 1;
      if (field.empty() || field.find_first_not_of("0123456789") != std::string_view::npos)
        RefuseLine(lines_.Number(), Quoted(Shown(content)) + " — не подсказка: нужны числа через запятую");
      const std::string_view digits = field.substr(std::min(field.find_first_not_of('0'), field.size()));
      int run = 0;
      for (const char digit : digits.substr(0, 5)) run = run * 10 + (digit - '0');
      if (run > MaxGridSide)
        RefuseLine(lines_.Number(), "число " + Shown(field) + " больше наибольшей стороны кроссворда (" +
                                        std::to_string(MaxGridSide) + ")");
      zero = zero || run == 0;
      if (int(clue.size()) == kMostRunsInALine)
        RefuseLine(lines_.Number(), "в подсказке больше " + std::to_string(kMostRunsInALine) +
                                        " чисел: она не поместится ни в одну линию");
      clue.push_back(run);
    }
    if (zero && clue.size() > 1) RefuseLine(lines_.Number(), "0 в подсказке может стоять только один");
    if (zero) clue.clear();
    return clue;
  }

  Nonogram Assemble() {
    if (!width_) RefuseLine(0, "нет строки «width»");
    if (!height_) RefuseLine(0, "нет строки «height»");
    if (!rows_) RefuseLine(0, "нет подсказок к строкам («rows»)");
    if (!columns_) RefuseLine(0, "нет подсказок к столбцам («columns»)");
    CheckFit(*rows_, *width_, "строки");
    CheckFit(*columns_, *height_, "столбца");
    Nonogram puzzle;
    puzzle.title = title_;
    puzzle.rowClues = std::move(rows_->clues);
    puzzle.colClues = std::move(columns_->clues);
    if (goal_) puzzle.goal = ReadGoal(puzzle);
    return puzzle;
  }

  static void CheckFit(const Section& section, int length, const char* lineName) {
    for (std::size_t i = 0; i < section.clues.size(); ++i) {
      const LineClue& clue = section.clues[i];
      if (CellsNeeded(clue) > length)
        RefuseLine(section.lines[i], "подсказка " + ClueText(clue) + " длиннее " + lineName + " кроссворда (" +
                                         std::to_string(length) + " клет.)");
    }
  }

  Solution ReadGoal(const Nonogram& puzzle) const {
    const std::size_t cells = std::size_t(*width_) * std::size_t(*height_);
    if (goal_->cells.size() != cells)
      RefuseLine(goal_->line, "в ответе клеток: " + std::to_string(goal_->cells.size()) + ", а нужно " +
                                  std::to_string(cells) + " (" + std::to_string(*width_) + "x" +
                                  std::to_string(*height_) + ")");
    Solution goal(*width_, *height_);
    for (std::size_t i = 0; i < cells; ++i) {
      const char c = goal_->cells[i];
      if (c != '0' && c != '1')
        RefuseLine(goal_->line, "в ответе на месте " + std::to_string(i + 1) + " стоит " +
                                    Quoted(Shown(goal_->cells.substr(i, 1))) + ", а допустимы только 0 и 1");
      goal.cells[i] = c == '1';
    }
    if (!Satisfies(puzzle, goal))
      RefuseLine(goal_->line, "ответ не сходится с подсказкой к " + GoalMismatch(puzzle, goal));
    return goal;
  }

  TextLines lines_;
  std::optional<int> width_, height_;
  std::optional<Section> rows_, columns_;
  std::optional<Goal> goal_;
  std::string title_;
};

}  // namespace

Nonogram ParseNonText(std::string_view text, const std::filesystem::path& file) {
  try {
    return NonParser(text).Parse();
  } catch (const TextFault& fault) {
    throw PuzzleReadError(PuzzleReadMessage(file, fault));
  }
}

}  // namespace talvek
