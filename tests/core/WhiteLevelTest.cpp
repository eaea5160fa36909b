// The white level for photographs: the rule itself, every row layout counting at a level, the
// conversion and the preview at 255, at a level and at "auto", and Otsu's choice.

#include <gtest/gtest.h>

#include <stdexcept>

#include "bands/BandBlocks.h"
#include "bands/WhiteLevel.h"
#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"
#include "puzzle/AutoWhiteLevel.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

using test::TestPicture;

TEST(WhiteLevel, IsTheRoundedLumaAndPureWhiteOnlyAt255) {
  struct Case {
    Rgb colour;
    int lightness;
  };
  const Case cases[] = {
      {{255, 255, 255}, 255}, {{254, 255, 255}, 255}, {{0, 0, 0}, 0},    {{255, 0, 0}, 76},
      {{0, 255, 0}, 150},     {{0, 0, 255}, 29},      {{1, 123, 0}, 73},  // 72.5 rounds up
      {{128, 128, 128}, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lightness(c.colour), c.lightness);
    if (c.lightness < WhiteLevel::kLowest || c.lightness >= WhiteLevel::kPureWhite) continue;
    EXPECT_TRUE(WhiteLevel(c.lightness).IsWhite(c.colour));
    EXPECT_FALSE(WhiteLevel(c.lightness + 1).IsWhite(c.colour));
  }
  EXPECT_FALSE(WhiteLevel(1).IsWhite({0, 0, 0}));
  EXPECT_FALSE(WhiteLevel().IsWhite({254, 255, 255}));  // the grid's own rule: pure white only
  EXPECT_TRUE(WhiteLevel(254).IsWhite({254, 255, 255}));
  EXPECT_EQ(WhiteLevel().Level(), 255);
  EXPECT_THROW(WhiteLevel(0), std::invalid_argument);
  EXPECT_THROW(WhiteLevel(256), std::invalid_argument);
}

// Greys and colours on both sides of the level, in every layout's own loops.
TEST(WhiteLevel, EveryRowLayoutCountsThePixelsWhiteAtTheLevel) {
  const std::vector<Rgb> palette = {{0, 0, 0},   {255, 255, 255}, {200, 200, 200}, {199, 199, 199},
                                    {255, 0, 0}, {0, 255, 0},     {180, 220, 210}, {250, 250, 100}};
  TestPicture picture(45, 9);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.at(x, y) = palette[std::size_t(x * 7 + y * 3) % palette.size()];
  test::BmpFormat indexed4, indexed8, rle8, masked16;
  indexed4.bitCount = 4, indexed8.bitCount = rle8.bitCount = 8;
  indexed4.palette = indexed8.palette = rle8.palette = palette;
  rle8.compression = test::BmpFormat::kRle8;
  masked16.bitCount = 16, masked16.compression = test::BmpFormat::kBitFields;
  masked16.red = 0xF800, masked16.green = 0x07E0, masked16.blue = 0x001F;
  const std::vector<std::uint8_t> files[] = {test::EncodeBmp24(picture), test::EncodeBmp(picture, indexed4),
                                             test::EncodeBmp(picture, indexed8), test::EncodeBmp(picture, rle8),
                                             test::EncodeBmp(picture, masked16)};
  for (const std::vector<std::uint8_t>& bytes : files)
    for (int level : {200, 150, 30}) {
      PixelSource source(bytes, "layout.bmp", PictureCodecs());
      test::ExpectWhiteCountsMatchColours(source, EvenEdges(4, source.Width() / 4), 3, WhiteLevel(level));
    }
}

// A photograph of a dark shape on a light ground, never pure white: at 255 every cell is
// filled; a level or auto between the tones gives the shape.
TestPicture TwoTonePhotograph() {
  TestPicture picture(80, 60);
  std::uint32_t seed = 7;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      seed = seed * 1103515245 + 12345;
      const int noise = int(seed >> 27) - 16;
      const bool dark = x >= 20 && x < 50 && y >= 10 && y < 40;
      const std::uint8_t value = std::uint8_t((dark ? 60 : 215) + noise);
      picture.at(x, y) = {value, std::uint8_t(value + 3), std::uint8_t(value - 4)};
    }
  return picture;
}

TEST(WhiteLevel, ConvertsAtTheDefaultAtALevelAndAtAuto) {
  test::TempDir dir;
  const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(TwoTonePhotograph(), test::JpegKind::Baseline, 85);
  test::WriteBytes(dir / "photo.jpg", jpeg);
  PixelSource source(jpeg, "photo.jpg", PictureCodecs());
  const TestPicture pixels = test::ReadBack(source);

  const WhiteLevel automatic = AutoWhiteLevel(dir / "photo.jpg");
  EXPECT_GT(automatic.Level(), 100);
  EXPECT_LT(automatic.Level(), 180);
  for (WhiteLevel level : {WhiteLevel(), WhiteLevel(140), automatic}) {
    ConvertPicture(10, dir / "photo.jpg", level);
    EXPECT_EQ(PuzzleFileText(PuzzleGrid), test::ReferencePuzzle(pixels, 10, level)) << level.Level();
  }
  ConvertPicture(10, dir / "photo.jpg");
  std::string allFilled;
  for (int row = 0; row < 6; ++row) allFilled += "11111111\r\n";
  EXPECT_EQ(PuzzleFileText(PuzzleGrid), allFilled);
  ConvertPicture(10, dir / "photo.jpg", automatic);
  EXPECT_EQ(PuzzleFileText(PuzzleGrid), "00000000\r\n00111000\r\n00111000\r\n00111000\r\n00000000\r\n00000000\r\n");
}

TEST(WhiteLevel, OtsuSplitsBetweenTwoTonesAndKeepsPureWhiteForOne) {
  LightnessHistogram twoTones{};
  twoTones[40] = 1000, twoTones[220] = 3000;
  EXPECT_EQ(OtsuLevel(twoTones).Level(), 130);  // the middle of the splits that are all as good
  LightnessHistogram oneTone{};
  oneTone[128] = 500;
  EXPECT_EQ(OtsuLevel(oneTone), WhiteLevel());
  EXPECT_EQ(OtsuLevel(LightnessHistogram{}), WhiteLevel());
}

// The preview shows where white begins: the pixels white at the level are averaged as white.
TEST(WhiteLevel, PreviewAveragesThePixelsWhiteAtTheLevelAsWhite) {
  const TestPicture picture = TwoTonePhotograph();
  const std::vector<std::uint8_t> bytes = test::EncodeBmp24(picture);
  TestPicture whitened = picture;
  for (Rgb& colour : whitened.pixels)
    if (WhiteLevel(140).IsWhite(colour)) colour = test::kWhite;
  for (const auto& [level, expected] : {std::pair{WhiteLevel(), &picture}, {WhiteLevel(140), &whitened}}) {
    PixelSource source(bytes, "photo.bmp", PictureCodecs());
    EXPECT_EQ(ScaleDown("photo.bmp", source, 8, 6, level), test::ReferenceScaleDown(*expected, 8, 6));
  }
}

}  // namespace
}  // namespace talvek
