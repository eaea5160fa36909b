#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "formats/PrintSheet.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

constexpr double kPoint = 25.4 / 72;
constexpr double kDigit = 0.556;  // a digit's advance in ems, as the sheet counts it
constexpr double kMargin = 10, kHeader = 17;

Nonogram Shapes(int cols, int rows) { return NonogramOf(test::ShapesSolution(cols, rows), "Shapes"); }

Nonogram RandomPuzzle(int cols, int rows, unsigned seed) {
  std::mt19937 random(seed);
  Solution grid(cols, rows);
  for (std::uint8_t& cell : grid.cells) cell = random() % 2;
  return NonogramOf(grid, "Random");
}

// The clue texts of a page's part: those left of the grid in each row's band, left to right,
// and those above it in each column's, top to bottom; whatever lies elsewhere in the clue areas
// goes to `stray`.
struct PartClues {
  std::vector<std::vector<const SheetText*>> rows, cols;
  int stray = 0;
};

PartClues CluesOf(const PrintSheet& sheet, const SheetPage& page) {
  const SheetGrid& grid = page.grids.at(0);
  const double cell = sheet.cellSize;
  PartClues clues;
  clues.rows.resize(std::size_t(grid.rows));
  clues.cols.resize(std::size_t(grid.cols));
  for (const SheetText& text : page.texts) {
    if (text.y < kMargin + kHeader) continue;  // the header
    const double middle = text.y - 0.358 * text.size;
    const int row = int(std::floor((middle - grid.top) / cell)), col = int(std::floor((text.x - grid.left) / cell));
    if (text.x < grid.left && row >= 0 && row < grid.rows)
      clues.rows[std::size_t(row)].push_back(&text);
    else if (text.y < grid.top && col >= 0 && col < grid.cols)
      clues.cols[std::size_t(col)].push_back(&text);
    else
      ++clues.stray;
  }
  for (auto& line : clues.rows) std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x < b->x; });
  for (auto& line : clues.cols) std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->y < b->y; });
  return clues;
}

bool HasText(const SheetPage& page, const std::string& part) {
  return std::any_of(page.texts.begin(), page.texts.end(),
                     [&](const SheetText& text) { return text.text.find(part) != std::string::npos; });
}

std::vector<std::string> Texts(const std::vector<const SheetText*>& line) {
  std::vector<std::string> texts;
  for (const SheetText* text : line) texts.push_back(text->text);
  return texts;
}

