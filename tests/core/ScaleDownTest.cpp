// Averaging a picture down, as the window's preview does: against a plain mean over the
// colours of every pixel.

#include <gtest/gtest.h>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorUnits.h"

namespace talvek {
namespace {

using test::TestPicture;

TestPicture Noise(int width, int height, std::uint32_t seed) {
  TestPicture picture(width, height);
  for (Rgb& pixel : picture.pixels) {
    seed = seed * 1103515245 + 12345;
    pixel = {std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8)};
  }
  return picture;
}

// Bands of hundreds of rows: the 16-bit column sums of 24-bit rows must be carried over
// before they overflow (255 * 257 is the most they hold), and the counters of 1-bit rows
// outgrow a byte.
TEST(ScaleDown, BandsOfManyRowsOfWhite) {
  TestPicture colours = Noise(7, 1000, 5), blackAndWhite(70, 1000, test::kBlack);
  colours.Fill(0, 0, 7, 700, test::kWhite);
  blackAndWhite.Fill(0, 0, 70, 600, test::kWhite);
  test::BmpFormat mono;
  mono.bitCount = 1;
  mono.palette = {test::kBlack, test::kWhite};
  const std::pair<const TestPicture*, std::vector<std::uint8_t>> files[] = {
      {&colours, test::EncodeBmp24(colours)},
      {&blackAndWhite, test::EncodeBmp(blackAndWhite, mono)},
  };
  test::ForEachVectorUnit([&] {
    for (const auto& [picture, bytes] : files)
      for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {7, 3}}) {
        PixelSource source(bytes, "tall.bmp", PictureCodecs());
        EXPECT_EQ(ScaleDown("tall.bmp", source, width, height), test::ReferenceScaleDown(*picture, width, height));
      }
  });
}

// Blocks of thousands of pixels: palette colours and runs summed packed in one word must be
// carried over, or summed unpacked, before a channel's field overflows.
TEST(ScaleDown, BlocksOfThousandsOfWhitePixels) {
  test::BmpFormat pal8, rle8;
  pal8.bitCount = rle8.bitCount = 8;
  pal8.palette = rle8.palette = {test::kBlack, test::kWhite};
  rle8.compression = test::BmpFormat::kRle8;
  TestPicture wide(20011, 3, test::kWhite), limit(8192, 2, test::kWhite);
  wide.Fill(0, 2, 10, 1, test::kBlack);
  struct Case {
    const TestPicture& picture;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {wide, test::EncodeBmp(wide, pal8)},
      {wide, test::EncodeBmp(wide, rle8)},
      {limit, test::EncodeBmp(limit, rle8)},  // 8192 pixels a block and band: the most a packed sum holds
  };
  for (const Case& c : cases)
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 2}, {2, 1}}) {
      PixelSource source(c.bytes, "wide.bmp", PictureCodecs());
      EXPECT_EQ(ScaleDown("wide.bmp", source, width, height), test::ReferenceScaleDown(c.picture, width, height));
    }
}

// Large enough to be shared between threads, in every layout the benchmark uses.
TEST(ScaleDown, LargePictureSharedBetweenThreads) {
  TestPicture picture = Noise(2101, 2053, 9);
  picture.Fill(100, 100, 900, 700, test::kWhite);
  test::BmpFormat pal8, mono;
  pal8.bitCount = 8;
  mono.bitCount = 1;
  for (int i = 0; i < 256; ++i) pal8.palette.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
  mono.palette = {test::kBlack, test::kWhite};
  TestPicture grey = picture, blackAndWhite = picture;
  for (Rgb& pixel : grey.pixels) pixel = pal8.palette[pixel.r];
  for (Rgb& pixel : blackAndWhite.pixels) pixel = pixel.g > 128 ? test::kWhite : test::kBlack;
  const test::TempDir dir;
  const std::pair<const TestPicture*, std::vector<std::uint8_t>> files[] = {
      {&picture, test::EncodeBmp24(picture)},
      {&grey, test::EncodeBmp(grey, pal8)},
      {&blackAndWhite, test::EncodeBmp(blackAndWhite, mono)},
  };
  for (const auto& [expected, bytes] : files) {
    test::WriteBytes(dir / "large.bmp", bytes);
    PixelSource source(dir / "large.bmp", PictureCodecs());
    EXPECT_EQ(ScaleDown(dir / "large.bmp", source, 217, 193), test::ReferenceScaleDown(*expected, 217, 193));
  }
}

}  // namespace
}  // namespace talvek
