// A puzzle too large for one page is cut into parts along the thick lines: every cut falls on a
// multiple of 5 cells, however the puzzle's size divides.

#include <gtest/gtest.h>

#include <string>

#include "formats/PrintSheet.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

TEST(SheetCutsTest, PartsAreCutAtMultiplesOfFive) {
  // Sizes that parts of even width or height would cut off the thick lines.
  const std::pair<int, int> sizes[] = {{63, 47}, {161, 40}, {200, 200}, {333, 271}};
  for (const auto& [cols, rows] : sizes) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    const PrintSheet sheet = PrintSheetOf(NonogramOf(test::ShapesSolution(cols, rows), "Shapes"));
    ASSERT_EQ(sheet.puzzles.size(), 1u);
    const SheetPuzzlePrint& print = sheet.puzzles[0];
    int parts = 0;
    for (int index = print.firstPage; index < print.firstPage + print.pages; ++index) {
      const SheetPage& page = sheet.pages.at(std::size_t(index));
      if (page.grids.empty()) continue;  // the map, or clues on a page of their own
      ++parts;
      const SheetGrid& part = page.grids.at(0);
      EXPECT_EQ(part.firstCol % 5, 0) << part.firstCol;
      EXPECT_EQ(part.firstRow % 5, 0) << part.firstRow;
      // A part ends on a thick line too, or at the puzzle's edge.
      EXPECT_TRUE((part.firstCol + part.cols) % 5 == 0 || part.firstCol + part.cols == cols);
      EXPECT_TRUE((part.firstRow + part.rows) % 5 == 0 || part.firstRow + part.rows == rows);
    }
    EXPECT_GT(parts, 1) << "cut into parts";
  }
}

}  // namespace
}  // namespace talvek
