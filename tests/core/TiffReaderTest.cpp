// TIFF pictures in strips and tiles, in the common kinds and compressions: read as Qt reads
// them (the same library underneath, under the same rule) and converted to the grid of those
// pixels; cut and damaged files refused with their cause.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <ostream>
#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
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
#include "tests/support/TiffWriter.h"

namespace talvek {
namespace {

using test::TiffFormat;

// 53 by 38 is no multiple of 8 or 16, so bilevel rows end inside a byte and edge tiles are partly
// filled. The lower band changes colour every 5 pixels and shifts with each row: x=7, y=24 gives
// (1 + 24) % 4 = 1, the near-white {254, 255, 255}, which must not pass for white.
test::TestPicture Drawing() {
  test::TestPicture picture(53, 38);
  picture.Fill(6, 6, 20, 14, test::kBlack);
  const Rgb colours[] = {{200, 40, 40}, {254, 255, 255}, {40, 200, 90}, {0, 0, 0}};
  for (int y = 24; y < 38; ++y)
    for (int x = 0; x < 40; ++x) picture.at(x, y) = colours[std::size_t(x / 5 + y) % 4];
  return picture;
}

// `name` becomes the test's suffix, so it has to be unique in the suite and made of letters,
// digits and underscores.
struct TiffCase {
  const char* name;
  TiffFormat format;
};

class TiffKinds : public testing::TestWithParam<TiffCase> {};

TEST_P(TiffKinds, ReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  test::TempDir dir;
  const test::TestPicture drawing = Drawing();
  std::vector<std::uint8_t> alpha(drawing.pixels.size(), 255);
  // Both conditions together make every twelfth pixel transparent: i = 0 and 12 get 0, while i = 4
  // and 8 stay at 255.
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

// The colour a layout's samples give by the readers' rule: samples of fewer than 8 bits scaled
// to the nearest, of 16 rounded down (so only the largest is pure white), grey of min-is-white
// inverted first, alpha put over white.
Rgb ColourOf(const test::TiffPicture& tiff, const std::uint16_t* samples) {
  const unsigned largest = (1u << tiff.bits) - 1;
  const auto scale = [&](unsigned v) {
    // With 2 bits, sample 1 gives (255 + 1) / 3 = 85. With 16 bits, 65534 * 255 / 65535 rounds
    // down to 254, where rounding to the nearest would make it 255 and so white. Samples of 8 bits
    // come out unchanged.
    return std::uint8_t(tiff.bits == 16 ? v * 255 / largest : (v * 255 + largest / 2) / largest);
  };
  Rgb colour;
  switch (tiff.photometric) {
    case PHOTOMETRIC_PALETTE:
      // A palette sample is an index, so it is neither scaled nor blended.
      return tiff.palette[samples[0]];
    case PHOTOMETRIC_RGB:
      colour = {scale(samples[0]), scale(samples[1]), scale(samples[2])};
      break;
    default: {
      // The inversion has to come before the scaling: a 16-bit min-is-white sample of 1 becomes
      // 65534 and then 254, whereas scaling first would give 0 and, inverted, a pure white 255.
      const std::uint8_t grey = scale(tiff.photometric == PHOTOMETRIC_MINISWHITE ? largest - samples[0] : samples[0]);
      colour = {grey, grey, grey};
    }
  }
  const int colours = tiff.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  // A sample beyond the colours is taken as alpha; without one the colour is final.
  if (tiff.samples == colours) return colour;
  const unsigned alpha = scale(samples[colours]);
  const auto over = [&](std::uint8_t c) {
    // Associated colours are already multiplied by their alpha, so only the white share is added:
    // 100 at alpha 128 gives 100 + 127 = 227. The generated samples ignore that relation and may
    // exceed their alpha, as 200 at alpha 100 would reach 355, hence the cap at 255.
    return tiff.extra == EXTRASAMPLE_ASSOCALPHA ? std::uint8_t(std::min(255u, c + 255 - alpha)) : OverWhite(c, alpha);
  };
  return {over(colour.r), over(colour.g), over(colour.b)};
}

// Flat areas of the lightest and the darkest samples, and between them samples of every size.
test::TiffPicture Samples(test::TiffPicture tiff) {
  // A size set beforehand, as by HugeStrip, is kept; the default is the size of Drawing.
  if (tiff.width == 0) tiff.width = 53, tiff.height = 38;
  const unsigned largest = (1u << tiff.bits) - 1;
  const int colours = tiff.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  for (int y = 0; y < tiff.height; ++y)
    for (int x = 0; x < tiff.width; ++x)
      for (int s = 0; s < tiff.samples; ++s) {
        // A fixed mix of position and sample number, so each run gets the same picture. The
        // unsigned product wraps by definition, and the 25 bits left after the shift are enough
        // for a 16-bit sample.
        const unsigned hash = unsigned(x * 7919 + y * 104729 + s * 31) * 2654435761u >> 7;
        // Areas of 6 by 5 pixels in diagonal order: 0 holds the largest sample, 1 holds zero, 2
        // and 3 hold mixed values.
        const int area = (x / 6 + y / 5) % 4;
        unsigned value = area == 0 ? largest : area == 1 ? 0 : hash % (largest + 1);
        // Alpha varies in area 3 alone; elsewhere it is opaque, which keeps areas 0 and 1 flat
        // after blending.
        if (s >= colours) value = area == 3 ? hash % (largest + 1) : largest;  // alpha
        // Keeps indices inside the palette, which ColourOf reads unchecked. With 8 bits and 40
        // entries the largest sample, 255, becomes entry 15.
        if (tiff.photometric == PHOTOMETRIC_PALETTE) value %= unsigned(tiff.palette.size());
        // Samples are stored pixel by pixel, also for layouts with separate planes; PixelsOf
        // relies on this order.
        tiff.values.push_back(std::uint16_t(value));
      }
  return tiff;
}

// The expected picture is computed from the samples themselves, without decoding the file, so a
// fault in reading cannot hide in both sides of the comparison.
test::TestPicture PixelsOf(const test::TiffPicture& tiff) {
  test::TestPicture picture(tiff.width, tiff.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = ColourOf(tiff, tiff.values.data() + i * std::size_t(tiff.samples));
  return picture;
}

struct LayoutCase {
  const char* name;
  test::TiffPicture tiff;
};

// Palette layouts need at least 2 bits, as entry 3 is set to pure white. The other entries wrap
// modulo 256 on conversion: entry 7 has red 7 * 37 = 259, stored as 3.
test::TiffPicture Layout(std::uint16_t photometric, int samples, int bits) {
  test::TiffPicture tiff;
  tiff.photometric = photometric, tiff.samples = samples, tiff.bits = bits;
  if (photometric == PHOTOMETRIC_PALETTE)
    for (int i = 0; i < std::min(1 << bits, 40); ++i)
      tiff.palette.push_back({std::uint8_t(i * 37), std::uint8_t(255 - i * 11), std::uint8_t(i == 3 ? 255 : i * 5)});
  if (photometric == PHOTOMETRIC_PALETTE) tiff.palette[3] = {255, 255, 255};
  return tiff;
}

// TIFF asks for tile sides that are multiples of 16.
test::TiffPicture Tiled(test::TiffPicture tiff, int width, int length) {
  tiff.tileWidth = width, tiff.tileLength = length;
  return tiff;
}

test::TiffPicture Separate(test::TiffPicture tiff) {
  tiff.separatePlanes = true;
  return tiff;
}

// Sets all three fields each time, so a later call puts back the defaults it is not given. Seven
// rows a strip cut 38 rows into five full strips and a last one of 3.
test::TiffPicture With(test::TiffPicture tiff, std::uint16_t compression, std::uint16_t extra = 0,
                       int rowsPerStrip = 7) {
  tiff.compression = compression, tiff.extra = extra, tiff.rowsPerStrip = rowsPerStrip;
  return tiff;
}

// A strip larger than the reader takes whole, read a row at a time.
test::TiffPicture HugeStrip(test::TiffPicture tiff) {
  // At 1500 rows a strip this is one strip: 2800 * 1500 * 6 bytes is 25.2 MB for 16-bit RGB, and
  // 2800 * 1500 * 4 is 16.8 MB for 8-bit RGBA.
  tiff.width = 2800, tiff.height = 1500;
  return tiff;
}

// Tiles with unequal sides would expose a mix-up of width and length, and on a 53 by 38 picture
// the right and bottom tiles reach past the edge. Strips of 38 rows hold the whole picture.
const LayoutCase kLayouts[] = {
    {"rgb_uncompressed_16x16_tiles", Tiled(Layout(PHOTOMETRIC_RGB, 3, 8), 16, 16)},
    {"rgb_deflate_48x32_tiles", With(Tiled(Layout(PHOTOMETRIC_RGB, 3, 8), 48, 32), COMPRESSION_ADOBE_DEFLATE)},
    {"rgb_separate_strips", With(Separate(Layout(PHOTOMETRIC_RGB, 3, 8)), COMPRESSION_LZW, 0, 5)},
    {"rgba16_separate_tiles",
     With(Separate(Tiled(Layout(PHOTOMETRIC_RGB, 4, 16), 16, 32)), COMPRESSION_NONE, EXTRASAMPLE_UNASSALPHA)},
    {"rgba_associated", With(Layout(PHOTOMETRIC_RGB, 4, 8), COMPRESSION_PACKBITS, EXTRASAMPLE_ASSOCALPHA)},
    {"rgb16_one_strip", With(Layout(PHOTOMETRIC_RGB, 3, 16), COMPRESSION_ADOBE_DEFLATE, 0, 38)},
    {"grey16", With(Layout(PHOTOMETRIC_MINISBLACK, 1, 16), COMPRESSION_ADOBE_DEFLATE)},
    {"grey16_min_is_white_tiles", Tiled(Layout(PHOTOMETRIC_MINISWHITE, 1, 16), 32, 16)},
    {"grey_alpha", With(Layout(PHOTOMETRIC_MINISBLACK, 2, 8), COMPRESSION_LZW, EXTRASAMPLE_UNASSALPHA)},
    {"grey2", Layout(PHOTOMETRIC_MINISBLACK, 1, 2)},
    {"bilevel_min_is_black", Layout(PHOTOMETRIC_MINISBLACK, 1, 1)},
    {"bilevel_min_is_white_tiles", Tiled(Layout(PHOTOMETRIC_MINISWHITE, 1, 1), 16, 16)},
    {"bilevel_one_strip", With(Layout(PHOTOMETRIC_MINISWHITE, 1, 1), COMPRESSION_CCITTFAX4, 0, 38)},
    {"palette4", With(Layout(PHOTOMETRIC_PALETTE, 1, 4), COMPRESSION_PACKBITS)},
    {"palette8_tiles", Tiled(Layout(PHOTOMETRIC_PALETTE, 1, 8), 16, 16)},
    {"rgb16_strip_of_25_mb", With(HugeStrip(Layout(PHOTOMETRIC_RGB, 3, 16)), COMPRESSION_ADOBE_DEFLATE, 0, 1500)},
    {"rgba_strip_of_17_mb",
     With(HugeStrip(Layout(PHOTOMETRIC_RGB, 4, 8)), COMPRESSION_LZW, EXTRASAMPLE_ASSOCALPHA, 1500)},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of LayoutCase;
// otherwise a case is printed as raw bytes.
void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

class TiffLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(TiffLayouts, ReadToThePixelsOfTheirSamplesAndConvertedToTheirGrid) {
  test::TempDir dir;
  const test::TiffPicture tiff = Samples(GetParam().tiff);
  const std::vector<std::uint8_t> bytes = test::EncodeTiff(tiff, dir.path());
  // Among these layouts only the HugeStrip ones, 2800 wide, take this branch.
  if (tiff.width > 1001) return test::ExpectReadAndConverted(bytes, "picture.tif", {3, 8}, PixelsOf(tiff));
  test::ExpectReadAndConverted(bytes, "picture.tif", {1, 4}, PixelsOf(tiff));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffLayouts, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The same 16-bit grey, as TIFF and as PNG: one rule, one grid. 65280 (whose high byte is 255)
// is not white; only 65535 is.
TEST(TiffReader, SixteenBitGreyGivesTheGridOfTheSamePng) {
  test::TempDir dir;
  test::TiffPicture tiff = Layout(PHOTOMETRIC_MINISBLACK, 1, 16);
  test::PngPicture png;
  png.width = 24, png.height = 8, png.colourType = 0, png.depth = 16;
  tiff.width = png.width, tiff.height = png.height;
  // Spread in 4 by 4 blocks, six across and two down, the second row starting one grey later.
  const std::uint16_t greys[] = {65535, 65280, 65534, 65535, 0, 32768};
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) tiff.values.push_back(greys[std::size_t(x / 4 + y / 4) % std::size(greys)]);
  png.samples = tiff.values;
  const std::filesystem::path tiffFile = dir / "grey.tif", pngFile = dir / "grey.png";
  test::WriteBytes(tiffFile, test::EncodeTiff(tiff, dir.path()));
  test::WriteBytes(pngFile, test::EncodePng(png));
  for (int k : {1, 2, 4}) {
    ConvertPicture(k, pngFile);
    // Each conversion leaves its result in the global PuzzleGrid, so the PNG's text is copied out
    // before the TIFF replaces it.
    const std::string fromPng = PuzzleFileText(PuzzleGrid);
    ConvertPicture(k, tiffFile);
    EXPECT_EQ(PuzzleFileText(PuzzleGrid), fromPng) << "k = " << k;
  }
  ConvertPicture(4, tiffFile);
  // A literal result, since the loop alone would also pass if both formats were wrong alike. The
  // first row's greys 65535, 65280, 65534, 65535, 0, 32768 give 011011: 0 for a pure white block,
  // 1 for the others.
  EXPECT_EQ(PuzzleFileText(PuzzleGrid), "011011\r\n110110\r\n");
}

TEST(TiffReader, RefusesCutAndDamagedFiles) {
  test::TempDir dir;
  for (bool tiled : {false, true}) {
    const std::vector<std::uint8_t> good =
        test::EncodeTiff(Drawing(), {TiffFormat::Rgb, COMPRESSION_LZW, tiled}, dir.path());
    // The undamaged file must be accepted first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_EQ(test::RefusalOf(good, "bad.tif"), std::nullopt);
    // libtiff writes the pixels first and the directory after them, at the end.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 20));
    EXPECT_EQ(test::RefusalOf(cut, "bad.tif"), FaultCause::HeaderCut);
    std::vector<std::uint8_t> pixels = good;
    // Starts after the 8-byte header, so the directory can still be found and the fault lies in
    // the compressed data alone. XOR with a nonzero value changes each byte it touches.
    for (std::size_t i = 8; i < 200; ++i) pixels[i] ^= 0x5A;  // the first strip's or tile's codes
    EXPECT_EQ(test::RefusalOf(pixels, "bad.tif"), FaultCause::TiffBadData);
    std::vector<std::uint8_t> directory = good;
    // Bytes 4 to 7 of the header hold this offset; in little-endian order they now read
    // 0x7FFFFFFF, far past the end of the file.
    directory[4] = 0xFF, directory[5] = 0xFF, directory[6] = 0xFF, directory[7] = 0x7F;  // the first directory's offset
    EXPECT_EQ(test::RefusalOf(directory, "bad.tif"), FaultCause::TiffBadStructure);
  }
}

}  // namespace
}  // namespace talvek
