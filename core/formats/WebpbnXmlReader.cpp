#include "formats/WebpbnXmlReader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/ClueChecks.h"
#include "formats/NonWriter.h"
#include "formats/PuzzleReadError.h"
#include "formats/TextLines.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/PuzzleTitle.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

constexpr std::string_view kSpaces = " \t\r\n";

std::string_view Trim(std::string_view text) { return Trimmed(text, kSpaces); }

void AppendUtf8(std::string& text, unsigned code) {
  if (code < 0x80) {
    text += char(code);
  } else if (code < 0x800) {
    text += char(0xC0 | (code >> 6));
    text += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += char(0xE0 | (code >> 12));
    text += char(0x80 | ((code >> 6) & 0x3F));
    text += char(0x80 | (code & 0x3F));
  } else {
    text += char(0xF0 | (code >> 18));
    text += char(0x80 | ((code >> 12) & 0x3F));
    text += char(0x80 | ((code >> 6) & 0x3F));
    text += char(0x80 | (code & 0x3F));
  }
}

// The text with XML's references resolved; a reference it does not know stays as written.
std::string Unescaped(std::string_view text) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      plain += text[i];
      continue;
    }
    const std::string_view rest = text.substr(i + 1);
    const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                    [&](const auto& entry) { return rest.starts_with(entry.first); });
    if (named != std::end(kNamed)) {
      plain += named->second;
      i += named->first.size();
      continue;
    }
    const std::size_t end = rest.find(';');
    const bool hex = rest.starts_with("#x");
    unsigned code = 0;
    bool valid = rest.starts_with('#') && end != std::string_view::npos && end > (hex ? 2u : 1u) && end <= 9;
    for (std::size_t k = hex ? 2 : 1; valid && k < end; ++k) {
      const char c = rest[k];
      const int digit = c >= '0' && c <= '9'          ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
      valid = digit >= 0;
      code = code * (hex ? 16u : 10u) + unsigned(std::max(digit, 0));
    }
    if (!valid || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      plain += '&';
      continue;
    }
    AppendUtf8(plain, code);
    i += end + 1;
  }
  return plain;
}

struct Tag {
  std::string_view name;
  std::string_view attributes;
  bool closing = false;
  bool empty = false;  // written <name/>
  std::size_t at = 0;  // where its "<" stands
};

// The clues of one side, with where each line stands for later messages.
struct Section {
  std::vector<LineClue> clues;
  std::vector<std::size_t> at;
};

class WebpbnParser {
 public:
  explicit WebpbnParser(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  Nonogram Parse() {
    std::optional<Tag> tag;
    while ((tag = NextTag()) && (tag->closing || tag->name != "puzzle")) {
    }
    if (!tag) RefuseLine(0, "в файле нет кроссворда (тега <puzzle>)");
    const std::string type = Attribute(*tag, "type").value_or("grid");
    if (type != "grid") RefuseAt(tag->at, "кроссворды типа " + Quoted(type) + " не читаются, только «grid»");
    black_ = Attribute(*tag, "defaultcolor").value_or("black");
    white_ = Attribute(*tag, "backgroundcolor").value_or("white");
    characters_ = {{'X', black_}, {'.', white_}};
    if (tag->empty) RefuseAt(tag->at, "кроссворд пуст");
    while ((tag = NextTag()) && !(tag->closing && tag->name == "puzzle")) {
      if (tag->closing) continue;
      if (tag->name == "title") {
        title_ = CleanTitle(Unescaped(TextOf(*tag)));
      } else if (tag->name == "color") {
        ReadColour(*tag);
      } else if (tag->name == "clues") {
        ReadClues(*tag);
      } else if (tag->name == "solution") {
        ReadSolution(*tag);
      }
    }
    return Assemble();
  }

 private:
  int LineAt(std::size_t offset) const {
    return 1 + int(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(offset), '\n'));
  }
  [[noreturn]] void RefuseAt(std::size_t offset, std::string cause) const {
    RefuseLine(LineAt(offset), std::move(cause));
  }

