// JPEG pictures, baseline, progressive, grey and CMYK: each read as Qt reads it (the same
// library underneath) and converted to the grid those pixels give; cut and damaged files
// refused with their cause.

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
#include "tests/support/JpegWriter.h"
#include "tests/support/QtPixels.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

using test::JpegKind;

test::TestPicture Drawing() { return test::DrawingWithGradient(61, 45); }

struct JpegCase {
  const char* name;
  JpegKind kind;
};

class JpegKinds : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegKinds, ReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  test::ExpectReadAsQtReadsAndConverted(test::EncodeJpeg(Drawing(), GetParam().kind), "picture.jpg", {1, 4});
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegKinds,
                         testing::Values(JpegCase{"baseline", JpegKind::Baseline},
                                         JpegCase{"progressive", JpegKind::Progressive},
                                         JpegCase{"grey", JpegKind::Grey}, JpegCase{"cmyk", JpegKind::Cmyk}),
                         [](const auto& info) { return std::string(info.param.name); });

std::optional<FaultCause> FaultOf(const std::vector<std::uint8_t>& bytes) { return test::RefusalOf(bytes, "bad.jpg"); }

// The offset of the first marker FF `code`, 0 when there is none.
std::size_t MarkerAt(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
  for (std::size_t i = 2; i + 3 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return 0;
}

TEST(JpegReader, RefusesCutAndDamagedFiles) {
  for (JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive}) {
    const std::vector<std::uint8_t> good = test::EncodeJpeg(Drawing(), kind);
    ASSERT_EQ(FaultOf(good), std::nullopt);
    const auto cut = [&](std::size_t size) {
      return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size));
    };
    EXPECT_EQ(FaultOf(cut(40)), FaultCause::HeaderCut);
    EXPECT_EQ(FaultOf(cut(good.size() - 100)), FaultCause::PixelsCutShort);
    std::vector<std::uint8_t> marker = good;
    const std::size_t scan = MarkerAt(good, 0xDA);
    ASSERT_GT(scan, 0u);
    const std::size_t data = scan + 2 + (std::size_t(good[scan + 2]) << 8 | good[scan + 3]);
    marker[data + 20] = 0xFF, marker[data + 21] = 0xD9;  // an end of image in the middle of the data
    EXPECT_EQ(FaultOf(marker), FaultCause::JpegBadData);
    // The frame header: its length, then precision, height, width and the number of components.
    const std::size_t frame = MarkerAt(good, kind == JpegKind::Baseline ? 0xC0 : 0xC2);
    ASSERT_GT(frame, 0u);
    std::vector<std::uint8_t> twelveBits = good;
    twelveBits[frame + 4] = 12;
    EXPECT_EQ(FaultOf(twelveBits), FaultCause::JpegUnsupported);
    std::vector<std::uint8_t> zeroWidth = good;
    zeroWidth[frame + 7] = 0, zeroWidth[frame + 8] = 0;
    EXPECT_EQ(FaultOf(zeroWidth), FaultCause::JpegZeroSize);
    std::vector<std::uint8_t> shortFrame = good;
    shortFrame[frame + 2] = 0, shortFrame[frame + 3] = 2;  // a frame header of no fields
    EXPECT_EQ(FaultOf(shortFrame), FaultCause::JpegBadStructure);
  }
}

}  // namespace
}  // namespace talvek
