#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "picture/PictureError.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/GridPuzzle.h"
#include "puzzle/JcpFile.h"
#include "puzzle/SizePreviewText.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorUnits.h"

namespace talvek {
namespace {

using test::kBlack;
using test::kWhite;
using test::TempDir;
using test::TestPicture;

void ExpectGridIs(const std::vector<std::vector<int>>& expected) {
  ASSERT_EQ(PuzzleGrid.Cols, int(expected.size()));
  for (int col = 0; col < PuzzleGrid.Cols; ++col) {
    ASSERT_EQ(PuzzleGrid.Rows, int(expected[std::size_t(col)].size()));
    for (int row = 0; row < PuzzleGrid.Rows; ++row)
      ASSERT_EQ(PuzzleGrid.Cells[col][row], expected[std::size_t(col)][std::size_t(row)])
          << "cell " << col << "," << row;
  }
}

class ConvertPictureTest : public ::testing::Test {
 protected:
  std::filesystem::path Save(const TestPicture& picture, const std::string& name = "picture.bmp") {
    const auto file = dir_ / name;
    test::WriteBytes(file, test::EncodeBmp24(picture));
    return file;
  }
  TempDir dir_;
};

struct BlockCase {
  const char* what;
  int k;
  int whitePixels;  // the first pixels of the block, in reading order, are white
  Rgb rest;
  int filled;
};

TEST_F(ConvertPictureTest, BlockIsFilledWhenFewerThanHalfItsPixelsArePureWhite) {
  const BlockCase cases[] = {
      {"all white", 10, 100, kBlack, 0},
      {"all black", 10, 0, kBlack, 1},
      {"exactly half white", 10, 50, kBlack, 0},
      {"one white pixel fewer than half", 10, 49, kBlack, 1},
      {"nearly white counts as dark", 10, 0, Rgb{254, 255, 255}, 1},
      {"nearly white in blue counts as dark", 10, 0, Rgb{255, 255, 254}, 1},
      {"odd block, just under half", 3, 4, kBlack, 1},
      {"odd block, just over half", 3, 5, kBlack, 0},
      {"one pixel cells, white", 1, 1, kBlack, 0},
      {"one pixel cells, dark", 1, 0, kBlack, 1},
      {"largest coefficient, half white", 200, 20000, kBlack, 0},
      {"largest coefficient, under half", 200, 19999, kBlack, 1},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestPicture picture(c.k, c.k, c.rest);
    for (int i = 0; i < c.whitePixels; ++i) picture.at(i % c.k, i / c.k) = kWhite;
    CellWhites whites;
    ConvertPicture(c.k, Save(picture), whites);
    ASSERT_EQ(PuzzleGrid.Cols, 1);
    ASSERT_EQ(PuzzleGrid.Rows, 1);
    EXPECT_EQ(PuzzleGrid.Cells[0][0], c.filled);
    EXPECT_EQ(whites.k, c.k);
    ASSERT_EQ(whites.counts.size(), 1u);
    EXPECT_EQ(whites.At(0, 0), c.whitePixels);
  }
}

TEST_F(ConvertPictureTest, WholeBlocksOnlyAndLeftoverPixelsPlayNoPart) {
  struct SizeCase {
    int width, height, k, cols, rows;
  };
  const SizeCase cases[] = {
      {100, 100, 10, 10, 10}, {105, 99, 10, 10, 9}, {9, 9, 10, 0, 0}, {25, 7, 5, 5, 1}, {1, 1, 1, 1, 1},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " k=" + std::to_string(c.k));
    TestPicture picture(c.width, c.height, kBlack);
    // Leftover columns and rows are white; if they counted, edge cells would turn empty.
    picture.Fill(c.cols * c.k, 0, c.width - c.cols * c.k, c.height, kWhite);
    picture.Fill(0, c.rows * c.k, c.width, c.height - c.rows * c.k, kWhite);
    ConvertPicture(c.k, Save(picture));
    EXPECT_EQ(PuzzleGrid.Cols, c.cols);
    EXPECT_EQ(PuzzleGrid.Rows, c.rows);
    for (int col = 0; col < c.cols; ++col)
      for (int row = 0; row < c.rows; ++row) ASSERT_EQ(PuzzleGrid.Cells[col][row], 1);
  }
}

TEST_F(ConvertPictureTest, CellsLandInTheirColumnAndRow) {
  // An asymmetric shape catches swapped axes and upside-down rows.
  TestPicture picture(40, 30);
  picture.Fill(0, 0, 10, 10, kBlack);    // top-left
  picture.Fill(30, 10, 10, 10, kBlack);  // right, middle row
  picture.Fill(10, 20, 20, 10, kBlack);  // bottom, two cells
  ConvertPicture(10, Save(picture));
  ExpectGridIs({{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}});
}

TEST_F(ConvertPictureTest, SmallerConversionLeavesCellsOutsideItsBlock) {
  ConvertPicture(1, Save(TestPicture(20, 20, kBlack), "big.bmp"));
  ConvertPicture(1, Save(TestPicture(5, 5, kWhite), "small.bmp"));
  EXPECT_EQ(PuzzleGrid.Cols, 5);
  EXPECT_EQ(PuzzleGrid.Rows, 5);
  EXPECT_EQ(PuzzleGrid.Cells[4][4], 0);
  EXPECT_EQ(PuzzleGrid.Cells[5][0], 1);
  EXPECT_EQ(PuzzleGrid.Cells[0][5], 1);
  EXPECT_EQ(PuzzleGrid.Cells[19][19], 1);
}

TEST_F(ConvertPictureTest, LargePictureGivesTheSameGridAndCountsAsCountingEveryPixel) {
  // Large enough to be shared between threads; the height leaves rows outside the last
  // band, which a bottom-up file stores first.
  TestPicture picture(2101, 2053);
  std::uint32_t noise = 12345;
  for (Rgb& pixel : picture.pixels) {
    noise = noise * 1103515245 + 12345;
    if ((noise >> 16) % 3 == 0) pixel = kBlack;
  }
  picture.Fill(0, 0, 700, 700, kBlack);

  test::BmpFormat topDown;
  topDown.topDown = true;
  test::BmpFormat rle8;  // read in one pass: its rows cannot be sought
  rle8.bitCount = 8;
  rle8.compression = test::BmpFormat::kRle8;
  rle8.palette = {kWhite, kBlack};
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"bottom-up", test::EncodeBmp24(picture)},
      {"top-down", test::EncodeBmp(picture, topDown)},
      {"rle8", test::EncodeBmp(picture, rle8)},
  };
  for (const auto& [what, bytes] : files) {
    test::WriteBytes(dir_ / "large.bmp", bytes);
    for (int k : {7, 10}) {
      SCOPED_TRACE(std::string(what) + " k=" + std::to_string(k));
      const std::string expected = test::ReferencePuzzle(picture, k);
      const std::vector<std::uint32_t> expectedWhites = test::ReferenceWhiteCounts(picture, k);
      test::ForEachVectorUnit([&] {
        ConvertPicture(k, dir_ / "large.bmp");
        EXPECT_EQ(PuzzleFileText(PuzzleGrid), expected);
        CellWhites whites;
        ConvertPicture(k, dir_ / "large.bmp", whites);
        EXPECT_EQ(PuzzleFileText(PuzzleGrid), expected);
        EXPECT_EQ(std::vector<std::uint32_t>(whites.counts.begin(), whites.counts.end()), expectedWhites);
        EXPECT_EQ(whites.cols * whites.rows, std::int32_t(expectedWhites.size()));
      });
    }
  }
}