  // The next tag from where the reading stands, past comments, declarations and text.
  std::optional<Tag> NextTag() {
    while (true) {
      const std::size_t open = text_.find('<', position_);
      if (open == std::string_view::npos) {
        position_ = text_.size();
        return std::nullopt;
      }
      const std::string_view from = text_.substr(open);
      const std::string_view end = from.starts_with("<!--") ? "-->" : from.starts_with("<?") ? "?>" : ">";
      const std::size_t close = text_.find(end, open + 1);
      if (close == std::string_view::npos) RefuseAt(open, "тег " + Quoted(Shown(from)) + " не закрыт");
      position_ = close + end.size();
      if (from.starts_with("<!") || from.starts_with("<?")) continue;
      std::string_view inside = text_.substr(open + 1, close - open - 1);
      Tag tag;
      tag.at = open;
      if (inside.starts_with('/')) {
        tag.closing = true;
        inside.remove_prefix(1);
      }
      if (inside.ends_with('/')) {
        tag.empty = true;
        inside.remove_suffix(1);
      }
      const std::size_t nameEnd = std::min(inside.find_first_of(kSpaces), inside.size());
      tag.name = inside.substr(0, nameEnd);
      tag.attributes = inside.substr(nameEnd);
      return tag;
    }
  }

  // The text between `tag` and its closing tag, where the reading then goes on.
  std::string_view TextOf(const Tag& tag) {
    if (tag.empty) return {};
    const std::string closing = "</" + std::string(tag.name);
    const std::size_t end = text_.find(closing, position_);
    if (end == std::string_view::npos) RefuseAt(tag.at, "нет закрывающего тега " + closing + ">");
    const std::string_view text = text_.substr(position_, end - position_);
    position_ = end;
    NextTag();
    return text;
  }

