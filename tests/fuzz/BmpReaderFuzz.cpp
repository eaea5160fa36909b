// Feeds arbitrary bytes to the BMP reader: every row, its colours and its white counts.
// Refusals are expected; anything else (a crash, a sanitizer report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PictureError.h"
#include "PixelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    talvek::PixelSource source({data, size}, "fuzz.bmp");
    // An RLE header of a few bytes may claim a picture of billions of blank pixels; reading
    // it is correct but slow, so keep each run short.
    if (std::uint64_t(source.Width()) * std::uint64_t(source.Height()) > (std::uint64_t(1) << 24)) return 0;
    const auto width = std::size_t(source.Width());
    std::vector<talvek::Rgb> colours(width);
    std::vector<std::uint32_t> byOne(width), bySeven(width / 7), byWide(width / 200);
    std::int32_t y = 0;
    while (source.NextRow(y)) {
      source.RowColours(colours);
      source.AddWhiteCounts(1, byOne);
      source.AddWhiteCounts(7, bySeven);
      source.AddWhiteCounts(200, byWide);
    }
  } catch (const talvek::PictureError&) {
  }
  return 0;
}