TEST_F(ConvertPictureTest, PictureOverTheGridBoundIsRefusedBeforeTheGridChanges) {
  ConvertPicture(1, Save(TestPicture(3, 3, kBlack), "before.bmp"));
  try {
    ConvertPicture(1, Save(TestPicture(1002, 4, kBlack), "wide.bmp"));
    FAIL() << "a 1002-column puzzle was accepted";
  } catch (const PictureError& error) {
    EXPECT_EQ(error.Fault(), PictureFault::TooBig);
    const std::string message = error.what();
    EXPECT_NE(message.find("1002x4"), std::string::npos) << message;
    EXPECT_NE(message.find("1001x1001"), std::string::npos) << message;
    EXPECT_NE(message.find("не меньше 2"), std::string::npos) << message;
  }
  EXPECT_EQ(PuzzleGrid.Cols, 3);
  EXPECT_EQ(PuzzleGrid.Rows, 3);

  ConvertPicture(1, Save(TestPicture(1001, 1001, kWhite), "largest.bmp"));
  EXPECT_EQ(PuzzleGrid.Cols, 1001);
  EXPECT_EQ(PuzzleGrid.Rows, 1001);
  EXPECT_EQ(PuzzleGrid.Cells[1000][1000], 0);
}

TEST_F(ConvertPictureTest, FailedConversionLeavesTheGridAndCountsAsTheyWere) {
  CellWhites whites;
  ConvertPicture(1, Save(TestPicture(4, 2, kBlack)), whites);
  std::vector<std::uint8_t> truncated = test::EncodeBmp24(TestPicture(40, 40, kWhite));
  truncated.resize(truncated.size() / 2);
  test::WriteBytes(dir_ / "truncated.bmp", truncated);

  EXPECT_THROW(ConvertPicture(10, dir_ / "missing.bmp"), PictureError);
  EXPECT_THROW(ConvertPicture(10, dir_ / "truncated.bmp"), PictureError);
  EXPECT_THROW(ConvertPicture(0, dir_ / "picture.bmp"), std::invalid_argument);
  EXPECT_THROW(ConvertPicture(201, dir_ / "picture.bmp"), std::invalid_argument);
  EXPECT_THROW(ConvertPicture(10, dir_ / "truncated.bmp", whites), PictureError);
  EXPECT_EQ(whites.cols, 4);
  EXPECT_EQ(whites.counts, std::vector<std::uint16_t>(8, 0));
  EXPECT_EQ(PuzzleGrid.Cols, 4);
  EXPECT_EQ(PuzzleGrid.Rows, 2);
  EXPECT_EQ(PuzzleGrid.Cells[3][1], 1);
}