  static std::optional<std::string> Attribute(const Tag& tag, std::string_view key) {
    std::string_view rest = tag.attributes;
    while (true) {
      rest = Trim(rest);
      const std::size_t equals = rest.find('=');
      if (equals == std::string_view::npos) return std::nullopt;
      const std::string_view name = Trim(rest.substr(0, equals));
      rest = Trim(rest.substr(equals + 1));
      if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) return std::nullopt;
      const std::size_t end = rest.find(rest[0], 1);
      if (end == std::string_view::npos) return std::nullopt;
      if (name == key) return Unescaped(rest.substr(1, end - 1));
      rest = rest.substr(end + 1);
    }
  }

  void ReadColour(const Tag& tag) {
    const std::optional<std::string> name = Attribute(tag, "name");
    const std::optional<std::string> character = Attribute(tag, "char");
    TextOf(tag);
    if (name && character && character->size() == 1) characters_[(*character)[0]] = *name;
  }

  void ReadClues(const Tag& tag) {
    const std::string type = Attribute(tag, "type").value_or("");
    std::optional<Section>* section = type == "rows" ? &rows_ : type == "columns" ? &columns_ : nullptr;
    if (section == nullptr) RefuseAt(tag.at, "у подсказок тип " + Quoted(type) + ", а бывают «rows» и «columns»");
    if (*section) RefuseAt(tag.at, "подсказки " + Quoted(type) + " указаны второй раз");
    section->emplace();
    if (tag.empty) return;
    while (const std::optional<Tag> line = NextTag()) {
      if (line->closing && line->name == "clues") return;
      if (line->closing || line->name != "line") continue;
      if (int((*section)->clues.size()) == MaxGridSide)
        RefuseAt(line->at, "линий больше " + std::to_string(MaxGridSide) + ": кроссворд не бывает таким большим");
      (*section)->clues.push_back(line->empty ? LineClue{} : ReadLine(*line));
      (*section)->at.push_back(line->at);
    }
    RefuseAt(tag.at, "нет закрывающего тега </clues>");
  }

  LineClue ReadLine(const Tag& line) {
    LineClue clue;
    while (const std::optional<Tag> count = NextTag()) {
      if (count->closing && count->name == "line") return clue;
      if (count->closing || count->name != "count") continue;
      const std::optional<std::string> colour = Attribute(*count, "color");
      if (colour && *colour != black_) RefuseAt(count->at, "цветные кроссворды не читаются");
      const std::string_view digits = Trim(TextOf(*count));
      int run = 0;
      bool valid = !digits.empty() && digits.size() <= 5;
      for (const char c : digits) {
        valid = valid && c >= '0' && c <= '9';
        run = valid ? run * 10 + (c - '0') : 0;
      }
      if (!valid || run < 1 || run > MaxGridSide)
        RefuseAt(count->at, "в подсказке нужно целое число от 1 до " + std::to_string(MaxGridSide) + ", а стоит " +
                                Quoted(Shown(digits)));
      if (int(clue.size()) == kMostRunsInALine)
        RefuseAt(count->at, "в подсказке больше " + std::to_string(kMostRunsInALine) +
                                " чисел: она не поместится ни в одну линию");
      clue.push_back(run);
    }
    RefuseAt(line.at, "нет закрывающего тега </line>");
  }

  void ReadSolution(const Tag& tag) {
    // A saved solution is someone's work in progress, not the answer.
    const bool answer = Attribute(tag, "type").value_or("goal") != "saved" && !image_;
    if (tag.empty) return;
    while (const std::optional<Tag> inner = NextTag()) {
      if (inner->closing && inner->name == "solution") return;
      if (inner->closing || inner->name != "image") continue;
      const std::size_t at = inner->at;
      const std::string_view image = TextOf(*inner);
      if (answer && !image_) image_ = {image, at};
    }
    RefuseAt(tag.at, "нет закрывающего тега </solution>");
  }

  Nonogram Assemble() {
    if (!columns_) RefuseLine(0, "нет подсказок к столбцам (<clues type=\"columns\">)");
    if (!rows_) RefuseLine(0, "нет подсказок к строкам (<clues type=\"rows\">)");
    if (columns_->clues.empty() || rows_->clues.empty()) RefuseLine(0, "в кроссворде нет ни одной клетки");
    Nonogram puzzle;
    puzzle.title = title_;
    puzzle.rowClues = rows_->clues;
    puzzle.colClues = columns_->clues;
    CheckFit(*rows_, puzzle.Cols(), "строки");
    CheckFit(*columns_, puzzle.Rows(), "столбца");
    if (image_) puzzle.goal = ReadGoal(puzzle);
    return puzzle;
  }

  void CheckFit(const Section& section, int length, const char* lineName) const {
    for (std::size_t i = 0; i < section.clues.size(); ++i)
      if (CellsNeeded(section.clues[i]) > length)
        RefuseAt(section.at[i], "подсказка " + ClueText(section.clues[i]) + " длиннее " + lineName + " кроссворда (" +
                                    std::to_string(length) + " клет.)");
  }

  // The image: one line per row of the puzzle, its cells between two "|", as the colours' characters.
  Solution ReadGoal(const Nonogram& puzzle) const {
    Solution goal(puzzle.Cols(), puzzle.Rows());
    std::string_view rest = image_->first;
    int row = 0;
    for (std::size_t offset = std::size_t(rest.data() - text_.data()); !rest.empty();) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view line = Trim(rest.substr(0, end));
      offset += end + 1;
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (line.empty()) continue;
      if (line.starts_with('|')) line.remove_prefix(1);
      if (line.ends_with('|')) line.remove_suffix(1);
      if (row == goal.rows)
        RefuseAt(offset - 1, "в ответе строк больше, чем в подсказках (" + std::to_string(goal.rows) + ")");
      if (int(line.size()) != goal.cols)
        RefuseAt(offset - 1, "в строке ответа клеток: " + std::to_string(line.size()) + ", а столбцов " +
                                 std::to_string(goal.cols));
      for (int col = 0; col < goal.cols; ++col) goal.At(col, row) = IsFilled(line[std::size_t(col)], offset - 1);
      ++row;
    }
    if (row != goal.rows)
      RefuseAt(image_->second,
               "в ответе строк: " + std::to_string(row) + ", а в подсказках " + std::to_string(goal.rows));
    if (!Satisfies(puzzle, goal))
      RefuseAt(image_->second, "ответ не сходится с подсказкой к " + GoalMismatch(puzzle, goal));
    return goal;
  }

  std::uint8_t IsFilled(char cell, std::size_t offset) const {
    const auto colour = characters_.find(cell);
    if (colour == characters_.end())
      RefuseAt(offset, "в ответе знак " + Quoted(Shown(std::string_view(&cell, 1))) + ", а цвета такого знака нет");
    if (colour->second == black_) return 1;
    if (colour->second == white_) return 0;
    RefuseAt(offset, "цветные кроссворды не читаются");
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::string black_, white_;
  std::map<char, std::string> characters_;
  std::string title_;
  std::optional<Section> rows_, columns_;
  std::optional<std::pair<std::string_view, std::size_t>> image_;  // its text and where it stands
};

}  // namespace

Nonogram ParseWebpbnXmlText(std::string_view text, const std::filesystem::path& file) {
  try {
    return WebpbnParser(text).Parse();
  } catch (const TextFault& fault) {
    throw PuzzleReadError(PuzzleReadMessage(file, fault));
  }
}

}  // namespace talvek
