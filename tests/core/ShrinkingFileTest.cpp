// A file that another program shrinks while it is read: refused with the error that a file
// short from the start gets, never a crash. The file is cut through its name at a chosen
// point of the read, so each case is the same on every run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "TempDir.h"
#include "bands/WhiteBand.h"
#include "bmp/PictureError.h"
#include "bmp/PixelSource.h"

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
    PixelSource source(file);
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
};

// Where the pixels start: the headers and the palette come before.
std::uintmax_t PixelOffset(const Bytes& bytes) {
  return bytes[10] | bytes[11] << 8 | bytes[12] << 16 | std::uintmax_t(bytes[13]) << 24;
}

TEST(ShrinkingFile, IsRefusedAsAFileCutShort) {
  const Case cases[] = {
      {"cut before the pixels are read", Large24(), 0, 0.5},
      {"cut inside the window being read", Large24(), 1, 0.5},
      {"cut in the window still to come", Large24(), 1, 0.9},
      {"cut to the headers", Large24(), 3, 0.0},
      {"rle cut while read", Rle8(), 1, 0.5},
  };
  const test::TempDir dir;
  const fs::path file = dir / "рисунок.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(file, c.bytes);
    PixelSource source(file);
    std::int32_t y = 0;
    for (int row = 0; row < c.rowsFirst; ++row) ASSERT_TRUE(source.NextRow(y));
    fs::resize_file(file, std::max(PixelOffset(c.bytes), std::uintmax_t(double(c.bytes.size()) * c.keptShare)));
    const std::string message = FaultWhileReading(source);
    EXPECT_NE(message, "");
    EXPECT_EQ(message, FaultOfFile(file));
  }
}

}  // namespace
}  // namespace talvek
