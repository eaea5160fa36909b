// PNG pictures of every colour type and bit depth, interlaced or not, with and without
// transparency: each read as Qt reads it (under the same rule) and converted to the grid
// those pixels give; damaged and cut files refused with their cause.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QtPixels.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

using test::PngPicture;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
  std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
  return h;
}

enum class Transparency { None, Key, Alpha };

struct PngCase {
  const char* name;
  int colourType;
  int depth;
  bool interlaced = false;
  Transparency transparency = Transparency::None;
};

// Pixels that are pure white, a step below white, black or anything, and alpha that is
// opaque, clear or between: where a wrong scale or a wrong blend would turn up.
PngPicture Make(const PngCase& c, int width = 37, int height = 23) {
  PngPicture picture;
  picture.width = width, picture.height = height;
  picture.colourType = c.colourType, picture.depth = c.depth, picture.interlaced = c.interlaced;
  const std::uint32_t max = (1u << c.depth) - 1;
  if (c.colourType == 3) {
    const int entries = c.depth == 8 ? 200 : 1 << c.depth;
    for (int i = 0; i < entries; ++i) {
      const std::uint32_t h = Hash(std::uint32_t(i), 0, 7);
      picture.palette.push_back(i % 3 == 0 ? Rgb{255, 255, 255}
                                           : Rgb{std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16)});
      if (c.transparency == Transparency::Alpha) picture.paletteAlpha.push_back(i % 4 == 1 ? 0 : std::uint8_t(h >> 24));
    }
  }
  const int channels = picture.Channels();
  const bool alpha = c.colourType == 4 || c.colourType == 6;
  const int colours = alpha ? channels - 1 : channels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t kind = Hash(x, y, 1) % 4;
      for (int ch = 0; ch < colours; ++ch) {
        const std::uint32_t any = Hash(x, y, 2 + ch);
        std::uint32_t value = kind == 0 ? max : kind == 1 ? (ch == 0 ? max - 1 : max) : kind == 2 ? 0 : any & max;
        if (c.colourType == 3) value = any % std::uint32_t(picture.palette.size());
        picture.samples.push_back(std::uint16_t(value));
      }
      if (alpha) {
        const std::uint32_t a = Hash(x, y, 9);
        picture.samples.push_back(std::uint16_t(a % 3 == 0 ? max : a % 3 == 1 ? 0 : (a >> 8) & max));
      }
    }
  if (c.transparency == Transparency::Key) {
    const std::uint16_t key = std::uint16_t(max / 3);  // put into a few pixels below
    if (c.colourType == 0) picture.transparentGrey = key;
    if (c.colourType == 2) picture.transparentRgb = {{key, key, key}};
    for (int i = 0; i < int(picture.samples.size()); i += 5 * channels)
      for (int ch = 0; ch < channels; ++ch) picture.samples[std::size_t(i + ch)] = key;
  }
  return picture;
}

const PngCase kCases[] = {
    {"grey1", 0, 1},
    {"grey2", 0, 2},
    {"grey4", 0, 4},
    {"grey8", 0, 8},
    {"grey16", 0, 16},
    {"grey2_interlaced", 0, 2, true},
    {"grey8_key", 0, 8, false, Transparency::Key},
    {"grey16_key_interlaced", 0, 16, true, Transparency::Key},
    {"rgb8", 2, 8},
    {"rgb16", 2, 16},
    {"rgb8_interlaced", 2, 8, true},
    {"rgb8_key", 2, 8, false, Transparency::Key},
    {"indexed1", 3, 1},
    {"indexed2", 3, 2},
    {"indexed4_interlaced", 3, 4, true},
    {"indexed8", 3, 8},
    {"indexed8_alpha", 3, 8, false, Transparency::Alpha},
    {"grey_alpha8", 4, 8},
    {"grey_alpha16_interlaced", 4, 16, true},
    {"rgba8", 6, 8},
    {"rgba16", 6, 16},
    {"rgba8_interlaced", 6, 8, true},
};

class PngKinds : public testing::TestWithParam<PngCase> {};

