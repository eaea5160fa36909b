// Feeds arbitrary bytes to what the open dialog's preview runs on every picture the user
// highlights: the colour bands and the scale-down, at a few sizes, with each vector unit.
// Refusals are expected, the same one whichever way the rows are read. A scale-down that
// differs from the plain mean of the row colours, or refuses otherwise, aborts like a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"
#include "simd/VectorUnit.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReferenceCounts.h"

namespace {

using talvek::PictureError;
using talvek::PixelSource;
using talvek::Rgb;
using talvek::test::TestPicture;

// An RLE header of a few bytes may claim millions of blank pixels; each is read a dozen
// times here, so keep each run short.
constexpr std::uint64_t kMostPixels = std::uint64_t(1) << 20;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  TestPicture picture(0, 0);
  std::string refusal;  // where the rows cannot all be read: the reader's message
  try {
    PixelSource source(bytes, "fuzz.bmp", talvek::PictureCodecs());
    if (std::uint64_t(source.Width()) * std::uint64_t(source.Height()) > kMostPixels) return 0;
    picture = TestPicture(source.Width(), source.Height());
    std::vector<Rgb> row(std::size_t(source.Width()));
    for (std::int32_t y = 0; source.NextRow(y);) {
      source.RowColours(row);
      std::copy(row.begin(), row.end(), picture.pixels.begin() + std::ptrdiff_t(y) * picture.width);
    }
  } catch (const PictureError& error) {
    if (picture.width == 0) return 0;  // refused at its headers: the preview reads no row
    refusal = error.what();
  }

  const int w = picture.width, h = picture.height;
  const std::pair<int, int> sizes[] = {{1, 1}, {std::min(w, 7), std::min(h, 5)}, {(w + 1) / 2, (h + 2) / 3}, {w, h}};
  std::vector<std::vector<Rgb>> expected;
  if (refusal.empty())
    for (const auto& [cols, rows] : sizes) expected.push_back(talvek::test::ReferenceScaleDown(picture, cols, rows));

  for (talvek::VectorUnit unit : talvek::UsableVectorUnits()) {
    talvek::UseVectorUnit(unit);
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      PixelSource source(bytes, "fuzz.bmp", talvek::PictureCodecs());
      try {
        const std::vector<Rgb> scaled = talvek::ScaleDown("fuzz.bmp", source, sizes[i].first, sizes[i].second);
        if (!refusal.empty()) Finding("the scale-down reads a picture whose row colours are refused");
        if (scaled != expected[i]) Finding("the scale-down differs from the mean of the row colours");
      } catch (const PictureError& error) {
        if (error.what() != refusal) Finding("the scale-down refuses the picture otherwise than its row colours");
      }
    }
  }
  talvek::UseVectorUnit(talvek::UsableVectorUnits().back());
  return 0;
}
