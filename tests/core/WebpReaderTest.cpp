// WebP pictures, lossy and lossless, with and without alpha: read as Qt reads them (the same
// library underneath, under the same rule) and converted to the grid of those pixels; cut and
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
#include "tests/support/QtPixels.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebpWriter.h"

namespace talvek {
namespace {

// Encodes one generated drawing as WebP in memory and checks both outcomes: the four parameterised
// kinds must read and convert as expected, while shortened or altered copies of a good file must
// be refused.
test::TestPicture Drawing() { return test::DrawingWithGradient(70, 45); }

// Opaque except at each third pixel, which gets 0 when its index also divides by 7, else the low
// byte of i * 13: index 3 gives 39, 21 gives 0, and 24 gives 312 - 256 = 56.
std::vector<std::uint8_t> Alpha(const test::TestPicture& picture) {
  std::vector<std::uint8_t> alpha(picture.pixels.size(), 255);
  for (std::size_t i = 0; i < alpha.size(); i += 3) alpha[i] = std::uint8_t(i % 7 == 0 ? 0 : i * 13);
  return alpha;
}

struct WebpCase {
  const char* name;
  bool lossless, alpha;
};

class WebpKinds : public testing::TestWithParam<WebpCase> {};

TEST_P(WebpKinds, ReadAsQtReadsItAndConvertedToTheGridOfThosePixels) {
  const test::TestPicture drawing = Drawing();
  // An empty vector stands for no alpha; otherwise there is one value per pixel.
  const std::vector<std::uint8_t> alpha = GetParam().alpha ? Alpha(drawing) : std::vector<std::uint8_t>{};
  test::ExpectReadAsQtReadsAndConverted(test::EncodeWebp(drawing, GetParam().lossless, alpha), "picture.webp", {1, 5});
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, WebpKinds,
                         testing::Values(WebpCase{"lossy", false, false}, WebpCase{"lossless", true, false},
                                         WebpCase{"lossy_alpha", false, true}, WebpCase{"lossless_alpha", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebpReader, RefusesCutAndDamagedFiles) {
  for (bool lossless : {false, true}) {
    const std::vector<std::uint8_t> good = test::EncodeWebp(Drawing(), lossless);
    // The untouched file must be accepted first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_EQ(test::RefusalOf(good, "bad.webp"), std::nullopt);
    const auto cut = [&](std::size_t size) {
      return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size));
    };
    // 16 bytes hold the 12-byte RIFF header and the first chunk's tag, but not that chunk's size.
    EXPECT_EQ(test::RefusalOf(cut(16), "bad.webp"), FaultCause::HeaderCut);
    EXPECT_EQ(test::RefusalOf(cut(good.size() * 2 / 3), "bad.webp"), FaultCause::PixelsCutShort);
    std::vector<std::uint8_t> chunk = good;
    chunk[12] = 'X';  // neither VP8, VP8L nor VP8X
    EXPECT_NE(test::RefusalOf(chunk, "bad.webp"), std::nullopt);
  }
}

}  // namespace
}  // namespace talvek
