#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "formats/PrintSheet.h"

namespace talvek {
namespace {

Nonogram RandomPuzzle(int cols, int rows, unsigned seed) {
  std::mt19937 random(seed);
  Solution grid(cols, rows);
  for (std::uint8_t& cell : grid.cells) cell = random() % 2;
  return NonogramOf(grid, "Random");
}

// The widths of the grid's lines across (horizontal) or down, in order, read back from the page;
// the edges of the clue areas lie before the grid and are left out.
std::vector<double> GridLineWidths(const PrintSheet& sheet, const SheetPage& page, bool across, int count) {
  std::vector<double> widths(std::size_t(count) + 1, -1);
  for (const SheetLine& line : page.lines) {
    const bool horizontal = line.y1 == line.y2;
    if (horizontal != across) continue;
    const double offset = across ? line.y1 - sheet.gridTop : line.x1 - sheet.gridLeft;
    const double index = offset / sheet.cellSize;
    const long nearest = std::lround(index);
    if (std::abs(index - double(nearest)) < 1e-6 && nearest >= 0 && nearest <= count)
      widths[std::size_t(nearest)] = std::max(widths[std::size_t(nearest)], line.width);
  }
  return widths;
}

TEST(PrintSheetTest, ThickLinesEveryFiveCellsFromTheTopLeftAndAtTheEdges) {
  const Nonogram puzzle = RandomPuzzle(12, 7, 1);
  const PrintSheet sheet = PrintSheetOf(puzzle);
  ASSERT_EQ(sheet.pages.size(), 2u);
  for (const SheetPage& page : sheet.pages) {
    const std::vector<double> down = GridLineWidths(sheet, page, false, 12);
    const std::vector<double> across = GridLineWidths(sheet, page, true, 7);
    const double thin = down[1], thick = down[0];
    EXPECT_GE(thick, 2.5 * thin);
    for (int col = 0; col <= 12; ++col)
      EXPECT_EQ(down[std::size_t(col)], col % 5 == 0 || col == 12 ? thick : thin) << "column line " << col;
    for (int row = 0; row <= 7; ++row)
      EXPECT_EQ(across[std::size_t(row)], row % 5 == 0 || row == 7 ? thick : thin) << "row line " << row;
  }
}

TEST(PrintSheetTest, EveryClueStandsBesideItsLineInOrderAndAnEmptyLineShowsZero) {
  Solution grid(6, 4);
  for (const auto& [col, row] : {std::pair{0, 0}, {2, 0}, {3, 0}, {5, 0}, {1, 2}, {2, 2}, {5, 2}, {5, 3}})
    grid.At(col, row) = 1;
  const Nonogram puzzle = NonogramOf(grid);
  const PrintSheet sheet = PrintSheetOf(puzzle);
  const double cell = sheet.cellSize;
  const auto texts = [&](bool rowClues, int index) {
    std::vector<std::pair<double, std::string>> found;
    for (const SheetText& text : sheet.pages[0].texts) {
      const double along = rowClues ? text.y - sheet.gridTop : text.x - sheet.gridLeft;
      const double across = rowClues ? text.x - sheet.gridLeft : text.y - sheet.gridTop;
      if (across < 0 && along > index * cell && along < (index + 1) * cell && across > -5 * cell)
        found.emplace_back(across, text.text);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> numbers;
    for (const auto& [position, text] : found) numbers.push_back(text);
    return numbers;
  };
  EXPECT_EQ(texts(true, 0), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(texts(true, 1), (std::vector<std::string>{"0"}));
  EXPECT_EQ(texts(true, 2), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(texts(true, 3), (std::vector<std::string>{"1"}));
  EXPECT_EQ(texts(false, 2), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(texts(false, 4), (std::vector<std::string>{"0"}));
  EXPECT_EQ(texts(false, 5), (std::vector<std::string>{"1", "2"}));
}

TEST(PrintSheetTest, TheAnswerPageFillsExactlyTheGoalsCells) {
  const Nonogram puzzle = RandomPuzzle(23, 17, 2);
  const PrintSheet sheet = PrintSheetOf(puzzle);
  ASSERT_EQ(sheet.pages.size(), 2u);
  EXPECT_TRUE(sheet.pages[0].boxes.empty());
  Solution filled(23, 17);
  for (const SheetBox& box : sheet.pages[1].boxes) {
    const int row = int(std::lround((box.y - sheet.gridTop) / sheet.cellSize));
    const int first = int(std::lround((box.x - sheet.gridLeft) / sheet.cellSize));
    const int count = int(std::lround(box.width / sheet.cellSize));
    for (int col = first; col < first + count; ++col) filled.At(col, row) += 1;
  }
  EXPECT_EQ(filled, *puzzle.goal);

  Nonogram cluesOnly = puzzle;
  cluesOnly.goal.reset();
  EXPECT_EQ(PrintSheetOf(cluesOnly).pages.size(), 1u);
}

TEST(PrintSheetTest, AnySizeFitsWithinTheMarginsOfOnePage) {
  for (const auto& [cols, rows] :
       {std::pair{1, 1}, {5, 10}, {30, 24}, {120, 100}, {1001, 1}, {1, 1001}, {1001, 1001}}) {
    const Nonogram puzzle = RandomPuzzle(cols, rows, unsigned(cols + rows));
    const PrintSheet sheet = PrintSheetOf(puzzle);
    const auto inside = [](double x, double y) {
      return x >= 12 - 1e-9 && x <= PrintSheet::kPageWidth - 12 + 1e-9 && y >= 12 - 1e-9 &&
             y <= PrintSheet::kPageHeight - 12 + 1e-9;
    };
    for (const SheetPage& page : sheet.pages) {
      for (const SheetLine& line : page.lines)
        ASSERT_TRUE(inside(line.x1, line.y1) && inside(line.x2, line.y2)) << cols << "x" << rows;
      for (const SheetBox& box : page.boxes)
        ASSERT_TRUE(inside(box.x, box.y) && inside(box.x + box.width, box.y + box.height)) << cols << "x" << rows;
      for (const SheetText& text : page.texts) {
        ASSERT_TRUE(inside(text.x, text.y)) << cols << "x" << rows << " " << text.text;
        ASSERT_LE(text.size, std::max(sheet.cellSize, 6.0)) << cols << "x" << rows;
      }
    }
  }
}

TEST(PrintSheetTest, ClueFontFollowsTheCellWithALegibleFloorWhileTheCellHasRoom) {
  const auto clueSize = [](int side) {
    const PrintSheet sheet = PrintSheetOf(RandomPuzzle(side, side, 3));
    return std::pair{sheet.pages[0].texts.back().size, sheet.cellSize};
  };
  const auto [smallFont, smallCell] = clueSize(5);
  EXPECT_DOUBLE_EQ(smallFont, 0.6 * smallCell);
  const auto [midFont, midCell] = clueSize(60);
  EXPECT_GT(midFont, 0.6 * midCell);
  EXPECT_DOUBLE_EQ(midFont, 1.8);
  const auto [hugeFont, hugeCell] = clueSize(1001);
  EXPECT_LT(hugeFont, hugeCell);
}

TEST(PrintSheetTest, ALongTitleShrinksThenIsCutShort) {
  Nonogram puzzle = RandomPuzzle(5, 5, 4);
  puzzle.title = std::string(30, 'a');
  const SheetText medium = PrintSheetOf(puzzle).pages[0].texts[1];
  EXPECT_EQ(medium.text, puzzle.title);
  EXPECT_EQ(medium.size, 6);
  puzzle.title = std::string(60, 'a');
  const SheetText longer = PrintSheetOf(puzzle).pages[0].texts[1];
  EXPECT_EQ(longer.text, puzzle.title);
  EXPECT_LT(longer.size, 6);
  puzzle.title.clear();
  for (int i = 0; i < 200; ++i) puzzle.title += "ж";
  const SheetText cut = PrintSheetOf(puzzle).pages[0].texts[1];
  EXPECT_EQ(cut.size, 3);
  EXPECT_TRUE(cut.text.ends_with("ж…"));
  EXPECT_LT(cut.text.size(), puzzle.title.size());
}

}  // namespace
}  // namespace talvek
