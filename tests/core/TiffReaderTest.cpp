// TIFF pictures in strips and tiles, in the common kinds and compressions: read as Qt reads
// them (the same library underneath, under the same rule) and converted to the grid of those
// pixels; cut and damaged files refused with their cause.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/QtPixels.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiffWriter.h"

namespace talvek {
namespace {

using test::TiffFormat;

test::TestPicture Drawing() {
  test::TestPicture picture(53, 38);
  picture.Fill(6, 6, 20, 14, test::kBlack);
  const Rgb colours[] = {{200, 40, 40}, {254, 255, 255}, {40, 200, 90}, {0, 0, 0}};
  for (int y = 24; y < 38; ++y)
    for (int x = 0; x < 40; ++x) picture.at(x, y) = colours[std::size_t(x / 5 + y) % 4];
  return picture;
}

struct TiffCase {
  const char* name;
  TiffFormat format;
};

class TiffKinds : public testing::TestWithParam<TiffCase> {};

TEST_P(TiffKinds, ReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  test::TempDir dir;
  const test::TestPicture drawing = Drawing();
  std::vector<std::uint8_t> alpha(drawing.pixels.size(), 255);
  for (std::size_t i = 0; i < alpha.size(); i += 4) alpha[i] = i % 3 == 0 ? 0 : 255;
  test::ExpectReadAsQtReadsAndConverted(test::EncodeTiff(drawing, GetParam().format, dir.path(), alpha), "picture.tif",
                                        {1, 4});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TiffKinds,
                         testing::Values(TiffCase{"rgb_strips", {TiffFormat::Rgb, COMPRESSION_NONE, false}},
                                         TiffCase{"rgb_lzw_tiles", {TiffFormat::Rgb, COMPRESSION_LZW, true}},
                                         TiffCase{"rgb_deflate", {TiffFormat::Rgb, COMPRESSION_ADOBE_DEFLATE, false}},
                                         TiffCase{"rgba_packbits", {TiffFormat::RgbAlpha, COMPRESSION_PACKBITS, false}},
                                         TiffCase{"grey_lzw_tiles", {TiffFormat::Grey, COMPRESSION_LZW, true}},
                                         TiffCase{"bilevel_fax", {TiffFormat::Bilevel, COMPRESSION_CCITTFAX4, false}},
                                         TiffCase{"palette_deflate",
                                                  {TiffFormat::Palette, COMPRESSION_ADOBE_DEFLATE, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TiffReader, RefusesCutAndDamagedFiles) {
  test::TempDir dir;
  for (bool tiled : {false, true}) {
    const std::vector<std::uint8_t> good =
        test::EncodeTiff(Drawing(), {TiffFormat::Rgb, COMPRESSION_LZW, tiled}, dir.path());
    ASSERT_EQ(test::RefusalOf(good, "bad.tif"), std::nullopt);
    // libtiff writes the pixels first and the directory after them, at the end.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 20));
    EXPECT_EQ(test::RefusalOf(cut, "bad.tif"), FaultCause::HeaderCut);
    std::vector<std::uint8_t> pixels = good;
    for (std::size_t i = 8; i < 200; ++i) pixels[i] ^= 0x5A;  // the first strip's or tile's codes
    EXPECT_EQ(test::RefusalOf(pixels, "bad.tif"), FaultCause::TiffBadData);
    std::vector<std::uint8_t> directory = good;
    directory[4] = 0xFF, directory[5] = 0xFF, directory[6] = 0xFF, directory[7] = 0x7F;  // the first directory's offset
    EXPECT_EQ(test::RefusalOf(directory, "bad.tif"), FaultCause::TiffBadStructure);
  }
}

}  // namespace
}  // namespace talvek