TEST_P(PngKinds, ReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  const std::vector<std::uint8_t> bytes = test::EncodePng(Make(GetParam()));
  std::optional<test::TestPicture> expected = test::ReadWithQt(bytes);
  ASSERT_TRUE(expected.has_value());
  // Keyed pixels are clear, which Qt does not always see in 16-bit pictures.
  if (GetParam().transparency == Transparency::Key)
    for (std::size_t i = 0; i < expected->pixels.size(); i += 5) expected->pixels[i] = test::kWhite;
  test::ExpectReadAsQtReadsAndConverted(bytes, "picture.png", {1, 3}, expected);
}

INSTANTIATE_TEST_SUITE_P(AllColourTypes, PngKinds, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt blends 16-bit colour with a key through a premultiplied form, which turns 65535 into 254
// here, so these are checked against the values themselves: 16 bits round down as the BMP
// reader's wide bit fields do, so that only 65535 gives 255, and a key must match all 16 bits.
TEST(PngReader, ScalesSixteenBitsDownAndMatchesKeysExactly) {
  PngPicture picture;
  picture.width = 5, picture.height = 1, picture.colourType = 2, picture.depth = 16;
  picture.samples = {65535, 65535, 65535, 65534, 65535, 65535, 65407, 65407,
                     65408, 21845, 21845, 21845, 21845, 21845, 21846};
  picture.transparentRgb = {{21845, 21845, 21845}};
  const std::vector<std::uint8_t> bytes = test::EncodePng(picture);
  PixelSource source(bytes, "keyed.png", PictureCodecs());
  const test::TestPicture read = test::ReadBack(source);
  EXPECT_EQ(read.pixels,
            (std::vector<Rgb>{{255, 255, 255}, {254, 255, 255}, {254, 254, 254}, {255, 255, 255}, {85, 85, 85}}));
}

// A whole picture kept for its passes costs memory only for the rows its data reaches.
TEST(PngReader, ReadsAWideInterlacedPictureRowByRow) {
  PngCase c{"wide", 2, 8, true};
  const std::vector<std::uint8_t> bytes = test::EncodePng(Make(c, 3001, 40));
  PixelSource source(bytes, "wide.png", PictureCodecs());
  EXPECT_EQ(test::FirstDifference(test::ReadBack(source), *test::ReadWithQt(bytes)), "");
}

std::optional<FaultCause> FaultOf(const std::vector<std::uint8_t>& bytes) { return test::RefusalOf(bytes, "bad.png"); }

TEST(PngReader, RefusesDamagedAndCutFiles) {
  const std::vector<std::uint8_t> good = test::EncodePng(Make({"rgb8", 2, 8}));
  ASSERT_EQ(FaultOf(good), std::nullopt);
  struct Damage {
    const char* what;
    std::vector<std::uint8_t> bytes;
    FaultCause cause;
  };
  std::vector<Damage> damages;
  const auto cut = [&](std::size_t size) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size));
  };
  damages.push_back({"cut in the header", cut(20), FaultCause::HeaderCut});
  damages.push_back({"cut in the pixels", cut(good.size() - 40), FaultCause::PixelsCutShort});
  std::vector<std::uint8_t> crc = good;
  crc[29] ^= 1;  // IHDR's checksum
  damages.push_back({"a bad checksum", crc, FaultCause::PngBadChecksum});
  std::vector<std::uint8_t> depth = good;
  test::PatchPngHeader(depth, 8, 3, 1);  // no such bit depth
  damages.push_back({"a bad bit depth", depth, FaultCause::PngBadHeader});
  std::vector<std::uint8_t> wide = good;
  test::PatchPngHeader(wide, 0, 2'000'000);
  damages.push_back({"too wide", wide, FaultCause::SideTooLarge});
  PngPicture index = Make({"indexed4", 3, 4});
  index.palette.resize(3);
  damages.push_back({"an index past the palette", test::EncodePng(index), FaultCause::IndexPastPalette});
  for (const Damage& damage : damages) EXPECT_EQ(FaultOf(damage.bytes), damage.cause) << damage.what;
}

}  // namespace
}  // namespace talvek
