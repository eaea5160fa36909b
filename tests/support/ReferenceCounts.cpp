#include "tests/support/ReferenceCounts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bands/BandBlocks.h"
#include "bands/WhiteBand.h"
#include "picture/BandWalk.h"

namespace talvek::test {

void AddWhiteCountsOf(std::span<const Rgb> row, std::span<const std::int32_t> edges, std::span<std::uint32_t> counts,
                      WhiteLevel level) {
  for (std::size_t b = 0; b < counts.size(); ++b)
    for (std::int32_t x = edges[b]; x < edges[b + 1]; ++x) counts[b] += level.IsWhite(row[std::size_t(x)]);
}

std::vector<std::int32_t> BandEdges(std::int32_t height, std::int32_t rows) {
  std::vector<std::int32_t> edges;
  for (std::int32_t top = 0; top < height; top += rows) edges.push_back(top);
  edges.push_back(height);
  return edges;
}

void ExpectWhiteCountsMatchColours(PixelSource& source, const std::vector<std::int32_t>& columnEdges,
                                   std::int32_t bandRows, WhiteLevel level) {
  class Check final : public BandSink {
   public:
    Check(std::int32_t width, const std::vector<std::int32_t>& edges, std::int32_t rows, WhiteLevel level)
        : edges_(edges), band_(width, edges, rows, level), row_(std::size_t(width)), expected_(edges.size() - 1) {}

    void AddRow(PixelSource& source) override {
      source.AddWhiteTo(band_);
      source.RowColours(row_);
      AddWhiteCountsOf(row_, edges_, expected_, band_.Level());
    }

    void EndBand(std::int32_t band) override {
      std::vector<std::uint32_t> counts(expected_.size(), 0);
      band_.TakeCounts(counts);
      EXPECT_EQ(counts, expected_) << "band " << band;
      std::fill(expected_.begin(), expected_.end(), 0);
    }

   private:
    const std::vector<std::int32_t>& edges_;
    WhiteBand band_;
    std::vector<Rgb> row_;
    std::vector<std::uint32_t> expected_;
  } check(source.Width(), columnEdges, bandRows, level);
  WalkBands(source, BandEdges(source.Height(), bandRows), check);
}

std::vector<std::uint32_t> ReferenceWhiteCounts(const TestPicture& picture, int k, WhiteLevel level) {
  const std::span<const Rgb> pixels = picture.pixels;
  const std::vector<std::int32_t> edges = EvenEdges(k, picture.width / k);
  const std::size_t cols = edges.size() - 1;
  std::vector<std::uint32_t> white(cols * std::size_t(picture.height / k), 0);
  for (int top = 0; top + k <= picture.height; top += k) {
    const std::span<std::uint32_t> band = std::span(white).subspan(std::size_t(top / k) * cols, cols);
    for (int y = top; y < top + k; ++y)
      AddWhiteCountsOf(pixels.subspan(std::size_t(y) * std::size_t(picture.width), std::size_t(picture.width)), edges,
                       band, level);
  }
  return white;
}

std::string ReferencePuzzle(const TestPicture& picture, int k, WhiteLevel level) {
  const std::vector<std::uint32_t> white = ReferenceWhiteCounts(picture, k, level);
  const std::size_t cols = std::size_t(picture.width / k);
  std::string text;
  for (std::size_t i = 0; i < white.size(); ++i) {
    text += 2 * white[i] < std::uint32_t(k * k) ? '1' : '0';
    if ((i + 1) % cols == 0) text += "\r\n";
  }
  return text;
}

std::vector<Rgb> ReferenceScaleDown(const TestPicture& picture, int width, int height) {
  const auto start = [](int t, int length, int parts) { return int((std::int64_t(t) * length + parts - 1) / parts); };
  std::vector<Rgb> out;
  for (int ty = 0; ty < height; ++ty)
    for (int tx = 0; tx < width; ++tx) {
      std::uint64_t r = 0, g = 0, b = 0, n = 0;
      for (int y = start(ty, picture.height, height); y < start(ty + 1, picture.height, height); ++y)
        for (int x = start(tx, picture.width, width); x < start(tx + 1, picture.width, width); ++x, ++n) {
          r += picture.at(x, y).r;
          g += picture.at(x, y).g;
          b += picture.at(x, y).b;
        }
      out.push_back({std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((b + n / 2) / n)});
    }
  return out;
}

}  // namespace talvek::test
