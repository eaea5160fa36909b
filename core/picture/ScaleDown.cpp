#include "picture/ScaleDown.h"

#include <algorithm>

#include "bands/BandBlocks.h"
#include "bands/ColourBand.h"
#include "picture/BandWalk.h"

namespace talvek {

namespace {

// Averages each band it is given into one row of the result.
class AverageSink final : public BandSink {
 public:
  AverageSink(std::int32_t pictureWidth, const std::vector<std::int32_t>& columnEdges,
              const std::vector<std::int32_t>& rowEdges, WhiteLevel level, std::vector<Rgb>& out)
      : band_(pictureWidth, columnEdges, LongestBand(rowEdges), level),
        rowEdges_(rowEdges),
        sums_(columnEdges.size() - 1),
        out_(out) {}

  void AddRow(PixelSource& source) override { source.AddColoursTo(band_); }

  void EndBand(std::int32_t band) override {
    std::fill(sums_.begin(), sums_.end(), ColourSum{});
    band_.TakeSums(sums_);
    const std::uint64_t rows = std::uint64_t(rowEdges_[band + 1] - rowEdges_[band]);
    const std::span<const std::int32_t> edges = band_.Edges();
    Rgb* row = out_.data() + std::size_t(band) * sums_.size();
    for (std::size_t x = 0; x < sums_.size(); ++x)
      row[x] = sums_[x].Average(rows * std::uint64_t(edges[x + 1] - edges[x]));
  }

 private:
  static std::int32_t LongestBand(const std::vector<std::int32_t>& edges) {
    std::int32_t longest = 1;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) longest = std::max(longest, edges[b + 1] - edges[b]);
    return longest;
  }

  ColourBand band_;
  const std::vector<std::int32_t>& rowEdges_;
  std::vector<ColourSum> sums_;
  std::vector<Rgb>& out_;
};

}  // namespace

std::vector<Rgb> ScaleDown(const std::filesystem::path& file, PixelSource& source, std::int32_t width,
                           std::int32_t height, WhiteLevel level) {
  const std::vector<std::int32_t> columnEdges = SpreadEdges(source.Width(), width);
  const std::vector<std::int32_t> rowEdges = SpreadEdges(source.Height(), height);
  std::vector<Rgb> out(std::size_t(width) * std::size_t(height));
  WalkBandsOfFile(file, source, rowEdges,
                  [&] { return std::make_unique<AverageSink>(source.Width(), columnEdges, rowEdges, level, out); });
  return out;
}

}  // namespace talvek
