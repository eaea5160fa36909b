// Feeds arbitrary bytes to the picture readers (BMP and the other kinds, chosen by signature): every row, its colours,
// and the white counts of bands of 7 rows in blocks of 1, 7 and 200 pixels. Refusals are expected; anything else (a
// crash, a sanitizer report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "bands/WhiteBand.h"
#include "codecs/PictureCodecs.h"
#include "picture/BandWalk.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"

namespace {

class EveryWay final : public talvek::BandSink {
 public:
  explicit EveryWay(std::int32_t width) : colours_(std::size_t(width)) {
    for (int k : {1, 7, 200}) bands_.emplace_back(width, talvek::EvenEdges(k, width / k), kRows);
  }
  void AddRow(talvek::PixelSource& source) override {
    source.RowColours(colours_);
    for (talvek::WhiteBand& band : bands_) source.AddWhiteTo(band);
  }
  void EndBand(std::int32_t) override {
    for (talvek::WhiteBand& band : bands_) {
      std::vector<std::uint32_t> counts(band.Blocks());
      band.TakeCounts(counts);
    }
  }
  static constexpr std::int32_t kRows = 7;

 private:
  std::vector<talvek::Rgb> colours_;
  std::list<talvek::WhiteBand> bands_;
};

// Reads the picture every way, keeping what `whole` says of a picture decoded whole.
void ReadEveryWay(const std::uint8_t* data, std::size_t size, const talvek::WholePicture& whole) {
  try {
    talvek::PixelSource source({data, size}, "fuzz.bmp", talvek::PictureCodecs(), whole);
    // An RLE header of a few bytes may claim a picture of billions of blank pixels; reading
    // it is correct but slow, so keep each run short.
    if (std::uint64_t(source.Width()) * std::uint64_t(source.Height()) > (std::uint64_t(1) << 24)) return;
    std::vector<std::int32_t> rowEdges;
    for (std::int32_t top = 0; top < source.Height(); top += EveryWay::kRows) rowEdges.push_back(top);
    rowEdges.push_back(source.Height());
    EveryWay sink(source.Width());
    talvek::WalkBands(source, rowEdges, sink);
  } catch (const talvek::PictureError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadEveryWay(data, size, {});
  ReadEveryWay(data, size, {talvek::WholePicture::Keep::WhiteMask, talvek::WhiteLevel(200)});
  return 0;
}
