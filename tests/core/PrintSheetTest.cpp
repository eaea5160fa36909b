#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "formats/PrintSheet.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

constexpr double kPoint = 25.4 / 72;
constexpr double kDigit = 0.556;        // a digit's advance in ems, as the sheet counts it
constexpr double kDigitMiddle = 0.358;  // a digit's middle above its baseline, in ems
constexpr double kMargin = 10, kHeader = 16;

Nonogram Shapes(int cols, int rows) { return NonogramOf(test::ShapesSolution(cols, rows), "Фигуры"); }
Nonogram Dithered(int cols, int rows) { return NonogramOf(test::DitheredSolution(cols, rows), "Фото"); }

bool HasText(const SheetPage& page, const std::string& part) {
  return std::any_of(page.texts.begin(), page.texts.end(),
                     [&](const SheetText& text) { return text.text.find(part) != std::string::npos; });
}

double Width(const SheetText& text) { return kDigit * text.size * text.stretch * double(text.text.size()); }

int MostNumbers(const std::vector<LineClue>& clues) {
  std::size_t most = 1;
  for (const LineClue& clue : clues) most = std::max(most, clue.size());
  return int(most);
}

// With cells of 5 mm and each clue number in a 5 mm slot, the pages the puzzle's area needs.
double IdealPages(const Nonogram& puzzle) {
  const double width = 5.0 * (puzzle.Cols() + MostNumbers(puzzle.rowClues));
  const double height = 5.0 * (puzzle.Rows() + MostNumbers(puzzle.colClues));
  return width * height / (180 * 267);
}

// A clue number as the poster places it: its line and its distance from the grid.
struct PlacedNumber {
  double depth;  // from the grid's edge outwards
  const SheetText* text;
  std::size_t page;
};

