#include "formats/PrintSheet.h"

#include <algorithm>
#include <cmath>

#include "formats/SheetGeometry.h"
#include "text/Utf8.h"

namespace talvek {

namespace {

using namespace sheet;

constexpr double kTitleSize = 5, kSmallestTitleSize = 3;
constexpr double kInfoSize = 3.2;
constexpr double kTitleBaseline = 5, kInfoBaseline = 9.5, kNoteBaseline = 14;
// About the advance of an average letter, in ems, since the core knows no font metrics.
constexpr double kLetterWidth = 0.6;
// Half a digit's height in ems: a digit whose baseline lies this far below a point is centred on it.
constexpr double kDigitMiddle = 0.358;
// The map of the parts at the top right, and the room it leaves the title.
constexpr double kLargestMapBox = 5, kMapHeight = 14, kMapWidth = 50, kSmallestNumberedBox = 2.6;
constexpr double kMapGap = 4;
// The edit sheet: a shorter header, and the answer's heading under the puzzle.
constexpr double kEditHeaderHeight = 14, kAnswerGap = 14, kAnswerHeadingRaise = 4;

std::string OneDecimal(double value) {
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

std::string CutToCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (seen++ == count) break;
  }
  return text.substr(0, end);
}

// The title within `room` mm of the line: smaller when long, then cut short.
SheetText TitleText(const std::string& title, double x, double y, double room) {
  const double letters = double(std::max<std::size_t>(1, CharacterCount(title)));
  const double size = std::clamp(room / (letters * kLetterWidth), kSmallestTitleSize, kTitleSize);
  const std::size_t fitting = std::max<std::size_t>(2, std::size_t(room / (size * kLetterWidth)));
  const std::string shown = double(fitting) < letters ? CutToCharacters(title, fitting - 1) + "…" : title;
  return {x, y, size, TextAnchor::Start, shown};
}

class SheetDrawing {
 public:
  SheetDrawing(const Nonogram& puzzle, const SheetGeometry& geometry)
      : puzzle_(puzzle),
        geometry_(geometry),
        cell_(geometry.cell),
        clue_(geometry.clue),
        thin_(ThinLine(geometry.cell)),
        thick_(ThickLine(geometry.cell)) {}

  // Columns [col, col + cols) and rows [row, row + rows) with their clues, the first cell's
  // top-left corner at left, top.
  void Part(SheetPage& page, int col, int row, int cols, int rows, double left, double top) const {
    page.grids.push_back({col, row, cols, rows, left, top, false});
    GridLines(page, col, row, cols, rows, left, top, true);
    for (int i = 0; i < rows; ++i) RowClue(page, puzzle_.rowClues[std::size_t(row + i)], left, top + (i + 0.5) * cell_);
    for (int i = 0; i < cols; ++i)
      ColumnClue(page, puzzle_.colClues[std::size_t(col + i)], left + (i + 0.5) * cell_, top);
  }

  // The same cells filled with the answer, without clues.
  void Answer(SheetPage& page, int col, int row, int cols, int rows, double left, double top) const {
    page.grids.push_back({col, row, cols, rows, left, top, true});
    GridLines(page, col, row, cols, rows, left, top, false);
    const Solution& goal = *puzzle_.goal;
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols;) {
        if (goal.At(col + j, row + i) == 0) {
          ++j;
          continue;
        }
        const int start = j;
        while (j < cols && goal.At(col + j, row + i) != 0) ++j;
        page.boxes.push_back({left + start * cell_, top + i * cell_, (j - start) * cell_, cell_});
      }
    }
  }

 private:
  double LineWidth(int index, int edge) const { return index % kBlock == 0 || index == edge ? thick_ : thin_; }

  void GridLines(SheetPage& page, int col, int row, int cols, int rows, double left, double top, bool clues) const {
    const double right = left + cols * cell_, bottom = top + rows * cell_;
    const double clueLeft = clues ? left - geometry_.rowClueWidth : left;
    const double clueTop = clues ? top - geometry_.columnClueHeight : top;
    for (int i = 0; i <= rows; ++i) {
      const double y = top + i * cell_;
      page.lines.push_back({clueLeft, y, right, y, i == 0 || i == rows ? thick_ : LineWidth(row + i, puzzle_.Rows())});
    }
    for (int i = 0; i <= cols; ++i) {
      const double x = left + i * cell_;
      page.lines.push_back({x, clueTop, x, bottom, i == 0 || i == cols ? thick_ : LineWidth(col + i, puzzle_.Cols())});
    }
    if (!clues) return;
    page.lines.push_back({clueLeft, top, clueLeft, bottom, thick_});
    page.lines.push_back({left, clueTop, right, clueTop, thick_});
  }

  // A row's numbers end left of the grid's frame, each apart from the next by a gap.
  void RowClue(SheetPage& page, const LineClue& clue, double gridLeft, double middle) const {
    const LineClue shown = Shown(clue);
    const double digit = kDigit * clue_;
    double end = gridLeft - thick_ / 2 - kRowClueEnd * digit;
    for (std::size_t i = shown.size(); i-- > 0;) {
      const double width = Digits(shown[i]) * digit;
      page.texts.push_back(Number(end - width / 2, middle, shown[i]));
      end -= width + kRowClueGap * digit;
    }
  }

  // A column's numbers stand one above the other, the last nearest the grid.
  void ColumnClue(SheetPage& page, const LineClue& clue, double centre, double gridTop) const {
    const LineClue shown = Shown(clue);
    const double pitch = kColumnCluePitch * clue_;
    double bottom = gridTop - thick_ / 2 - kColumnClueEnd * clue_;
    for (std::size_t i = shown.size(); i-- > 0;) {
      page.texts.push_back(Number(centre, bottom - pitch / 2, shown[i]));
      bottom -= pitch;
    }
  }

  SheetText Number(double x, double middle, int number) const {
    return {x, middle + kDigitMiddle * clue_, clue_, TextAnchor::Middle, std::to_string(number)};
  }

  const Nonogram& puzzle_;
  const SheetGeometry& geometry_;
  double cell_, clue_, thin_, thick_;
};

