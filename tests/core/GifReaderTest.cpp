// GIF pictures: the first frame, plain or interlaced, with a global or local palette and a
// transparent colour, read as Qt reads it; a frame smaller than its screen on white; cut and
// damaged files refused with their cause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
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

TEST(GifReader, ScreenOutsideTheFrameIsWhite) {
  GifPicture gif = Frame(4, 3);
  for (std::uint8_t& index : gif.indexes) index = 1;  // black
  gif.screenWidth = 10, gif.screenHeight = 6, gif.left = 5, gif.top = 2;
  const std::vector<std::uint8_t> bytes = test::EncodeGif(gif);
  PixelSource source(bytes, "frame.gif", PictureCodecs());
  test::TestPicture expected(10, 6);
  expected.Fill(5, 2, 4, 3, test::kBlack);
  EXPECT_EQ(test::FirstDifference(test::ReadBack(source), expected), "");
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
