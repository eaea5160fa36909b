// GIF pictures: the first frame, plain or interlaced, with a global or local palette and a
// transparent colour, read as Qt reads it; a frame smaller than its screen on white; cut and
// damaged files refused with their cause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/BombPictures.h"
#include "tests/support/GifWriter.h"
#include "tests/support/QtPixels.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

using test::GifPicture;

GifPicture Frame(int width, int height) {
  GifPicture gif;
  gif.screenWidth = gif.width = width, gif.screenHeight = gif.height = height;
  gif.palette = {{255, 255, 255}, {0, 0, 0}, {254, 255, 255}, {200, 30, 90}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) gif.indexes.push_back(std::uint8_t((x / 3 + y / 2 + x * y) % 4));
  return gif;
}

struct GifCase {
  const char* name;
  bool interlaced, localPalette, transparent;
};

class GifKinds : public testing::TestWithParam<GifCase> {};

TEST_P(GifKinds, FirstFrameReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  GifPicture gif = Frame(37, 29);
  gif.interlaced = GetParam().interlaced, gif.localPalette = GetParam().localPalette;
  if (GetParam().transparent) gif.transparent = 3;
  gif.secondFrame = true;
  test::ExpectReadAsQtReadsAndConverted(test::EncodeGif(gif), "picture.gif", {1, 3});
}

INSTANTIATE_TEST_SUITE_P(Kinds, GifKinds,
                         testing::Values(GifCase{"plain", false, false, false},
                                         GifCase{"interlaced", true, false, false},
                                         GifCase{"local_palette", false, true, false},
                                         GifCase{"transparent_interlaced", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Around the frame white, whatever the palette holds: one past a small palette, a white entry
// of a full one, or painted where a full one has no white; a frame that runs off the screen cut.
TEST(GifReader, ScreenOutsideTheFrameIsWhite) {
  std::vector<Rgb> full(256);
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = {std::uint8_t(i), 0, std::uint8_t(255 - i)};
  std::vector<Rgb> fullWithWhite = full;
  fullWithWhite[200] = {255, 255, 255};
  for (const std::vector<Rgb>& palette : {std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}, full, fullWithWhite})
    for (bool interlaced : {false, true})
      for (int left : {5, 8}) {
        SCOPED_TRACE(std::to_string(palette.size()) + (interlaced ? " interlaced" : "") + " at " +
                     std::to_string(left));
        GifPicture gif = Frame(4, 3);
        gif.palette = palette;
        gif.indexes.assign(12, 0);  // black, or the full palettes' blue
        gif.interlaced = interlaced;
        gif.screenWidth = 10, gif.screenHeight = 6, gif.left = left, gif.top = 2;
        test::TestPicture expected(10, 6);
        expected.Fill(left, 2, std::min(4, 10 - left), 3, palette[0]);
        test::ExpectReadAndConverted(test::EncodeGif(gif), "frame.gif", {1, 2}, expected);
      }
}

// A GIF's codes may name an index past its palette: refused whether the frame fills the screen
// or not, and kept as a white mask or not.
TEST(GifReader, RefusesAnIndexPastThePalette) {
  test::TempDir dir;
  for (bool interlaced : {false, true}) {
    test::WriteConstantGif(dir / "one colour.gif", 40, 30, interlaced);
    std::vector<std::uint8_t> gif = test::ReadBytes(dir / "one colour.gif");
    // The first code after the clear (bits 3 to 5 of the first byte of data) from index 0 to 2,
    // past the palette of 2; every later code repeats it.
    gif[31] |= 2 << 3;
    EXPECT_EQ(test::RefusalOf(gif, "bad.gif"), FaultCause::IndexPastPalette);
    gif[6] = 50;  // a screen wider than the frame
    EXPECT_EQ(test::RefusalOf(gif, "bad.gif"), FaultCause::IndexPastPalette);
    test::WriteBytes(dir / "bad.gif", gif);
    try {
      ConvertPicture(1, dir / "bad.gif");
      ADD_FAILURE() << "converted";
    } catch (const PictureError& error) {
      EXPECT_EQ(error.Cause(), FaultCause::IndexPastPalette);
    }
  }
}

TEST(GifReader, RefusesCutAndDamagedFiles) {
  for (bool interlaced : {false, true}) {
    GifPicture gif = Frame(40, 30);
    gif.interlaced = interlaced;
    const std::vector<std::uint8_t> good = test::EncodeGif(gif);
    ASSERT_EQ(test::RefusalOf(good, "bad.gif"), std::nullopt);
    const auto cut = [&](std::size_t size) {
      return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size));
    };
    EXPECT_EQ(test::RefusalOf(cut(10), "bad.gif"), FaultCause::HeaderCut);
    EXPECT_EQ(test::RefusalOf(cut(good.size() - 40), "bad.gif"), FaultCause::PixelsCutShort);
    std::vector<std::uint8_t> noFrame(good.begin(), good.begin() + 13 + 3 * 4);  // header and palette
    noFrame.push_back(';');
    EXPECT_EQ(test::RefusalOf(noFrame, "bad.gif"), FaultCause::GifNoFrame);
  }
}

}  // namespace
}  // namespace talvek