TEST_F(ConvertPictureTest, UnicodeFileNamesWork) {
  ConvertPicture(2, Save(TestPicture(4, 2, kBlack), "кот на крыше.bmp"));
  EXPECT_EQ(PuzzleGrid.Cols, 2);
  EXPECT_EQ(PuzzleGrid.Cells[1][0], 1);
}

TEST(CellWhitesTest, FlipCostIsTheDistanceOfTheWhiteShareFromOneHalf) {
  EXPECT_FLOAT_EQ(FlipCost(50, 10), 0.0f);
  EXPECT_FLOAT_EQ(FlipCost(49, 10), 0.02f);
  EXPECT_FLOAT_EQ(FlipCost(0, 10), 1.0f);
  EXPECT_FLOAT_EQ(FlipCost(100, 10), 1.0f);
  EXPECT_FLOAT_EQ(FlipCost(0, 1), FlipCost(1, 1));
  EXPECT_FLOAT_EQ(FlipCost(40000, 200), 1.0f);
}

TEST(FillShareTest, HalfIsTheProgramsRuleForEveryCount) {
  for (const int k : {1, 2, 3, 10, 199, 200})
    for (std::uint32_t white = 0; white <= std::uint32_t(k * k); ++white)
      ASSERT_EQ(FillShare().Filled(white, k), IsCellFilled(white, k)) << "k " << k << ", white " << white;
  EXPECT_THROW(FillShare(0), std::invalid_argument);
  EXPECT_THROW(FillShare(100), std::invalid_argument);
}

TEST(FillShareTest, CellIsFilledWhenMoreThanTheShareIsDark) {
  // A block of 10 x 10 with 25 dark pixels: 25 % is not more than 25 %.
  EXPECT_FALSE(FillShare(25).Filled(75, 10));
  EXPECT_TRUE(FillShare(25).Filled(74, 10));
  EXPECT_TRUE(FillShare(1).Filled(98, 10));
  EXPECT_FALSE(FillShare(1).Filled(99, 10));
  EXPECT_FALSE(FillShare(99).Filled(1, 10));
  EXPECT_TRUE(FillShare(99).Filled(0, 10));
}