std::string SizeText(const Nonogram& puzzle) {
  return std::to_string(puzzle.Cols()) + "×" + std::to_string(puzzle.Rows());
}

// The note on the first page of a sheet too large for a comfortable print.
std::string CrampedNote(const Nonogram& puzzle, const SheetGeometry& geometry) {
  const std::string digits = "цифры " + OneDecimal(geometry.clue * 72 / 25.4) + " пт";
  if (std::max(puzzle.Cols(), puzzle.Rows()) > 200)
    return "Кроссворд больше 200×200 слишком велик для удобной печати: клетки " + OneDecimal(geometry.cell) + " мм, " +
           digits + ".";
  return "Подсказки слишком длинные для удобной печати: " + digits + ".";
}

class PrintLayout {
 public:
  PrintLayout(const Nonogram& puzzle, const SheetGeometry& geometry)
      : puzzle_(puzzle), geometry_(geometry), drawing_(puzzle, geometry) {
    parts_ = geometry.partsAcross * geometry.partsDown;
    pages_ = parts_ * (puzzle.goal ? 2 : 1);
    // Every part in the same place, centred as the widest part would be.
    const double width = geometry.rowClueWidth + geometry.partCols * geometry.cell;
    left_ = kMargin + std::max(0.0, (geometry.pageWidth - 2 * kMargin - width) / 2) + geometry.rowClueWidth;
    top_ = kMargin + kHeaderHeight + geometry.columnClueHeight;
    if (parts_ > 1)
      mapBox_ = std::min({kLargestMapBox, kMapHeight / geometry.partsDown, kMapWidth / geometry.partsAcross});
  }

  PrintSheet Sheet() const {
    PrintSheet sheet;
    sheet.title = puzzle_.title;
    sheet.pageWidth = geometry_.pageWidth;
    sheet.pageHeight = geometry_.pageHeight;
    sheet.cellSize = geometry_.cell;
    sheet.clueSize = geometry_.clue;
    sheet.cramped = geometry_.cramped;
    for (const bool answer : {false, true}) {
      if (answer && !puzzle_.goal) break;
      for (int part = 0; part < parts_; ++part) sheet.pages.push_back(Page(sheet.title, part, answer));
    }
    return sheet;
  }

 private:
  SheetPage Page(const std::string& title, int part, bool answer) const {
    const int across = part % geometry_.partsAcross, down = part / geometry_.partsAcross;
    const int col = across * geometry_.partCols, row = down * geometry_.partRows;
    const int cols = std::min(geometry_.partCols, puzzle_.Cols() - col);
    const int rows = std::min(geometry_.partRows, puzzle_.Rows() - row);
    SheetPage page;
    const int number = part + 1 + (answer ? parts_ : 0);
    std::string info = (answer ? "Ответ, " : "") + SizeText(puzzle_) + " · лист " + std::to_string(number) + " из " +
                       std::to_string(pages_);
    if (parts_ > 1)
      info += " · столбцы " + std::to_string(col + 1) + "–" + std::to_string(col + cols) + ", строки " +
              std::to_string(row + 1) + "–" + std::to_string(row + rows);
    const double mapWidth = mapBox_ * geometry_.partsAcross;
    const double room = geometry_.pageWidth - 2 * kMargin - (mapWidth > 0 ? mapWidth + kMapGap : 0);
    if (!title.empty()) page.texts.push_back(TitleText(title, kMargin, kMargin + kTitleBaseline, room));
    page.texts.push_back({kMargin, kMargin + kInfoBaseline, kInfoSize, TextAnchor::Start, info});
    if (number == 1 && geometry_.cramped)
      page.texts.push_back(
          {kMargin, kMargin + kNoteBaseline, kInfoSize, TextAnchor::Start, CrampedNote(puzzle_, geometry_)});
    if (parts_ > 1) Map(page, part, answer);
    if (answer)
      drawing_.Answer(page, col, row, cols, rows, left_, top_);
    else
      drawing_.Part(page, col, row, cols, rows, left_, top_);
    return page;
  }