// Every page of the sheet against the rules that make it usable with a pencil.
void ExpectUsableSheet(const Nonogram& puzzle, const PrintSheet& sheet) {
  ASSERT_FALSE(sheet.pages.empty());
  const std::size_t parts = sheet.pages.size() / 2;
  ASSERT_EQ(sheet.pages.size(), 2 * parts) << "the answer takes as many pages as the puzzle";
  Solution covered(puzzle.Cols(), puzzle.Rows()), answered(puzzle.Cols(), puzzle.Rows());
  for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const SheetPage& page = sheet.pages[i];
    ASSERT_EQ(page.grids.size(), 1u);
    const SheetGrid& grid = page.grids[0];
    EXPECT_EQ(grid.answer, i >= parts);
    if (i >= parts) {
      SheetGrid same = sheet.pages[i - parts].grids.at(0);
      same.answer = true;
      EXPECT_EQ(grid, same) << "the answer laid out as the puzzle";
    }
    // Cut along the thick lines.
    EXPECT_EQ(grid.firstCol % 5, 0);
    EXPECT_EQ(grid.firstRow % 5, 0);
    EXPECT_TRUE(HasText(page, "лист " + std::to_string(i + 1) + " из " + std::to_string(sheet.pages.size())));
    const auto inside = [&](double x, double y) {
      return x >= kMargin - 1e-9 && x <= sheet.pageWidth - kMargin + 1e-9 && y >= kMargin - 1e-9 &&
             y <= sheet.pageHeight - kMargin + 1e-9;
    };
    for (const SheetLine& line : page.lines) ASSERT_TRUE(inside(line.x1, line.y1) && inside(line.x2, line.y2));
    for (const SheetBox& box : page.boxes) {
      ASSERT_TRUE(inside(box.x, box.y) && inside(box.x + box.width, box.y + box.height));
      const int row = grid.firstRow + int(std::lround((box.y - grid.top) / sheet.cellSize));
      const int first = grid.firstCol + int(std::lround((box.x - grid.left) / sheet.cellSize));
      for (int col = first; col < first + int(std::lround(box.width / sheet.cellSize)); ++col)
        answered.At(col, row) += 1;
    }
    for (const SheetText& text : page.texts) ASSERT_TRUE(inside(text.x, text.y)) << text.text;
    if (grid.answer) continue;
    for (int row = 0; row < grid.rows; ++row)
      for (int col = 0; col < grid.cols; ++col) covered.At(grid.firstCol + col, grid.firstRow + row) += 1;

    // Each part has the clues of its own rows and columns, every number once, in order; the
    // row's numbers apart by at least half a digit and clear of the frame; one font size.
    const PartClues clues = CluesOf(sheet, page);
    EXPECT_EQ(clues.stray, 0);
    for (int row = 0; row < grid.rows; ++row) {
      const std::vector<const SheetText*>& line = clues.rows[std::size_t(row)];
      ASSERT_EQ(Texts(line), test::ShownNumbers(puzzle.rowClues[std::size_t(grid.firstRow + row)]))
          << "row " << grid.firstRow + row;
      const auto edge = [&](const SheetText* text, double side) {
        return text->x + side * kDigit * text->size * double(text->text.size()) / 2;
      };
      for (std::size_t k = 1; k < line.size(); ++k)
        EXPECT_GE(edge(line[k], -1) - edge(line[k - 1], 1), 0.5 * kDigit * sheet.clueSize - 1e-9);
      EXPECT_GE(grid.left - edge(line.back(), 1), 0.5 * kDigit * sheet.clueSize);
    }
    for (int col = 0; col < grid.cols; ++col) {
      const std::vector<const SheetText*>& line = clues.cols[std::size_t(col)];
      ASSERT_EQ(Texts(line), test::ShownNumbers(puzzle.colClues[std::size_t(grid.firstCol + col)]))
          << "column " << grid.firstCol + col;
      for (const SheetText* text : line) EXPECT_LE(kDigit * text->size * double(text->text.size()), sheet.cellSize);
    }
    for (const auto* lines : {&clues.rows, &clues.cols})
      for (const auto& line : *lines)
        for (const SheetText* text : line) ASSERT_EQ(text->size, sheet.clueSize);
  }
  Solution once(puzzle.Cols(), puzzle.Rows());
  std::fill(once.cells.begin(), once.cells.end(), 1);
  EXPECT_EQ(covered, once) << "the parts cover every cell once";
  EXPECT_EQ(answered, *puzzle.goal) << "the answer pages fill exactly the goal's cells";
}

