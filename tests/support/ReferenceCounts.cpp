#include "ReferenceCounts.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvek::testing {

void AddWhiteCountsOf(std::span<const Rgb> row, int k, std::span<std::uint32_t> counts) {
  for (std::size_t x = 0; x < counts.size() * std::size_t(k); ++x) counts[x / std::size_t(k)] += row[x].IsPureWhite();
}

void ExpectWhiteCountsMatchColours(PixelSource& source, int k) {
  const std::size_t width = std::size_t(source.Width());
  std::vector<std::uint32_t> counts(width / std::size_t(k), 0), expected(counts.size(), 0);
  std::vector<Rgb> row(width);
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.AddWhiteCounts(k, counts);
    source.RowColours(row);
    AddWhiteCountsOf(row, k, expected);
  }
  EXPECT_EQ(counts, expected);
}

std::string ReferencePuzzle(const TestPicture& picture, int k) {
  const std::span<const Rgb> pixels = picture.pixels;
  std::vector<std::uint32_t> white(std::size_t(picture.width / k));
  std::string text;
  for (int top = 0; top + k <= picture.height; top += k) {
    std::fill(white.begin(), white.end(), 0);
    for (int y = top; y < top + k; ++y)
      AddWhiteCountsOf(pixels.subspan(std::size_t(y) * std::size_t(picture.width), std::size_t(picture.width)), k,
                       white);
    for (const std::uint32_t count : white) text += 2 * count < std::uint32_t(k * k) ? '1' : '0';
    text += "\r\n";
  }
  return text;
}

}  // namespace talvek::testing
