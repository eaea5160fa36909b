#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BandWalk.h"
#include "BmpWriter.h"
#include "PixelSource.h"
#include "WhiteBand.h"

namespace talvek::testing {

// Bands of `rows` rows from the top of a picture `height` rows high, the last one holding
// what is left.
inline std::vector<std::int32_t> BandEdges(std::int32_t height, std::int32_t rows) {
  std::vector<std::int32_t> edges;
  for (std::int32_t top = 0; top < height; top += rows) edges.push_back(top);
  edges.push_back(height);
  return edges;
}

// Reads every row of the source through a band walk, bands of `bandRows` rows, and expects
// each band's white counts per block to equal a count over the colours of its pixels.
inline void ExpectBandCountsMatchColours(PixelSource& source, const std::vector<std::int32_t>& columnEdges,
                                         std::int32_t bandRows) {
  class Check final : public BandSink {
   public:
    Check(std::int32_t width, const std::vector<std::int32_t>& edges, std::int32_t rows)
        : edges_(edges), band_(width, edges, rows), row_(std::size_t(width)), expected_(edges.size() - 1) {}

    void AddRow(PixelSource& source) override {
      source.AddWhiteTo(band_);
      source.RowColours(row_);
      for (std::size_t b = 0; b + 1 < edges_.size(); ++b)
        for (std::int32_t x = edges_[b]; x < edges_[b + 1]; ++x) expected_[b] += row_[std::size_t(x)].IsPureWhite();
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
  } check(source.Width(), columnEdges, bandRows);
  WalkBands(source, BandEdges(source.Height(), bandRows), check);
}

// The picture averaged down to width x height, each pixel the rounded mean of its block
// (block t of a side L cut into T starts at ceil(t * L / T)), counted pixel by pixel.
inline std::vector<Rgb> PlainScaleDown(const TestPicture& picture, int width, int height) {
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

}  // namespace talvek::testing