TEST(PrintSheetTest, EverySizeIsUsableWithAPencil) {
  struct Case {
    int cols, rows;
    std::size_t pages;  // of the puzzle, as many again of the answer
    bool landscape;
  };
  const Case cases[] = {
      {5, 5, 1, false},    {20, 20, 1, false},   {60, 45, 2, false},      {100, 100, 8, true},
      {160, 40, 6, false}, {200, 200, 28, true}, {1001, 1001, 104, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    const Nonogram puzzle = Shapes(c.cols, c.rows);
    const PrintSheet sheet = PrintSheetOf(puzzle);
    EXPECT_EQ(sheet.pages.size(), 2 * c.pages);
    EXPECT_EQ(sheet.pageWidth > sheet.pageHeight, c.landscape);
    EXPECT_EQ(std::min(sheet.pageWidth, sheet.pageHeight), 210);
    EXPECT_EQ(std::max(sheet.pageWidth, sheet.pageHeight), 297);
    if (std::max(c.cols, c.rows) <= 200) {
      EXPECT_FALSE(sheet.cramped);
      EXPECT_GE(sheet.cellSize, 5);
      EXPECT_GE(sheet.clueSize, 8 * kPoint - 1e-9);
    } else {
      EXPECT_TRUE(sheet.cramped);
      // 64 pages at most, unless even cells of 2 mm need more.
      EXPECT_GE(sheet.cellSize, 2);
      EXPECT_TRUE(sheet.pages.size() <= 2u * 64 || sheet.cellSize == 2) << sheet.cellSize;
      EXPECT_TRUE(HasText(sheet.pages[0], "слишком велик для удобной печати"));
      EXPECT_FALSE(HasText(sheet.pages[1], "слишком велик"));
    }
    ExpectUsableSheet(puzzle, sheet);
  }
}

TEST(PrintSheetTest, CluesTooLongForThePageMakeTheFontGiveWayAndSaySo) {
  // Every other cell filled: 100 numbers to a row of 200.
  Solution grid(200, 12);
  for (int row = 0; row < grid.rows; ++row)
    for (int col = row % 2; col < grid.cols; col += 2) grid.At(col, row) = 1;
  const Nonogram puzzle = NonogramOf(grid, "Stripes");
  const PrintSheet sheet = PrintSheetOf(puzzle);
  EXPECT_TRUE(sheet.cramped);
  EXPECT_EQ(sheet.cellSize, 5);
  EXPECT_LT(sheet.clueSize, 8 * kPoint);
  EXPECT_TRUE(HasText(sheet.pages[0], "Подсказки слишком длинные"));
  ExpectUsableSheet(puzzle, sheet);

  // Noise is no picture, but its sheet still holds every clue in its place.
  const Nonogram noise = RandomPuzzle(120, 90, 1);
  ExpectUsableSheet(noise, PrintSheetOf(noise));
}

// The widths of the grid's lines across (horizontal) or down, in order, read back from the page.
std::vector<double> GridLineWidths(const PrintSheet& sheet, const SheetPage& page, bool across, int count) {
  const SheetGrid& grid = page.grids[0];
  std::vector<double> widths(std::size_t(count) + 1, -1);
  for (const SheetLine& line : page.lines) {
    if ((line.y1 == line.y2) != across) continue;
    const double index = ((across ? line.y1 - grid.top : line.x1 - grid.left)) / sheet.cellSize;
    const long nearest = std::lround(index);
    if (std::abs(index - double(nearest)) < 1e-6 && nearest >= 0 && nearest <= count)
      widths[std::size_t(nearest)] = std::max(widths[std::size_t(nearest)], line.width);
  }
  return widths;
}

TEST(PrintSheetTest, ThickLinesEveryFiveCellsFromTheTopLeftAndAtEachPartsEdges) {
  const Nonogram puzzle = Shapes(160, 40);  // parts of 30 columns: the last one 10
  const PrintSheet sheet = PrintSheetOf(puzzle);
  for (const SheetPage& page : sheet.pages) {
    const SheetGrid& grid = page.grids[0];
    const std::vector<double> down = GridLineWidths(sheet, page, false, grid.cols);
    const std::vector<double> across = GridLineWidths(sheet, page, true, grid.rows);
    const double thin = down[1], thick = down[0];
    EXPECT_GE(thick, 2.5 * thin);
    for (int col = 0; col <= grid.cols; ++col)
      EXPECT_EQ(down[std::size_t(col)], col % 5 == 0 || col == grid.cols ? thick : thin) << "column line " << col;
    for (int row = 0; row <= grid.rows; ++row)
      EXPECT_EQ(across[std::size_t(row)], row % 5 == 0 || row == grid.rows ? thick : thin) << "row line " << row;
  }
}

TEST(PrintSheetTest, TheEditSheetIsOneDrawingOfTheWholePuzzleWithTheAnswerBelow) {
  const Nonogram puzzle = Shapes(100, 100);
  const PrintSheet print = PrintSheetOf(puzzle), edit = EditSheetOf(puzzle);
  ASSERT_EQ(edit.pages.size(), 1u);
  EXPECT_EQ(edit.cellSize, print.cellSize);
  EXPECT_EQ(edit.clueSize, print.clueSize);
  const SheetPage& page = edit.pages[0];
  ASSERT_EQ(page.grids.size(), 2u);
  const SheetGrid &clued = page.grids[0], &answer = page.grids[1];
  EXPECT_EQ(clued, (SheetGrid{0, 0, 100, 100, clued.left, clued.top, false}));
  EXPECT_EQ(answer, (SheetGrid{0, 0, 100, 100, clued.left, answer.top, true}));
  EXPECT_GT(answer.top, clued.top + 100 * edit.cellSize);
  EXPECT_LE(answer.top + 100 * edit.cellSize, edit.pageHeight - kMargin);
  EXPECT_LE(clued.left + 100 * edit.cellSize, edit.pageWidth - kMargin);
  const auto heading =
      std::find_if(page.texts.begin(), page.texts.end(), [](const SheetText& t) { return t.text == "Ответ"; });
  ASSERT_NE(heading, page.texts.end());
  EXPECT_GT(heading->y, clued.top + 100 * edit.cellSize);
  EXPECT_LT(heading->y, answer.top);
}

TEST(PrintSheetTest, ALongTitleShrinksThenIsCutShort) {
  Nonogram puzzle = RandomPuzzle(5, 5, 4);
  const auto title = [&] { return PrintSheetOf(puzzle).pages[0].texts[0]; };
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

}  // namespace
}  // namespace talvek