  // The parts as boxes, each with its page's number, this page's framed.
  void Map(SheetPage& page, int current, bool answer) const {
    const double box = mapBox_;
    const double left = geometry_.pageWidth - kMargin - box * geometry_.partsAcross, top = kMargin;
    const double thin = 0.15, thick = 0.6;
    for (int i = 0; i <= geometry_.partsAcross; ++i)
      page.lines.push_back({left + i * box, top, left + i * box, top + geometry_.partsDown * box, thin});
    for (int i = 0; i <= geometry_.partsDown; ++i)
      page.lines.push_back({left, top + i * box, left + geometry_.partsAcross * box, top + i * box, thin});
    const double x = left + (current % geometry_.partsAcross) * box, y = top + (current / geometry_.partsAcross) * box;
    page.lines.push_back({x, y, x + box, y, thick});
    page.lines.push_back({x, y + box, x + box, y + box, thick});
    page.lines.push_back({x, y, x, y + box, thick});
    page.lines.push_back({x + box, y, x + box, y + box, thick});
    if (box < kSmallestNumberedBox) return;
    for (int part = 0; part < parts_; ++part) {
      const std::string number = std::to_string(part + 1 + (answer ? parts_ : 0));
      const double size = std::min(0.55 * box, 0.85 * box / (kDigit * double(number.size())));
      page.texts.push_back({left + (part % geometry_.partsAcross + 0.5) * box,
                            top + (part / geometry_.partsAcross + 0.5) * box + kDigitMiddle * size, size,
                            TextAnchor::Middle, number});
    }
  }

  const Nonogram& puzzle_;
  const SheetGeometry& geometry_;
  SheetDrawing drawing_;
  int parts_ = 1, pages_ = 1;
  double left_ = 0, top_ = 0, mapBox_ = 0;
};

}  // namespace

PrintSheet PrintSheetOf(const Nonogram& puzzle) {
  const SheetGeometry geometry = ChooseGeometry(puzzle);
  return PrintLayout(puzzle, geometry).Sheet();
}

PrintSheet EditSheetOf(const Nonogram& puzzle) {
  const SheetGeometry geometry = ChooseGeometry(puzzle);
  const SheetDrawing drawing(puzzle, geometry);
  PrintSheet sheet;
  sheet.title = puzzle.title;
  sheet.cellSize = geometry.cell;
  sheet.clueSize = geometry.clue;
  sheet.cramped = geometry.cramped;
  const double left = kMargin + geometry.rowClueWidth;
  const double top = kMargin + kEditHeaderHeight + geometry.columnClueHeight;
  const double bottom = top + puzzle.Rows() * geometry.cell;
  sheet.pageWidth = std::max(left + puzzle.Cols() * geometry.cell, kMargin + 100) + kMargin;
  SheetPage page;
  if (!sheet.title.empty())
    page.texts.push_back(TitleText(sheet.title, kMargin, kMargin + kTitleBaseline, sheet.pageWidth - 2 * kMargin));
  page.texts.push_back({kMargin, kMargin + kInfoBaseline, kInfoSize, TextAnchor::Start, SizeText(puzzle)});
  drawing.Part(page, 0, 0, puzzle.Cols(), puzzle.Rows(), left, top);
  double end = bottom;
  if (puzzle.goal) {
    const double answerTop = bottom + kAnswerGap;
    drawing.Answer(page, 0, 0, puzzle.Cols(), puzzle.Rows(), left, answerTop);
    page.texts.push_back({left, answerTop - kAnswerHeadingRaise, kTitleSize, TextAnchor::Start, "Ответ"});
    end = answerTop + puzzle.Rows() * geometry.cell;
  }
  sheet.pageHeight = end + kMargin;
  sheet.pages.push_back(std::move(page));
  return sheet;
}

}  // namespace talvek
