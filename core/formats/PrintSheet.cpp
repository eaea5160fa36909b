#include "formats/PrintSheet.h"

#include <algorithm>

#include "puzzle/PuzzleTitle.h"
#include "text/Utf8.h"

namespace talvek {

namespace {

constexpr double kMargin = 12;
constexpr double kHeaderHeight = 14;
constexpr double kTitleSize = 6;
constexpr double kSmallestTitleSize = 3;
constexpr double kLargestCell = 8;
constexpr double kSmallestClueSize = 1.8;  // while the cell leaves room for it
// The advance of a digit, and about that of an average letter, in ems of a sans-serif font.
constexpr double kDigitWidth = 0.56;
constexpr double kLetterWidth = 0.6;

std::size_t MostRuns(const std::vector<LineClue>& clues) {
  std::size_t most = 1;  // an empty line still shows its 0
  for (const LineClue& clue : clues) most = std::max(most, clue.size());
  return most;
}

// A clue number centred in its slot, as large as the cell allows.
SheetText ClueNumber(double centreX, double centreY, double cell, int number) {
  const std::string text = std::to_string(number);
  const double size = std::min(
      {std::max(0.6 * cell, kSmallestClueSize), 0.85 * cell, 0.9 * cell / (kDigitWidth * double(text.size()))});
  return {centreX, centreY + 0.36 * size, size, TextAnchor::Middle, text};
}

class SheetLayout {
 public:
  explicit SheetLayout(const Nonogram& puzzle)
      : puzzle_(puzzle), leftSlots_(MostRuns(puzzle.rowClues)), topSlots_(MostRuns(puzzle.colClues)) {
    const double width = PrintSheet::kPageWidth - 2 * kMargin;
    const double height = PrintSheet::kPageHeight - 2 * kMargin - kHeaderHeight;
    const double across = double(leftSlots_) + puzzle.Cols();
    const double down = double(topSlots_) + puzzle.Rows();
    cell_ = std::min({width / across, height / down, kLargestCell});
    left_ = kMargin + (width - across * cell_) / 2 + double(leftSlots_) * cell_;
    top_ = kMargin + kHeaderHeight + double(topSlots_) * cell_;
    thin_ = std::min(0.2, 0.08 * cell_);
  }

  PrintSheet Sheet() const {
    PrintSheet sheet;
    sheet.title = CleanTitle(puzzle_.title);
    sheet.gridLeft = left_;
    sheet.gridTop = top_;
    sheet.cellSize = cell_;
    const std::string size = std::to_string(puzzle_.Cols()) + "×" + std::to_string(puzzle_.Rows());
    sheet.pages.push_back(Page(sheet.title, size));
    AddClues(sheet.pages.back());
    if (puzzle_.goal) {
      SheetPage answer = Page(sheet.title, "Ответ, " + size);
      answer.boxes = FilledCells(*puzzle_.goal);
      sheet.pages.push_back(std::move(answer));
    }
    return sheet;
  }

 private:
  SheetPage Page(const std::string& title, const std::string& corner) const {
    SheetPage page;
    AddHeader(page, title, corner);
    AddGridLines(page);
    return page;
  }

  void AddHeader(SheetPage& page, const std::string& title, const std::string& corner) const {
    const double baseline = kMargin + kTitleSize;
    const double right = PrintSheet::kPageWidth - kMargin;
    const double cornerSize = 0.7 * kTitleSize;
    page.texts.push_back({right, baseline, cornerSize, TextAnchor::End, corner});
    if (title.empty()) return;
    // Room for the title beside the size, judged from a typical letter width, since the core
    // knows no font metrics: a long title gets smaller, then is cut short.
    const double room = right - kMargin - (double(CharacterCount(corner)) + 2) * kLetterWidth * cornerSize;
    const double letters = double(CharacterCount(title));
    const double size = std::clamp(room / (letters * kLetterWidth), kSmallestTitleSize, kTitleSize);
    std::string shown = title;
    const std::size_t fitting = std::max<std::size_t>(2, std::size_t(room / (size * kLetterWidth)));
    if (double(fitting) < letters) shown = CutToCharacters(title, fitting - 1) + "…";
    page.texts.push_back({kMargin, baseline, size, TextAnchor::Start, shown});
  }

  static std::string CutToCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
      if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
      if (seen++ == count) break;
    }
    return text.substr(0, end);
  }

  double LineWidth(int index, int count) const { return index % 5 == 0 || index == count ? 3 * thin_ : thin_; }

  void AddGridLines(SheetPage& page) const {
    const double right = left_ + puzzle_.Cols() * cell_;
    const double bottom = top_ + puzzle_.Rows() * cell_;
    const double clueLeft = left_ - double(leftSlots_) * cell_;
    const double clueTop = top_ - double(topSlots_) * cell_;
    const double thick = 3 * thin_;
    for (int row = 0; row <= puzzle_.Rows(); ++row) {
      const double y = top_ + row * cell_;
      page.lines.push_back({clueLeft, y, right, y, LineWidth(row, puzzle_.Rows())});
    }
    for (int col = 0; col <= puzzle_.Cols(); ++col) {
      const double x = left_ + col * cell_;
      page.lines.push_back({x, clueTop, x, bottom, LineWidth(col, puzzle_.Cols())});
    }
    // The outer edges of the clue areas.
    page.lines.push_back({clueLeft, top_, clueLeft, bottom, thick});
    page.lines.push_back({left_, clueTop, right, clueTop, thick});
  }

  void AddClues(SheetPage& page) const {
    for (int row = 0; row < puzzle_.Rows(); ++row) AddClue(page, puzzle_.rowClues[std::size_t(row)], true, row);
    for (int col = 0; col < puzzle_.Cols(); ++col) AddClue(page, puzzle_.colClues[std::size_t(col)], false, col);
  }

  // A row's clue ends just left of the grid, a column's just above it.
  void AddClue(SheetPage& page, const LineClue& clue, bool isRow, int index) const {
    const LineClue shown = Shown(clue);
    const double middle = (isRow ? top_ : left_) + (index + 0.5) * cell_;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const double before = (isRow ? left_ : top_) - (double(shown.size() - i) - 0.5) * cell_;
      page.texts.push_back(isRow ? ClueNumber(before, middle, cell_, shown[i])
                                 : ClueNumber(middle, before, cell_, shown[i]));
    }
  }

  // The numbers printed for a clue: an empty line shows 0.
  static LineClue Shown(const LineClue& clue) { return clue.empty() ? LineClue{0} : clue; }

  // One box per run of filled cells in a row.
  std::vector<SheetBox> FilledCells(const Solution& goal) const {
    std::vector<SheetBox> boxes;
    for (int row = 0; row < goal.rows; ++row) {
      for (int col = 0; col < goal.cols;) {
        if (goal.At(col, row) == 0) {
          ++col;
          continue;
        }
        const int start = col;
        while (col < goal.cols && goal.At(col, row) != 0) ++col;
        boxes.push_back({left_ + start * cell_, top_ + row * cell_, (col - start) * cell_, cell_});
      }
    }
    return boxes;
  }

  const Nonogram& puzzle_;
  std::size_t leftSlots_, topSlots_;
  double cell_, left_, top_, thin_;
};

}  // namespace

PrintSheet PrintSheetOf(const Nonogram& puzzle) { return SheetLayout(puzzle).Sheet(); }

}  // namespace talvek
