/*
 * Checks how puzzle files are named, turned into text and saved: the name gets its extension, the
 * grid becomes rows of 1 and 0, and the writer puts those bytes on disk. Small grids are drawn as
 * strings through one helper, while the large ones are filled cell by cell together with the text
 * expected of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "puzzle/JcpFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorUnits.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

// Builds a grid from a picture in which # is a filled cell. The first string sets the width, so
// the others must be at least as long; cells are indexed column first.
std::unique_ptr<TPuzzleGrid> Grid(std::vector<std::string> rows) {
  auto grid = std::make_unique<TPuzzleGrid>();
  grid->Rows = int(rows.size());
  grid->Cols = rows.empty() ? 0 : int(rows[0].size());
  for (int row = 0; row < grid->Rows; ++row)
    for (int col = 0; col < grid->Cols; ++col) grid->Cells[col][row] = rows[std::size_t(row)][std::size_t(col)] == '#';
  return grid;
}

TEST(MakePuzzleFileNameTest, AppendsTheExtensionUnlessTheNameHoldsIt) {
  const std::pair<const char8_t*, const char8_t*> cases[] = {
      {u8"/home/user/Puzzles/cat", u8"/home/user/Puzzles/cat.jcp"},
      {u8"cat.jcp", u8"cat.jcp"},
      {u8"cat.JCP", u8"cat.JCP.jcp"},  // the search is case-sensitive
      {u8"my.jcp.old", u8"my.jcp.old"},
      {u8"кот", u8"кот.jcp"},
      {u8"folder.jcp/cat", u8"folder.jcp/cat"},  // anywhere in the name, folders too
  };
  // The cast is needed because C++20 streams refuse char8_t text.
  for (const auto& [chosen, expected] : cases)
    EXPECT_EQ(MakePuzzleFileName(chosen), fs::path(expected)) << (const char*)chosen;
}

TEST(PuzzleFileTextTest, OneLineOfDigitsPerRowEachEndedByCarriageReturnLineFeed) {
  EXPECT_EQ(PuzzleFileText(*Grid({"#.#", ".#."})), "101\r\n010\r\n");
  EXPECT_EQ(PuzzleFileText(*Grid({})), "");

  auto noColumns = Grid({});
  noColumns->Rows = 3;
  EXPECT_EQ(PuzzleFileText(*noColumns), "\r\n\r\n\r\n");

  const std::string filled = PuzzleFileText(*Grid(std::vector<std::string>(10, "##########")));
  EXPECT_EQ(filled.size(), 120u);
  EXPECT_EQ(filled.substr(0, 12), "1111111111\r\n");
}

// Grids of whole and part tiles of 64 x 64 cells, the way the text is made, against the
// digits written cell by cell.
TEST(PuzzleFileTextTest, LargeGridsCellByCell) {
  // 130x75 leaves part tiles on both sides (130 = 2*64 + 2, 75 = 64 + 11), 64x64 is exactly one
  // tile, and 65x1 goes one column past it.
  for (const auto& [cols, rows] : {std::pair{130, 75}, {64, 64}, {1001, 1001}, {65, 1}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    auto grid = std::make_unique<TPuzzleGrid>();
    grid->Cols = cols;
    grid->Rows = rows;
    // A fixed seed gives the same cells on each run. Bit 16 is taken because the lowest bits of
    // such a generator repeat quickly.
    std::uint32_t noise = 7;
    std::string expected;
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        noise = noise * 1103515245 + 12345;
        grid->Cells[col][row] = (noise >> 16) % 2;
        expected += grid->Cells[col][row] ? '1' : '0';
      }
      expected += "\r\n";
    }
    test::ForEachVectorUnit([&] { EXPECT_EQ(PuzzleFileText(*grid), expected); });
  }
}

TEST(PuzzleFileTextTest, ReadsOnlyTheMeaningfulBlock) {
  auto grid = Grid({"#.", ".#"});
  grid->Cells[2][0] = 1;  // left over from a larger puzzle
  grid->Cells[0][2] = 1;
  EXPECT_EQ(PuzzleFileText(*grid), "10\r\n01\r\n");
}

TEST(PuzzleFileWriterTest, WritesAndReplacesTheFileWithExactlyTheGridsBytes) {
  test::TempDir dir;
  const fs::path file = dir / u8"мой кроссворд.jcp";
  PuzzleFileWriter::Write(file, *Grid({"###", "###", "###"}));
  EXPECT_EQ(test::FileText(file), "111\r\n111\r\n111\r\n");
  // Four bytes replace fifteen, so a tail of the old file would show up here.
  PuzzleFileWriter::Write(file, *Grid({"#."}));
  EXPECT_EQ(test::FileText(file), "10\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "a temporary file was left";
}

}  // namespace
}  // namespace talvek
