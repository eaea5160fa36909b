// The BMP Suite corpus: what must be read, what is refused as unsupported, and how each bad
// file is treated. Skipped when the corpus is not there.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bands/BandBlocks.h"
#include "codecs/PictureCodecs.h"
#include "picture/FaultCause.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"

namespace talvek {
namespace {

const std::filesystem::path kCorpus = TALVEK_CORPUS_DIR;

// The q/ files of kinds we read; the rest of q/ must be refused as unsupported.
const std::set<std::string> kQuestionableRead = {
    "pal1p1.bmp",         "pal2.bmp",           "pal2color.bmp",    "pal4rlecut.bmp",      "pal4rletrns.bmp",
    "pal8offs.bmp",       "pal8os2-hs.bmp",     "pal8os2-sz.bmp",   "pal8os2sp.bmp",       "pal8os2v2-16.bmp",
    "pal8os2v2-40sz.bmp", "pal8os2v2-sz.bmp",   "pal8os2v2.bmp",    "pal8oversizepal.bmp", "pal8rlecut.bmp",
    "pal8rletrns.bmp",    "rgb16-231.bmp",      "rgb16-3103.bmp",   "rgb16faketrns.bmp",   "rgb24largepal.bmp",
    "rgb24lprof.bmp",     "rgb24rle24.bmp",     "rgb32-111110.bmp", "rgb32-7187.bmp",      "rgb32-xbgr.bmp",
    "rgb32fakealpha.bmp", "rgb32h52.bmp",       "rgba16-1924.bmp",  "rgba16-4444.bmp",     "rgba16-5551.bmp",
    "rgba32-1.bmp",       "rgba32-1010102.bmp", "rgba32-2.bmp",     "rgba32-61754.bmp",    "rgba32-81284.bmp",
    "rgba32abf.bmp",      "rgba32h56.bmp",
};
const std::map<std::string, FaultCause> kQuestionableUnsupported = {
    {"pal1huffmsb.bmp", FaultCause::HuffmanCompression},
    {"rgb24jpeg.bmp", FaultCause::JpegCompression},
    {"rgb24png.bmp", FaultCause::PngCompression},
    {"rgba64.bmp", FaultCause::SixtyFourBits},
};

// The bad files whose fault plays no part in the pixels are read; every other one is refused.
const std::set<std::string> kBadButReadable = {
    "badbitssize.bmp",               // a wrong image size field: the size follows from width, height and bits
    "baddens1.bmp", "baddens2.bmp",  // absurd pixel densities: only the print size depends on them
    "badfilesize.bmp",               // a wrong file size field: the file's real size is what counts
};
const std::map<std::string, FaultCause> kBadRefused = {
    {"badbitcount.bmp", FaultCause::BadBitCount},
    {"badheadersize.bmp", FaultCause::UnknownHeaderSize},
    {"badpalettesize.bmp", FaultCause::PaletteWithoutRoom},
    {"badplanes.bmp", FaultCause::PlanesNotOne},
    {"badrle.bmp", FaultCause::RleRowTooLong},
    {"badrle4.bmp", FaultCause::RleRowTooLong},
    {"badrle4bis.bmp", FaultCause::RleDeltaPastRow},
    {"badrle4ter.bmp", FaultCause::RleDeltaPastRow},
    {"badrlebis.bmp", FaultCause::RleDeltaPastRow},
    {"badrleter.bmp", FaultCause::RleDeltaPastRow},
    {"badwidth.bmp", FaultCause::WidthNotPositive},
    {"pal8badindex.bmp", FaultCause::IndexPastPalette},
    {"reallybig.bmp", FaultCause::SideTooLarge},
    {"rgb16-880.bmp", FaultCause::MaskEmpty},  // no bits left for blue
    {"rletopdown.bmp", FaultCause::CompressedTopDown},
    {"shortfile.bmp", FaultCause::PixelsCutShort},
};

// Reads every pixel and checks the white counts of bands against the colours on the way.
std::optional<FaultCause> ReadFully(const std::filesystem::path& file) {
  try {
    PixelSource source(file, PictureCodecs());
    test::ExpectWhiteCountsMatchColours(source, EvenEdges(3, source.Width() / 3), 3);
  } catch (const PictureError& error) {
    EXPECT_TRUE(error.Cause().has_value()) << error.what();
    return error.Cause();
  }
  return std::nullopt;
}

std::vector<std::string> FilesIn(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder))
    names.push_back(entry.path().filename().string());
  return names;
}

class BmpSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  }
};

TEST_F(BmpSuite, ReadsEveryGoodFile) {
  for (const std::string& name : FilesIn("g")) EXPECT_EQ(ReadFully(kCorpus / "g" / name), std::nullopt) << name;
}

TEST_F(BmpSuite, ReadsTheQuestionableFilesOfKindsItSupports) {
  for (const std::string& name : FilesIn("q")) {
    const auto cause = ReadFully(kCorpus / "q" / name);
    if (kQuestionableRead.contains(name)) {
      EXPECT_EQ(cause, std::nullopt) << name;
    } else {
      ASSERT_TRUE(kQuestionableUnsupported.contains(name)) << name << " is in neither list";
      EXPECT_EQ(cause, kQuestionableUnsupported.at(name)) << name;
      EXPECT_TRUE(cause && KindOf(*cause) == PictureFault::Unsupported) << name;
    }
  }
  EXPECT_EQ(ReadFully(kCorpus / "x" / "ba-bm.bmp"), FaultCause::Os2BitmapArray);
}

TEST_F(BmpSuite, RefusesBadFilesWhoseFaultTouchesThePixels) {
  for (const std::string& name : FilesIn("b")) {
    const auto cause = ReadFully(kCorpus / "b" / name);
    if (kBadButReadable.contains(name)) {
      EXPECT_EQ(cause, std::nullopt) << name;
    } else {
      ASSERT_TRUE(kBadRefused.contains(name)) << name << " is in neither list";
      EXPECT_EQ(cause, kBadRefused.at(name)) << name;
    }
  }
}

// Files that store one picture in different ways must read to the same pixels.
TEST_F(BmpSuite, EveryEncodingOfOnePictureGivesTheSamePixels) {
  const std::vector<std::vector<std::string>> groups = {
      {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8os2.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp", "g/pal8v4.bmp",
       "g/pal8v5.bmp", "q/pal8offs.bmp", "q/pal8os2-hs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2sp.bmp",
       "q/pal8os2v2-16.bmp", "q/pal8os2v2-40sz.bmp", "q/pal8os2v2-sz.bmp", "q/pal8os2v2.bmp", "q/pal8oversizepal.bmp",
       "q/rgb24rle24.bmp"},
      {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "q/rgb24largepal.bmp",
       "q/rgb24lprof.bmp", "q/rgb32-xbgr.bmp", "q/rgb32fakealpha.bmp", "q/rgb32h52.bmp"},
      {"g/rgb16.bmp", "g/rgb16bfdef.bmp", "q/rgb16faketrns.bmp", "q/rgba16-5551.bmp"},
      {"g/rgb16-565.bmp", "g/rgb16-565pal.bmp"},
      {"g/pal4.bmp", "g/pal4rle.bmp"},
      {"g/pal1.bmp", "g/pal1wb.bmp", "b/badbitssize.bmp", "b/baddens1.bmp", "b/baddens2.bmp", "b/badfilesize.bmp"},
      {"q/rgba32-1.bmp", "q/rgba32-2.bmp", "q/rgba32abf.bmp", "q/rgba32h56.bmp"},
  };
  for (const auto& group : groups) {
    PixelSource first(kCorpus / group[0], PictureCodecs());
    const test::TestPicture expected = test::ReadBack(first);
    for (const std::string& name : group) {
      PixelSource source(kCorpus / name, PictureCodecs());
      EXPECT_TRUE(test::ReadBack(source).pixels == expected.pixels) << name << " differs from " << group[0];
    }
  }
}

// The 16-bit pictures hold white as the largest value of every channel: it must read as pure
// white, never as the channels merely shifted up.
TEST_F(BmpSuite, SixteenBitWhiteIsPureWhite) {
  const std::pair<const char*, Rgb> cases[] = {{"g/rgb16.bmp", {248, 248, 248}}, {"g/rgb16-565.bmp", {248, 252, 248}}};
  for (const auto& [name, shiftedWhite] : cases) {
    PixelSource source(kCorpus / name, PictureCodecs());
    const test::TestPicture picture = test::ReadBack(source);
    int white = 0, shifted = 0;
    for (const Rgb& pixel : picture.pixels) {
      white += pixel.IsPureWhite();
      shifted += pixel == shiftedWhite;
    }
    EXPECT_GT(white, 0) << name;
    EXPECT_EQ(shifted, 0) << name;
  }
}

}  // namespace
}  // namespace talvek