// The puzzle's pages against the promises of the poster: cut along the thick lines, every cell
// on one tile once, every clue number once in its line's place, none touching another, the
// numbers of the rows and columns along each tile's edges, everything within the page.
void ExpectPoster(const Nonogram& puzzle, const PrintSheet& sheet, int index) {
  const SheetPuzzlePrint& print = sheet.puzzles.at(std::size_t(index));
  const double cell = print.cell, clue = print.clue;
  Solution covered(puzzle.Cols(), puzzle.Rows());
  std::vector<std::vector<PlacedNumber>> rows(std::size_t(puzzle.Rows())), cols(std::size_t(puzzle.Cols()));
  int stray = 0;
  for (int i = print.firstPage; i < print.firstPage + print.pages; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const SheetPage& page = sheet.pages[std::size_t(i)];
    const auto inside = [&](double x, double y, double margin) {
      return x >= margin - 1e-9 && x <= page.width - margin + 1e-9 && y >= margin - 1e-9 &&
             y <= page.height - margin + 1e-9;
    };
    for (const SheetText& text : page.texts) EXPECT_TRUE(inside(text.x, text.y, kMargin)) << text.text;
    for (const SheetBox& box : page.boxes)
      EXPECT_TRUE(inside(box.x, box.y, kMargin) && inside(box.x + box.width, box.y + box.height, kMargin));
    for (const SheetLine& line : page.lines) EXPECT_TRUE(inside(line.x1, line.y1, 0) && inside(line.x2, line.y2, 0));
    for (const SheetGrid& grid : page.grids) {
      EXPECT_EQ(grid.firstCol % 5, 0);
      EXPECT_EQ(grid.firstRow % 5, 0);
      for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.cols; ++col) covered.At(grid.firstCol + col, grid.firstRow + row) += 1;
      // The grey numbers right of and below the tile: one at least in every band of 5.
      std::map<int, const SheetText*> right, below;
      for (const SheetText& text : page.texts) {
        if (!text.grey) continue;
        EXPECT_LT(text.size, clue);
        if (text.x >= grid.left + grid.cols * cell) right[std::stoi(text.text)] = &text;
        if (text.y >= grid.top + grid.rows * cell) below[std::stoi(text.text)] = &text;
      }
      for (int band = grid.firstRow; band < grid.firstRow + grid.rows; band += 5) {
        const auto number = right.upper_bound(band);
        ASSERT_TRUE(number != right.end() && number->first <= band + 5) << "no number by rows " << band + 1;
        const double middle = number->second->y - kDigitMiddle * number->second->size;
        EXPECT_NEAR(middle, grid.top + (number->first - grid.firstRow - 0.5) * cell, 1e-6);
      }
      for (int band = grid.firstCol; band < grid.firstCol + grid.cols; band += 5) {
        const auto number = below.upper_bound(band);
        ASSERT_TRUE(number != below.end() && number->first <= band + 5) << "no number by columns " << band + 1;
        EXPECT_NEAR(number->second->x, grid.left + (number->first - grid.firstCol - 0.5) * cell, 1e-6);
      }
    }
    if (!page.place) continue;
    EXPECT_EQ(page.place->puzzle, index);
    for (const SheetText& text : page.texts) {
      if (text.grey || text.y < kMargin + kHeader) continue;
      ASSERT_EQ(text.size, clue) << text.text;
      const double x = text.x - page.place->x, y = text.y - kDigitMiddle * text.size - page.place->y;
      const int row = int(std::floor(y / cell)), col = int(std::floor(x / cell));
      if (x < 0 && row >= 0 && row < puzzle.Rows())
        rows[std::size_t(row)].push_back({-x, &text, std::size_t(i)});
      else if (y < 0 && col >= 0 && col < puzzle.Cols())
        cols[std::size_t(col)].push_back({-y, &text, std::size_t(i)});
      else
        ++stray;
    }
  }
  EXPECT_EQ(stray, 0);
  Solution once(puzzle.Cols(), puzzle.Rows());
  std::fill(once.cells.begin(), once.cells.end(), 1);
  EXPECT_EQ(covered, once) << "the tiles cover every cell once";

  const auto texts = [](std::vector<PlacedNumber>& line) {
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });
    std::vector<std::string> numbers;
    for (const PlacedNumber& number : line) numbers.push_back(number.text->text);
    return numbers;
  };
  const double halfDigit = 0.5 * kDigit * clue - 1e-9;
  for (int row = 0; row < puzzle.Rows(); ++row) {
    auto& line = rows[std::size_t(row)];
    ASSERT_EQ(texts(line), test::ShownNumbers(puzzle.rowClues[std::size_t(row)])) << "row " << row + 1;
    for (std::size_t k = 1; k < line.size(); ++k) {
      if (line[k].page != line[k - 1].page) continue;
      EXPECT_GE(line[k].text->x - Width(*line[k].text) / 2 - line[k - 1].text->x - Width(*line[k - 1].text) / 2,
                halfDigit)
          << "row " << row + 1;
    }
    EXPECT_GE(line.back().depth - Width(*line.back().text) / 2, halfDigit) << "row " << row + 1 << " at the frame";
  }
  for (int col = 0; col < puzzle.Cols(); ++col)
    ASSERT_EQ(texts(cols[std::size_t(col)]), test::ShownNumbers(puzzle.colClues[std::size_t(col)]))
        << "column " << col + 1;
  // Numbers of neighbouring columns that stand level on a page stay half a digit apart.
  for (int col = 1; col < puzzle.Cols(); ++col)
    for (const PlacedNumber& left : cols[std::size_t(col - 1)])
      for (const PlacedNumber& right : cols[std::size_t(col)]) {
        if (left.page != right.page || std::abs(left.depth - right.depth) > 1e-6) continue;
        EXPECT_GE(right.text->x - Width(*right.text) / 2 - left.text->x - Width(*left.text) / 2, halfDigit)
            << left.text->text << " and " << right.text->text << " at column " << col;
      }
}

// The puzzle's answer: the goal's cells filled exactly, on the pages after the puzzles.
void ExpectAnswer(const Nonogram& puzzle, const PrintSheet& sheet, int index, int mostPages) {
  Solution answered(puzzle.Cols(), puzzle.Rows());
  std::vector<std::size_t> pages;
  for (std::size_t i = 0; i < sheet.pages.size(); ++i)
    for (const SheetGrid& grid : sheet.pages[i].grids) {
      if (!grid.answer || grid.puzzle != index) continue;
      EXPECT_GE(int(i), sheet.firstAnswerPage);
      EXPECT_GE(grid.cell, std::max(puzzle.Cols(), puzzle.Rows()) <= 200 ? 0.9 : 1.0);
      if (pages.empty() || pages.back() != i) pages.push_back(i);
      for (const SheetBox& box : sheet.pages[i].boxes) {
        const double col = (box.x - grid.left) / grid.cell, row = (box.y - grid.top) / grid.cell;
        if (box.shade || col < -1e-6 || row < -1e-6 || col > grid.cols - 1e-6 || row > grid.rows - 1e-6) continue;
        for (int k = 0; k < int(std::lround(box.width / grid.cell)); ++k)
          answered.At(grid.firstCol + int(std::lround(col)) + k, grid.firstRow + int(std::lround(row))) += 1;
      }
    }
  EXPECT_EQ(answered, *puzzle.goal);
  EXPECT_LE(int(pages.size()), mostPages);
}

