#include "puzzle/AutoWhiteLevel.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "bands/BandBlocks.h"
#include "codecs/PictureCodecs.h"
#include "picture/BandWalk.h"
#include "picture/PixelSource.h"

namespace talvek {

namespace {

// Bands only give the threads their shares of the rows: every row is counted alike.
constexpr std::int32_t kBandRows = 64;

class LightnessSink final : public BandSink {
 public:
  LightnessSink(std::int32_t width, LightnessHistogram& total, std::mutex& totalLock)
      : colours_(std::size_t(width)), total_(total), totalLock_(totalLock) {}
  ~LightnessSink() override {
    const std::lock_guard lock(totalLock_);
    for (std::size_t v = 0; v < own_.size(); ++v) total_[v] += own_[v];
  }

  void AddRow(PixelSource& source) override {
    source.RowColours(colours_);
    for (const Rgb& colour : colours_) ++own_[std::size_t(Lightness(colour))];
  }
  void EndBand(std::int32_t) override {}

 private:
  std::vector<Rgb> colours_;
  LightnessHistogram own_{};
  LightnessHistogram& total_;
  std::mutex& totalLock_;
};

}  // namespace

LightnessHistogram PictureLightness(const std::filesystem::path& file) {
  PixelSource source(file, PictureCodecs());
  LightnessHistogram histogram{};
  std::mutex lock;
  const std::int32_t bands = std::max<std::int32_t>(1, (source.Height() + kBandRows - 1) / kBandRows);
  const std::vector<std::int32_t> rowEdges = SpreadEdges(source.Height(), std::min(bands, source.Height()));
  WalkBandsOfFile(file, source, rowEdges,
                  [&] { return std::make_unique<LightnessSink>(source.Width(), histogram, lock); });
  return histogram;
}

WhiteLevel AutoWhiteLevel(const std::filesystem::path& file) { return OtsuLevel(PictureLightness(file)); }

}  // namespace talvek
