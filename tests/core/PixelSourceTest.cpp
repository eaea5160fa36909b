// Pictures written by the test BMP writer in every layout the reader supports, read back
// pixel by pixel; the white counts of bands checked against a plain count over the colours,
// with every vector unit the machine has.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bands/WhiteBand.h"
#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorUnits.h"

namespace talvek {
namespace {

using test::BmpFormat;
using test::EncodeBmp;
using test::ForEachVectorUnit;
using test::kBlack;
using test::kWhite;
using test::ReadBack;
using test::TestPicture;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kCyan{0, 255, 255};
constexpr Rgb kNearWhite{254, 255, 255}, kNearWhiteG{255, 254, 255}, kNearWhiteB{255, 255, 254};

// A picture of the given colours in a fixed pseudo-random pattern, about half of it white
// (when white is among them) so that blocks fall on both sides of the half-white line.
TestPicture PatternPicture(int width, int height, const std::vector<Rgb>& colours) {
  TestPicture picture(width, height);
  std::uint32_t state = 12345;
  for (Rgb& pixel : picture.pixels) {
    state = state * 1103515245 + 12345;
    const std::uint32_t pick = (state >> 16) % (2 * colours.size());
    pixel = pick < colours.size() ? colours[pick] : colours[0];
  }
  return picture;
}

std::vector<Rgb> Palette8() {
  std::vector<Rgb> palette = {kWhite, kBlack, kNearWhite, kNearWhiteG, kNearWhiteB, kRed, kBlue};
  for (int i = 0; i < 33; ++i) palette.push_back({std::uint8_t(i * 7), std::uint8_t(255 - i), std::uint8_t(i)});
  return palette;
}

struct Variant {
  const char* name;
  BmpFormat format;
  std::vector<Rgb> colours;  // the picture's colours; white first
};

// Keeps test names short where the test runner lists them.
void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.name; }

BmpFormat Format(int bitCount, std::uint32_t compression = BmpFormat::kRgb, std::vector<Rgb> palette = {}) {
  BmpFormat format;
  format.bitCount = bitCount;
  format.compression = compression;
  format.palette = std::move(palette);
  return format;
}

BmpFormat With(BmpFormat format, auto change) {
  change(format);
  return format;
}

BmpFormat Masks(int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue, int headerSize = 40) {
  BmpFormat format = Format(bitCount, BmpFormat::kBitFields);
  format.red = red;
  format.green = green;
  format.blue = blue;
  format.headerSize = headerSize;
  return format;
}

const std::vector<Rgb> kTrueColours = {kWhite, kBlack, kNearWhite, kNearWhiteG, kNearWhiteB, {12, 34, 56}};
// 5-bit channels hold 247 and 6-bit ones 251 exactly: just short of white.
const std::vector<Rgb> k555Colours = {kWhite, kBlack, kRed, kCyan, {255, 255, 247}, {247, 255, 255}};
const std::vector<Rgb> k565Colours = {kWhite, kBlack, kRed, kCyan, {255, 251, 255}, {255, 255, 247}};
const std::vector<Rgb> kTenBitColours = {kWhite, kBlack, {128, 0, 255}, kNearWhite, kNearWhiteB};
const std::vector<Rgb> kPalette4 = {kWhite, kBlack, kNearWhite, kBlue};
const std::vector<Rgb> kPalette16 = {kBlack,      kRed,      kBlue,        kCyan,       {1, 1, 1},  {2, 2, 2},
                                     {3, 3, 3},   {4, 4, 4}, {5, 5, 5},    kWhite,      kNearWhite, kNearWhiteG,
                                     kNearWhiteB, {9, 9, 9}, {10, 10, 10}, {11, 11, 11}};

std::vector<Variant> Variants() {
  const std::vector<Rgb> palette8 = Palette8();
  return {
      {"Rgb24", Format(24), kTrueColours},
      {"Rgb24TopDown", With(Format(24), [](BmpFormat& f) { f.topDown = true; }), kTrueColours},
      {"Rgb24Os2", With(Format(24), [](BmpFormat& f) { f.headerSize = 12; }), kTrueColours},
      {"Rgb32", With(Format(32), [](BmpFormat& f) { f.alpha = 0xFF000000; }), kTrueColours},
      {"Rgb32RedLow", Masks(32, 0x0000FF, 0x00FF00, 0xFF0000), kTrueColours},
      {"Rgb32AlphaV5", With(Masks(32, 0xFF0000, 0x00FF00, 0x0000FF, 124), [](BmpFormat& f) { f.alpha = 0xFF000000; }),
       kTrueColours},
      {"Rgb32TenBit", Masks(32, 0x3FF00000, 0x000FFC00, 0x000003FF, 108), kTenBitColours},
      {"Rgb16", Format(16), k555Colours},
      {"Rgb16Masks565", Masks(16, 0xF800, 0x07E0, 0x001F), k565Colours},
      {"Rgb16Alpha1555", With(Masks(16, 0x7C00, 0x03E0, 0x001F, 124), [](BmpFormat& f) { f.alpha = 0x8000; }),
       k555Colours},
      {"Pal8", Format(8, BmpFormat::kRgb, palette8), palette8},
      {"Pal8TopDown", With(Format(8, BmpFormat::kRgb, palette8), [](BmpFormat& f) { f.topDown = true; }), palette8},
      {"Pal8Os2", With(Format(8, BmpFormat::kRgb, palette8), [](BmpFormat& f) { f.headerSize = 12; }), palette8},
      {"Pal8Os2v2Short", With(Format(8, BmpFormat::kRgb, palette8), [](BmpFormat& f) { f.headerSize = 16; }), palette8},
      {"Pal8Os2v2", With(Format(8, BmpFormat::kRgb, palette8), [](BmpFormat& f) { f.headerSize = 64; }), palette8},
      {"Pal8V5", With(Format(8, BmpFormat::kRgb, palette8), [](BmpFormat& f) { f.headerSize = 124; }), palette8},
      {"Pal4", Format(4, BmpFormat::kRgb, kPalette16), kPalette16},
      {"Pal2", Format(2, BmpFormat::kRgb, kPalette4), kPalette4},
      {"Pal1BlackFirst", Format(1, BmpFormat::kRgb, {kBlack, kWhite}), {kWhite, kBlack}},
      {"Pal1WhiteFirst", Format(1, BmpFormat::kRgb, {kWhite, kNearWhite}), {kWhite, kNearWhite}},
      {"Pal1BothDark", Format(1, BmpFormat::kRgb, {kRed, kBlue}), {kRed, kBlue}},
      {"Rle8", Format(8, BmpFormat::kRle8, palette8), palette8},
      {"Rle4", Format(4, BmpFormat::kRle4, kPalette16), kPalette16},
      {"Rle24Os2", With(Format(24, BmpFormat::kRle24), [](BmpFormat& f) { f.headerSize = 64; }), kTrueColours},
  };
}

class LayoutTest : public ::testing::TestWithParam<Variant> {};

// 211 is odd and not a multiple of 8, so every padding and partial byte occurs.
constexpr int kWidth = 211, kHeight = 5;

TEST_P(LayoutTest, GivesEveryPixelsColour) {
  const TestPicture picture = PatternPicture(kWidth, kHeight, GetParam().colours);
  const auto bytes = EncodeBmp(picture, GetParam().format);
  const TestPicture read = ReadBack(bytes);
  ASSERT_EQ(read.width, kWidth);
  ASSERT_EQ(read.height, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb want = picture.at(x, y), got = read.at(x, y);
      ASSERT_EQ(want, got) << "x=" << x << " y=" << y << " want " << int(want.r) << "," << int(want.g) << ","
                           << int(want.b) << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

// Blocks of a picture `width` pixels wide: `k` pixels each (k > 0), or, for k = -n, n
// blocks of sizes that differ by one, like the preview's.
std::vector<std::int32_t> BlockEdges(std::int32_t width, int k) {
  if (k > 0) return EvenEdges(k, width / k);
  const std::int32_t blocks = -k;
  std::vector<std::int32_t> edges;
  for (std::int32_t b = 0; b <= blocks; ++b) edges.push_back(std::int32_t(std::int64_t(b) * width / blocks));
  return edges;
}

// Block sizes and band heights: single pixels and rows, sizes that do not divide the width
// or the height (a last band of fewer rows), blocks wider than 56 and 64 bits, a block as
// wide as the picture, and uneven blocks.
struct BandShape {
  int k;
  std::int32_t rows;
};
constexpr BandShape kBandShapes[] = {{1, 1},   {2, 2},   {3, 3},     {7, 7},   {8, 5},   {9, 9},   {13, 4},
                                     {57, 23}, {64, 10}, {100, 200}, {211, 6}, {-17, 2}, {-150, 3}};

void ExpectWhiteCountsMatchColours(const std::vector<std::uint8_t>& bytes) {
  ForEachVectorUnit([&] {
    for (const BandShape& shape : kBandShapes) {
      PixelSource source(bytes, "test.bmp", PictureCodecs());
      if (shape.k > source.Width()) continue;
      SCOPED_TRACE("k=" + std::to_string(shape.k) + " rows=" + std::to_string(shape.rows));
      test::ExpectWhiteCountsMatchColours(source, BlockEdges(source.Width(), shape.k), shape.rows);
    }
  });
}

TEST_P(LayoutTest, BandWhiteCountsMatchACountOverTheColours) {
  // 23 rows: most band heights leave a last band of fewer rows.
  const TestPicture picture = PatternPicture(kWidth, 23, GetParam().colours);
  ExpectWhiteCountsMatchColours(EncodeBmp(picture, GetParam().format));
}

// The preview's averaging, from rows as each layout gives them: the same as a mean over the
// colours of every pixel.
void ExpectScaledDownLikeThePlainMean(const std::vector<std::uint8_t>& bytes) {
  const TestPicture colours = ReadBack(bytes);
  const std::pair<int, int> sizes[] = {{1, 1}, {17, 5}, {colours.width, colours.height}, {colours.width / 2, 7}};
  ForEachVectorUnit([&] {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      PixelSource source(bytes, "test.bmp", PictureCodecs());
      EXPECT_EQ(ScaleDown("test.bmp", source, width, height), test::ReferenceScaleDown(colours, width, height));
    }
  });
}

TEST_P(LayoutTest, ScalesDownToTheMeanOfEachBlock) {
  ExpectScaledDownLikeThePlainMean(EncodeBmp(PatternPicture(kWidth, 23, GetParam().colours), GetParam().format));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(Variants()),
                         [](const auto& info) { return std::string(info.param.name); });

// Palettes with no, one or many pure-white entries, indexes written directly: the white
// count of every block must match a count over the colours.
TEST(PixelSource, CountsWhiteUnderAnySetOfWhiteEntries) {
  struct Case {
    int bitCount;
    std::vector<int> whiteEntries;
  };
  const Case cases[] = {{8, {}}, {8, {7}},        {8, {0, 255}}, {8, {1, 2, 3, 200}}, {8, {3, 9, 17, 100, 200}},
                        {4, {}}, {4, {0, 5, 15}}, {2, {1, 2}},   {1, {0, 1}},         {1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("bits=" + std::to_string(c.bitCount) + " white entries=" + std::to_string(c.whiteEntries.size()));
    BmpFormat format = Format(c.bitCount);
    format.palette.assign(std::size_t(1) << c.bitCount, kNearWhite);
    for (int entry : c.whiteEntries) format.palette[std::size_t(entry)] = kWhite;
    constexpr int width = 157, height = 11;
    const std::size_t stride = (std::size_t(width) * c.bitCount + 31) / 32 * 4;
    std::vector<std::uint8_t> pixels(stride * height);
    std::uint32_t state = 99;
    for (std::uint8_t& byte : pixels) byte = std::uint8_t((state = state * 1103515245 + 12345) >> 20);
    ExpectWhiteCountsMatchColours(test::EncodeBmpWith(format, width, height, pixels));
  }
}

// Each channel is scaled so that its largest value is 255; only all bits set is pure white.
TEST(PixelSource, ScalesEveryChannelToTheFullRange) {
  struct Case {
    const char* name;
    int bitCount;
    std::uint32_t red, green, blue, word;
    Rgb expected;
  };
  const Case cases[] = {
      {"555 white", 16, 0x7C00, 0x03E0, 0x001F, 0x7FFF, kWhite},
      {"555 one short", 16, 0x7C00, 0x03E0, 0x001F, 0x7BDE, {247, 247, 247}},
      {"555 unused top bit", 16, 0x7C00, 0x03E0, 0x001F, 0xFFFF, kWhite},
      {"565 white", 16, 0xF800, 0x07E0, 0x001F, 0xFFFF, kWhite},
      {"565 mid", 16, 0xF800, 0x07E0, 0x001F, 0x8410, {132, 130, 132}},
      {"231", 16, 0x0030, 0x000E, 0x0001, 0x003F, kWhite},
      {"231 levels", 16, 0x0030, 0x000E, 0x0001, 0x0014, {85, 73, 0}},
      {"one-bit red", 16, 0x8000, 0x7C00, 0x03FF, 0x8000, {255, 0, 0}},
      {"10-bit white", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF, kWhite},
      {"10-bit one short", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FEFFBFE, {254, 254, 254}},
      {"wide red", 32, 0xFFFF0000, 0x0000FF00, 0x000000FF, 0xFFFEFFFF, {254, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFormat format = Masks(c.bitCount, c.red, c.green, c.blue);
    std::vector<std::uint8_t> row(4, 0);
    for (int i = 0; i < c.bitCount / 8; ++i) row[std::size_t(i)] = std::uint8_t(c.word >> (8 * i));
    const auto bytes = test::EncodeBmpWith(format, 1, 1, row);
    PixelSource source(bytes, "test.bmp", PictureCodecs());
    std::int32_t y = 0;
    ASSERT_TRUE(source.NextRow(y));
    Rgb colour;
    source.RowColours({&colour, 1});
    EXPECT_EQ(colour, c.expected) << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    WhiteBand band(1, {0, 1}, 1);
    source.AddWhiteTo(band);
    std::uint32_t whites = 0;
    band.TakeCounts({&whites, 1});
    EXPECT_EQ(whites, c.expected.IsPureWhite() ? 1u : 0u);
  }
}

// A pixel the stream passes over holds 0: palette entry 0, or black without a palette.
TEST(PixelSource, RleSkippedPixelsHoldZero) {
  const Rgb green{0, 200, 0};
  struct Case {
    const char* name;
    BmpFormat format;
    std::vector<std::uint8_t> stream;
    std::vector<std::string> rows;  // top row first; '.' skipped, 'A' the run colour, 'B' the second
  };
  const BmpFormat rle8 = Format(8, BmpFormat::kRle8, {green, kRed, kBlue});
  const BmpFormat rle4 = Format(4, BmpFormat::kRle4, {green, kRed, kBlue});
  BmpFormat rle24 = Format(24, BmpFormat::kRle24);
  rle24.headerSize = 64;
  const Case cases[] = {
      {"early end of line", rle8, {2, 1, 0, 0, 1, 2, 0, 0, 0, 1}, {"....", "....", "B...", "AA.."}},
      {"early end of bitmap", rle8, {4, 1, 0, 1}, {"....", "....", "....", "AAAA"}},
      {"delta right and up", rle8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 0, 1}, {"....", "....", "...B", "A..."}},
      {"delta to the last row", rle8, {0, 2, 1, 3, 1, 2, 0, 1}, {".B..", "....", "....", "...."}},
      {"literal then delta", rle8, {0, 3, 1, 2, 1, 0, 0, 2, 0, 1, 1, 2, 0, 1}, {"....", "....", "...B", "ABA."}},
      {"rle4 halves", rle4, {3, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}, {"....", "....", "BAB.", "ABA."}},
      {"rle24", rle24, {2, 0, 0, 255, 0, 2, 1, 1, 1, 255, 0, 0, 0, 1}, {"....", "....", "...B", "AA.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool rgb = c.format.compression == BmpFormat::kRle24;
    const Rgb skipped = rgb ? kBlack : green;
    const TestPicture read = ReadBack(test::EncodeBmpWith(c.format, 4, 4, c.stream));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const char want = c.rows[std::size_t(y)][std::size_t(x)];
        EXPECT_EQ(read.at(x, y), want == 'A' ? kRed : want == 'B' ? kBlue : skipped) << "x=" << x << " y=" << y;
      }
  }
}

// An RLE stream of random codes for a width x height picture: runs of up to 255 pixels
// (so across block edges), literals, deltas right and down, early ends of line, and now and
// then an early end of the bitmap. `pixelBytes` is 3 for RLE24; RLE4 packs two indexes.
std::vector<std::uint8_t> RandomRleStream(int width, int height, BmpFormat::Compression compression, int colours,
                                          std::uint32_t seed) {
  std::uint32_t state = seed;
  const auto random = [&](int below) {
    state = state * 1103515245 + 12345;
    return int((state >> 8) % std::uint32_t(below));
  };
  const auto pixel = [&](std::vector<std::uint8_t>& out) {
    if (compression == BmpFormat::kRle24) {
      const bool white = random(2) == 0;
      for (int i = 0; i < 3; ++i) out.push_back(white ? 255 : std::uint8_t(random(256)));
    } else if (compression == BmpFormat::kRle4) {
      out.push_back(std::uint8_t(random(colours) << 4 | random(colours)));
    } else {
      out.push_back(std::uint8_t(random(colours)));
    }
  };
  std::vector<std::uint8_t> stream;
  int rowsLeft = height, x = 0;
  while (rowsLeft > 0) {
    const int room = width - x, choice = random(12);
    if (room == 0 || choice == 0) {
      stream.insert(stream.end(), {0, 0});
      x = 0;
      --rowsLeft;
    } else if (choice == 1) {
      const int right = random(std::min(room, 255) + 1), down = random(std::min(rowsLeft - 1, 3) + 1);
      stream.insert(stream.end(), {0, 2, std::uint8_t(right), std::uint8_t(down)});
      x += right;
      rowsLeft -= down;
    } else if (choice == 2 && random(20) == 0) {
      break;  // the end of the bitmap below
    } else if (choice <= 5 && room >= 3) {
      const int count = 3 + random(std::min(room, 255) - 2);
      stream.insert(stream.end(), {0, std::uint8_t(count)});
      std::vector<std::uint8_t> literal;
      const int values = compression == BmpFormat::kRle4 ? (count + 1) / 2 : count;
      for (int i = 0; i < values; ++i) pixel(literal);
      if (literal.size() % 2 != 0) literal.push_back(0);
      stream.insert(stream.end(), literal.begin(), literal.end());
      x += count;
    } else {
      const int count = 1 + random(std::min(room, 255));
      stream.push_back(std::uint8_t(count));
      pixel(stream);
      x += count;
    }
  }
  stream.insert(stream.end(), {0, 1});
  return stream;
}

// Runs are counted and summed whole, without the row being written out: their counts and
// means must match the colours of the written-out rows, also where the stream skips pixels
// (index 0).
TEST(PixelSource, RleBandCountsMatchACountOverTheColours) {
  // Distinct colours, so that a pixel summed as its neighbour shows.
  std::vector<Rgb> dark16, dark256;
  for (int i = 0; i < 16; ++i) dark16.push_back({std::uint8_t(255 - i), 255, std::uint8_t(i * 9)});
  for (int i = 0; i < 40; ++i) dark256.push_back({std::uint8_t(i * 6), std::uint8_t(255 - i), 7});
  std::vector<Rgb> whiteFirst16 = dark16;
  dark16[3] = dark16[9] = kWhite;
  whiteFirst16[0] = whiteFirst16[5] = kWhite;
  dark256[7] = dark256[30] = kWhite;
  BmpFormat rle24 = Format(24, BmpFormat::kRle24);
  rle24.headerSize = 64;
  struct Case {
    const char* name;
    BmpFormat format;
    int colours;
  };
  const Case cases[] = {
      {"rle8, entry 0 white", Format(8, BmpFormat::kRle8, Palette8()), 40},
      {"rle8, entry 0 dark", Format(8, BmpFormat::kRle8, dark256), 40},
      {"rle4, entry 0 white", Format(4, BmpFormat::kRle4, whiteFirst16), 16},
      {"rle4, entry 0 dark", Format(4, BmpFormat::kRle4, dark16), 16},
      {"rle24", rle24, 0},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      constexpr int width = 301, height = 37;
      const auto bytes = test::EncodeBmpWith(
          c.format, width, height,
          RandomRleStream(width, height, BmpFormat::Compression(c.format.compression), c.colours, seed));
      ExpectWhiteCountsMatchColours(bytes);
      ExpectScaledDownLikeThePlainMean(bytes);
    }
  }
}

// A file several read chunks long, read from disk, with rows that straddle chunk edges.
TEST(PixelSource, ReadsALargeFileFromDisk) {
  TestPicture picture = PatternPicture(1001, 700, kTrueColours);
  const test::TempDir dir;
  test::WriteBytes(dir / "big.bmp", test::EncodeBmp24(picture));
  PixelSource source(dir / "big.bmp", PictureCodecs());
  const TestPicture read = ReadBack(source);
  EXPECT_TRUE(read.pixels == picture.pixels);
}

// Two readers of one file, each with its half of the rows, as the conversion uses them.
TEST(PixelSource, SeeksToAStoredRow) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const TestPicture picture = PatternPicture(37, 9, kTrueColours);
    BmpFormat format = Format(24);
    format.topDown = topDown;
    const auto bytes = EncodeBmp(picture, format);
    PixelSource first(bytes, "test.bmp", PictureCodecs()), second(bytes, "test.bmp", PictureCodecs());
    ASSERT_TRUE(first.CanSeek());
    second.SeekToStoredRow(5);
    std::vector<Rgb> row(37);
    std::int32_t y = 0;
    std::vector<int> seen;
    for (PixelSource* source : {&second, &first}) {
      for (int read = 0; read < (source == &first ? 5 : 4); ++read) {
        ASSERT_TRUE(source->NextRow(y));
        source->RowColours(row);
        seen.push_back(y);
        for (int x = 0; x < 37; ++x) ASSERT_EQ(row[std::size_t(x)], picture.at(x, y)) << "x=" << x << " y=" << y;
      }
    }
    EXPECT_FALSE(second.NextRow(y));
    const std::vector<int> expected =
        topDown ? std::vector<int>{5, 6, 7, 8, 0, 1, 2, 3, 4} : std::vector<int>{3, 2, 1, 0, 8, 7, 6, 5, 4};
    EXPECT_EQ(seen, expected);
    first.SeekToStoredRow(0);
    ASSERT_TRUE(first.NextRow(y));
    EXPECT_EQ(y, topDown ? 0 : 8);
  }
}

TEST(PixelSource, RlePicturesCannotSeek) {
  const TestPicture picture = PatternPicture(10, 4, kPalette16);
  PixelSource source(EncodeBmp(picture, Format(4, BmpFormat::kRle4, kPalette16)), "test.bmp", PictureCodecs());
  EXPECT_FALSE(source.CanSeek());
}

}  // namespace
}  // namespace talvek