TEST(CellWhitesTest, FlipCostIsTheDistanceFromTheShareInUse) {
  for (std::uint32_t white = 0; white <= 100; ++white) ASSERT_EQ(FlipCost(white, 10, FillShare()), FlipCost(white, 10));
  const FillShare quarter(25);
  EXPECT_FLOAT_EQ(FlipCost(75, 10, quarter), 0.0f);         // exactly at the share
  EXPECT_FLOAT_EQ(FlipCost(100, 10, quarter), 1.0f);        // all white
  EXPECT_FLOAT_EQ(FlipCost(0, 10, quarter), 1.0f);          // all dark
  EXPECT_FLOAT_EQ(FlipCost(50, 10, quarter), 1.0f / 3.0f);  // half dark: a third of the way from 25 % to all
  EXPECT_FLOAT_EQ(FlipCost(85, 10, quarter), 0.4f);         // 15 % dark: 10 of the 25 points to all white
  CellWhites whites{10, 2, 1, {75, 0}, quarter};
  EXPECT_EQ(FlipCosts(whites), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(ConvertPictureTest, LowerFillShareKeepsAOnePixelLine) {
  TestPicture picture(12, 6, kWhite);
  picture.Fill(4, 0, 1, 6, kBlack);  // one pixel wide, a third of each block it crosses
  const auto file = Save(picture);
  ConvertPicture(3, file, CellRule{});
  ExpectGridIs({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  CellWhites whites;
  ConvertPicture(3, file, whites, CellRule{WhiteLevel(), FillShare(25), false});
  ExpectGridIs({{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  EXPECT_EQ(whites.fill, FillShare(25));
}

TEST_F(ConvertPictureTest, TrimDropsTheEmptyEdgesOfTheGridAndOfItsCounts) {
  TestPicture picture(50, 40, kWhite);
  picture.Fill(10, 20, 20, 10, kBlack);  // cells 1..2 x 2
  picture.Fill(20, 10, 1, 1, kBlack);    // one dark pixel in cell 2,1: its count shows the crop
  const auto file = Save(picture);
  const CellRule trim{WhiteLevel(), FillShare(), true};
  CellWhites whites;
  ConvertPicture(10, file, whites, trim);
  ExpectGridIs({{1}, {1}});
  EXPECT_EQ(whites.cols, 2);
  EXPECT_EQ(whites.rows, 1);
  EXPECT_EQ(whites.counts, (std::vector<std::uint16_t>{0, 0}));
  const Solution cells = PictureCells(10, file, trim);
  EXPECT_EQ(cells.cols, 2);
  EXPECT_EQ(cells.cells, (std::vector<std::uint8_t>{1, 1}));

  // Cells beyond a word of 64, and a column left of the box's, moved left.
  TestPicture wide(140, 3, kWhite);
  wide.Fill(70, 1, 1, 1, kBlack);
  wide.Fill(130, 2, 1, 1, kBlack);
  ConvertPicture(1, Save(wide, "wide.bmp"), trim);
  EXPECT_EQ(PuzzleGrid.Cols, 61);
  EXPECT_EQ(PuzzleGrid.Rows, 2);
  EXPECT_EQ(PuzzleGrid.Cells[0][0], 1);
  EXPECT_EQ(PuzzleGrid.Cells[60][1], 1);
  EXPECT_EQ(PuzzleGrid.Cells[60][0], 0);
  EXPECT_EQ(PictureCells(1, dir_ / "wide.bmp", trim), SolutionOf(PuzzleGrid));

  // A grid without a filled cell has no edges to drop.
  ConvertPicture(10, Save(TestPicture(30, 20, kWhite), "white.bmp"), trim);
  EXPECT_EQ(PuzzleGrid.Cols, 3);
  EXPECT_EQ(PuzzleGrid.Rows, 2);
}

TEST_F(ConvertPictureTest, PictureCellsAreTheConversionsWithoutTouchingTheGrid) {
  TestPicture picture(35, 25, kWhite);
  picture.Fill(0, 0, 17, 9, kBlack);
  picture.Fill(20, 12, 15, 13, Rgb{200, 200, 200});
  const auto file = Save(picture);
  for (const CellRule& rule : {CellRule{}, CellRule{WhiteLevel(150), FillShare(30), false}}) {
    ConvertPicture(1, Save(TestPicture(3, 3, kBlack), "other.bmp"));
    const Solution cells = PictureCells(5, file, rule);
    EXPECT_EQ(PuzzleGrid.Cols, 3);
    ConvertPicture(5, file, rule);
    EXPECT_EQ(cells, SolutionOf(PuzzleGrid));
  }
}

TEST(SizePreviewTextTest, NamesColumnsByRowsWithIntegerDivision) {
  EXPECT_EQ(SizePreviewText(100, 80, 10), "10x8");
  EXPECT_EQ(SizePreviewText(100, 80, 11), "9x7");
  EXPECT_EQ(SizePreviewText(0, 0, 10), "0x0");
  EXPECT_EQ(SizePreviewText(2000, 1000, 1), "2000x1000");
  EXPECT_THROW(SizePreviewText(100, 80, 0), std::domain_error);
}

}  // namespace
}  // namespace talvek
