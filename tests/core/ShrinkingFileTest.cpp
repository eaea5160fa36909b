// A file that another program shrinks or replaces while it is read: refused with the error
// that a file short from the start gets, or as changed, never a crash nor a mix of two
// pictures. The file is changed through its name at a chosen point of the read, so each case
// is the same on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bands/WhiteBand.h"
#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the remaining rows the way the conversion and the preview do; the message of the
// fault that stops it, or "" when it reads to the end.
std::string FaultWhileReading(PixelSource& source) {
  try {
    std::vector<Rgb> colours(std::size_t(source.Width()));
    WhiteBand band(source.Width(), EvenEdges(1, source.Width()), 1);
    std::vector<std::uint32_t> counts(band.Blocks());
    std::int32_t y = 0;
    while (source.NextRow(y)) {
      source.AddWhiteTo(band);
      band.TakeCounts(counts);
      source.RowColours(colours);
    }
    source.CheckFileWhole();
  } catch (const PictureError& error) {
    EXPECT_EQ(error.Fault(), PictureFault::Malformed);
    return error.what();
  }
  return "";
}

// The same for a file read from the start.
std::string FaultOfFile(const fs::path& file) {
  try {
    PixelSource source(file, PictureCodecs());
    return FaultWhileReading(source);
  } catch (const PictureError& error) {
    return error.what();
  }
}

test::TestPicture Pattern(int width, int height) {
  test::TestPicture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = (y % 3); x < width; x += 3) picture.at(x, y) = test::kBlack;
  return picture;
}

// Larger than one mapped window of the reader, so that both a window in use and one still
// to come lose their bytes.
Bytes Large24() { return test::EncodeBmp24(Pattern(1500, 1200)); }

Bytes Pal8() {
  test::BmpFormat format;
  format.bitCount = 8;
  format.palette = {test::kWhite, test::kBlack};
  return test::EncodeBmp(Pattern(300, 200), format);
}

Bytes Rle8() {
  test::BmpFormat format;
  format.bitCount = 8;
  format.compression = test::BmpFormat::kRle8;
  format.palette = {test::kWhite, test::kBlack};
  return test::EncodeBmp(Pattern(300, 200), format);
}

struct Case {
  const char* name;
  Bytes bytes;
  int rowsFirst;     // rows read before the cut
  double keptShare;  // of the file; 0 keeps the headers alone
  // Saved over in place instead: the kept bytes past the rows read all 0xFF, which reads as a
  // colour past a palette of two, or as runs of 255 pixels in rows of 300.
  bool writtenOver = false;
};

// Where the pixels start: the headers and the palette come before.
std::uintmax_t PixelOffset(const Bytes& bytes) {
  return bytes[10] | bytes[11] << 8 | bytes[12] << 16 | std::uintmax_t(bytes[13]) << 24;
}

// Whatever the reader makes of the bytes it is left, the file lost the ones it had.
TEST(ShrinkingFile, IsRefusedAsAFileCutShort) {
  const Case cases[] = {
      {"cut before the pixels are read", Large24(), 0, 0.5},
      {"cut inside the window being read", Large24(), 1, 0.5},
      {"cut in the window still to come", Large24(), 1, 0.9},
      {"cut to the headers", Large24(), 3, 0.0},
      {"rle cut while read", Rle8(), 1, 0.5},
      {"8-bit rows written over, shorter", Pal8(), 1, 0.6, true},
      {"rle written over, shorter", Rle8(), 1, 0.6, true},
  };
  const test::TempDir dir;
  const fs::path file = dir / "рисунок.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(file, c.bytes);
    PixelSource source(file, PictureCodecs());
    std::int32_t y = 0;
    for (int row = 0; row < c.rowsFirst; ++row) ASSERT_TRUE(source.NextRow(y));
    const std::uintmax_t pixels = PixelOffset(c.bytes);
    const std::size_t kept = std::max(pixels, std::uintmax_t(double(c.bytes.size()) * c.keptShare));
    const std::span<const std::uint8_t> cut = std::span(c.bytes).first(kept);
    if (c.writtenOver) {
      Bytes other(cut.begin(), cut.end());
      std::fill(other.begin() + std::ptrdiff_t(pixels + (kept - pixels) / 4), other.end(), 0xFF);
      test::WriteBytes(file, other);
    } else {
      fs::resize_file(file, kept);
    }
    const std::string message = FaultWhileReading(source);
    EXPECT_NE(message, "");
    test::WriteBytes(file, cut);
    EXPECT_EQ(message, FaultOfFile(file));
  }
}

// Another program puts a picture of another size under the name while the first reader
// holds the old file open. The readers that the band walk adds open the name anew: the
// picture is refused as changed, where they would read rows of the other one. With a
// single reader the old file is read whole.
TEST(ChangedFile, AnotherSizeUnderTheSameNameIsRefusedNotMixedIn) {
  // Large enough to be shared between threads, and as plain to write as can be: 8-bit rows
  // of colour 0 (black) in the first picture, colour 1 (white) in the second.
  test::BmpFormat format;
  format.bitCount = 8;
  format.palette = {test::kBlack, test::kWhite};
  const auto picture = [&](int width, int height, std::uint8_t colour) {
    return test::EncodeBmpWith(format, width, height, Bytes(std::size_t(width) * std::size_t(height), colour));
  };
  const struct {
    const char* name;
    int width, height;
  } replacements[] = {{"taller", 2100, 2300}, {"wider", 2300, 2100}};
  const test::TempDir dir;
  const fs::path file = dir / "рисунок.bmp";
  for (const auto& replacement : replacements) {
    SCOPED_TRACE(replacement.name);
    test::WriteBytes(file, picture(2100, 2100, 0));
    PixelSource source(file, PictureCodecs());
    test::WriteBytes(dir / "other.bmp", picture(replacement.width, replacement.height, 1));
    fs::rename(dir / "other.bmp", file);
    try {
      EXPECT_EQ(ScaleDown(file, source, 3, 2), std::vector<Rgb>(6, test::kBlack)) << "one reader, the old file";
    } catch (const PictureError& error) {
      EXPECT_EQ(error.Cause(), FaultCause::ChangedWhileRead) << error.what();
    }
  }
}

}  // namespace
}  // namespace talvek