void ExpectPageNumbers(const PrintSheet& sheet) {
  for (std::size_t i = 0; i < sheet.pages.size(); ++i)
    EXPECT_TRUE(HasText(sheet.pages[i], "лист " + std::to_string(i + 1) + " из " + std::to_string(sheet.pages.size())));
}

TEST(PrintSheetTest, EverySizeIsAPosterThatTapesTogetherWithItsAnswerAtTheBack) {
  struct Case {
    const char* name;
    Nonogram puzzle;
    Paper paper;
    int answerPages;
  };
  const Case cases[] = {
      {"10x10", Shapes(10, 10), Paper::A4, 1},
      {"100x100 line art", Shapes(100, 100), Paper::A4, 1},
      {"150x150 dithered", Dithered(150, 150), Paper::A4, 1},
      {"200x200", Shapes(200, 200), Paper::A4, 1},
      {"200x200 dithered", Dithered(200, 200), Paper::Letter, 1},
      {"300x300", Dithered(300, 300), Paper::A4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintSheet sheet = PrintSheetOf(c.puzzle, SheetVerdict{Verdict::LINE, std::nullopt}, {c.paper, true});
    ASSERT_EQ(sheet.puzzles.size(), 1u);
    const SheetPuzzlePrint& print = sheet.puzzles[0];
    const PaperSize paper = SizeOf(c.paper);
    for (const SheetPage& page : sheet.pages)
      EXPECT_TRUE((page.width == paper.width && page.height == paper.height) ||
                  (page.width == paper.height && page.height == paper.width));
    if (std::max(c.puzzle.Cols(), c.puzzle.Rows()) <= 200) {
      EXPECT_FALSE(print.cramped);
      EXPECT_GE(print.cell, 5);
      EXPECT_GE(print.clue, 8 * kPoint);
      EXPECT_LE(print.pages, 1.5 * IdealPages(c.puzzle) + 1) << "ideal " << IdealPages(c.puzzle);
    } else {
      EXPECT_TRUE(print.cramped);
      EXPECT_GE(print.cell, 3);
      EXPECT_GE(print.clue, 5 * kPoint);
      EXPECT_TRUE(HasText(sheet.pages[0], "печать мельче удобной"));
      EXPECT_TRUE(HasText(sheet.pages[0], " пт, " + std::to_string(print.pages) + " лист"));
    }
    EXPECT_TRUE(HasText(sheet.pages[0], "одно решение логикой"));
    ExpectPoster(c.puzzle, sheet, 0);
    // The answer from an odd page (counted from 1), right after the puzzle and a blank page.
    EXPECT_EQ(sheet.firstAnswerPage % 2, 0);
    EXPECT_EQ(sheet.firstAnswerPage, print.pages + print.pages % 2);
    EXPECT_EQ(int(sheet.pages.size()), sheet.firstAnswerPage + c.answerPages);
    ExpectAnswer(c.puzzle, sheet, 0, c.answerPages);
    ExpectPageNumbers(sheet);
  }
}

TEST(PrintSheetTest, LinesAndSliversOfAnySideTileOnce) {
  for (const auto& [cols, rows] : {std::pair{1, 1}, {1, 1001}, {1001, 1}, {7, 203}, {203, 7}, {201, 201}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    const Nonogram puzzle = Dithered(cols, rows);
    const PrintSheet sheet = PrintSheetOf(puzzle);
    ExpectPoster(puzzle, sheet, 0);
    ExpectAnswer(puzzle, sheet, 0, int(sheet.pages.size()));
    ExpectPageNumbers(sheet);
  }
  EXPECT_THROW(PrintSheetOf(NonogramOf(Solution(0, 0))), std::invalid_argument);
}

TEST(PrintSheetTest, APosterHasAMapOfItsPagesFirstAndTrimMarks) {
  // The map in the header of every page, or on a page of its own before a large poster.
  for (const Nonogram& puzzle : {Shapes(100, 100), Dithered(200, 200)}) {
    SCOPED_TRACE(std::to_string(puzzle.Cols()) + "x" + std::to_string(puzzle.Rows()));
    const PrintSheet sheet = PrintSheetOf(puzzle);
    const SheetPuzzlePrint& print = sheet.puzzles[0];
    ASSERT_GT(print.pages, 4);
    const SheetPage& first = sheet.pages[0];
    const int firstTile = first.place ? 1 : 2;
    for (int i = firstTile; i <= print.pages; ++i) {
      const bool numbered = std::any_of(first.texts.begin(), first.texts.end(), [&](const SheetText& text) {
        return text.anchor == TextAnchor::Middle && text.text == std::to_string(i) &&
               (!first.place || text.y < kMargin + kHeader);
      });
      EXPECT_TRUE(numbered) << "page " << i << " is not on the map";
    }
    // A page that joins a neighbour is marked where to cut, in its margin.
    for (int i = firstTile - 1; i < print.pages; ++i) {
      const SheetPage& page = sheet.pages[std::size_t(i)];
      const bool marked = std::any_of(page.lines.begin(), page.lines.end(), [&](const SheetLine& line) {
        return line.y2 < kMargin || line.x2 < kMargin || line.y1 > page.height - kMargin ||
               line.x1 > page.width - kMargin;
      });
      EXPECT_TRUE(marked) << "page " << i + 1;
    }
  }
}

TEST(PrintSheetTest, ABookHasEachPuzzleNumberedFromANewPageAndTheAnswersTogetherAtTheBack) {
  const Nonogram puzzles[] = {Dithered(30, 30), Shapes(12, 7), Shapes(60, 45)};
  std::vector<SheetPuzzle> entries;
  for (const Nonogram& puzzle : puzzles) entries.push_back({&puzzle, SheetVerdict{Verdict::MULT, 3}});
  const PrintSheet sheet = PrintSheetOf(entries, {});
  ASSERT_EQ(sheet.puzzles.size(), 3u);
  int next = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    const SheetPuzzlePrint& print = sheet.puzzles[std::size_t(i)];
    EXPECT_EQ(print.firstPage, next);
    next = print.firstPage + print.pages;
    const SheetPage& first = sheet.pages[std::size_t(print.firstPage)];
    const auto heading = std::find_if(first.texts.begin(), first.texts.end(), [&](const SheetText& text) {
      return text.text.starts_with(std::to_string(i + 1) + ". ");
    });
    ASSERT_NE(heading, first.texts.end());
    EXPECT_GE(heading->size, 8 * kPoint);
    EXPECT_LT(heading->y, first.grids.at(0).top);
    EXPECT_TRUE(HasText(first, "несколько решений · уровень 3"));
    ExpectPoster(puzzles[i], sheet, i);
    ExpectAnswer(puzzles[i], sheet, i, 1);
  }
  EXPECT_EQ(sheet.firstAnswerPage, next + next % 2);
  ASSERT_EQ(int(sheet.pages.size()), sheet.firstAnswerPage + 1) << "three small answers share a page";
  for (const char* label : {"Ответ 1", "Ответ 2", "Ответ 3"}) EXPECT_TRUE(HasText(sheet.pages.back(), label)) << label;
  ExpectPageNumbers(sheet);

  const PrintSheet without = PrintSheetOf(entries, {Paper::A4, false});
  EXPECT_EQ(int(without.pages.size()), next);
  EXPECT_EQ(without.firstAnswerPage, -1);
}

// The widths of the grid's lines across (horizontal) or down, in order, read back from the page.
std::vector<double> GridLineWidths(const SheetPage& page, bool across, int count) {
  const SheetGrid& grid = page.grids[0];
  std::vector<double> widths(std::size_t(count) + 1, -1);
  for (const SheetLine& line : page.lines) {
    if ((line.y1 == line.y2) != across) continue;
    const double index = ((across ? line.y1 - grid.top : line.x1 - grid.left)) / grid.cell;
    const long nearest = std::lround(index);
    if (std::abs(index - double(nearest)) < 1e-6 && nearest >= 0 && nearest <= count)
      widths[std::size_t(nearest)] = std::max(widths[std::size_t(nearest)], line.width);
  }
  return widths;
}

TEST(PrintSheetTest, ThickLinesEveryFiveCellsFromTheTopLeftAndAtEachTilesEdges) {
  const PrintSheet sheet = PrintSheetOf(Shapes(160, 40));
  for (const SheetPage& page : sheet.pages) {
    if (page.grids.empty() || page.grids[0].answer) continue;
    const SheetGrid& grid = page.grids[0];
    const std::vector<double> down = GridLineWidths(page, false, grid.cols);
    const std::vector<double> across = GridLineWidths(page, true, grid.rows);
    const double thin = down[1], thick = down[0];
    EXPECT_GE(thick, 2.5 * thin);
    for (int col = 0; col <= grid.cols; ++col)
      EXPECT_EQ(down[std::size_t(col)], col % 5 == 0 || col == grid.cols ? thick : thin) << "column line " << col;
    for (int row = 0; row <= grid.rows; ++row)
      EXPECT_EQ(across[std::size_t(row)], row % 5 == 0 || row == grid.rows ? thick : thin) << "row line " << row;
  }
}

TEST(PrintSheetTest, ThreeDigitColumnCluesAreCondensedToStandApart) {
  // Columns whose runs are over 100 cells long stand beside columns of the same.
  Solution grid(20, 230);
  for (int col = 0; col < grid.cols; ++col)
    for (int row = 0; row < grid.rows; ++row) grid.At(col, row) = row != 100 + col % 7 && row != 150 - col % 5;
  const Nonogram puzzle = NonogramOf(grid, "Столбы");
  const PrintSheet sheet = PrintSheetOf(puzzle);
  bool condensed = false;
  for (const SheetPage& page : sheet.pages)
    for (const SheetText& text : page.texts) condensed |= text.text.size() == 3 && !text.grey && text.stretch < 1;
  EXPECT_TRUE(condensed);
  ExpectPoster(puzzle, sheet, 0);
}

TEST(PrintSheetTest, TheEditSheetIsOneDrawingOfTheWholePuzzleWithTheAnswerBelow) {
  const Nonogram puzzle = Shapes(100, 100);
  const PrintSheet print = PrintSheetOf(puzzle), edit = EditSheetOf(puzzle);
  ASSERT_EQ(edit.pages.size(), 1u);
  EXPECT_EQ(edit.puzzles[0].cell, print.puzzles[0].cell);
  EXPECT_EQ(edit.puzzles[0].clue, print.puzzles[0].clue);
  const SheetPage& page = edit.pages[0];
  ASSERT_EQ(page.grids.size(), 2u);
  const SheetGrid &clued = page.grids[0], &answer = page.grids[1];
  EXPECT_EQ(clued, (SheetGrid{0, 0, 0, 100, 100, clued.left, clued.top, clued.cell, false}));
  EXPECT_EQ(answer, (SheetGrid{0, 0, 0, 100, 100, clued.left, answer.top, answer.cell, true}));
  EXPECT_GT(answer.top, clued.top + 100 * clued.cell);
  EXPECT_LE(answer.top + 100 * answer.cell, page.height - kMargin);
  EXPECT_LE(clued.left + 100 * clued.cell, page.width - kMargin);
  const auto heading =
      std::find_if(page.texts.begin(), page.texts.end(), [](const SheetText& t) { return t.text == "Ответ"; });
  ASSERT_NE(heading, page.texts.end());
  EXPECT_GT(heading->y, clued.top + 100 * clued.cell);
  EXPECT_LT(heading->y, answer.top);
}

TEST(PrintSheetTest, ALongTitleShrinksThenIsCutShort) {
  Nonogram puzzle = Shapes(5, 5);
  const auto title = [&] {
    const PrintSheet sheet = PrintSheetOf(puzzle);
    for (const SheetText& text : sheet.pages[0].texts)
      if (text.y == kMargin + 5) return text;
    return SheetText{};
  };
  puzzle.title = std::string(30, 'a');
  EXPECT_EQ(title().text, puzzle.title);
  EXPECT_EQ(title().size, 5);
  puzzle.title = std::string(70, 'a');
  EXPECT_EQ(title().text, puzzle.title);
  EXPECT_LT(title().size, 5);
  puzzle.title.clear();
  for (int i = 0; i < 200; ++i) puzzle.title += "ж";
  EXPECT_EQ(title().size, 3);
  EXPECT_TRUE(title().text.ends_with("ж…"));
  EXPECT_LT(title().text.size(), puzzle.title.size());
}

TEST(PrintSheetTest, TheHeaderSaysTheVerdictInWordsAndTheLevelBesideIt) {
  struct Case {
    SheetVerdict verdict;
    const char* words;
  };
  const Case cases[] = {
      {{Verdict::LINE, std::nullopt}, "одно решение логикой"},
      {{Verdict::BRANCH, 4}, "одно решение с перебором · уровень 4 из 10"},
      {{Verdict::MULT, std::nullopt}, "несколько решений"},
      {{Verdict::NONE, std::nullopt}, "нет решения"},
      {{Verdict::UNKNOWN, std::nullopt}, "проверка не закончена"},
  };
  const Nonogram puzzle = Shapes(20, 20);
  for (const Case& c : cases) {
    EXPECT_EQ(VerdictWords(c.verdict), c.words);
    EXPECT_TRUE(HasText(PrintSheetOf(puzzle, c.verdict).pages[0], std::string("20×20 · ") + c.words));
  }
  EXPECT_FALSE(HasText(PrintSheetOf(puzzle).pages[0], "решени"));
}

}  // namespace
}  // namespace talvek
