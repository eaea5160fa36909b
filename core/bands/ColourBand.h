#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bands/BandBlocks.h"
#include "bands/BitPlanes.h"
#include "bands/BlockRuns.h"
#include "bands/Rgb.h"
#include "bands/WhiteLevel.h"

namespace talvek {

// Red, green and blue summed over pixels.
struct ColourSum {
  std::uint64_t r = 0, g = 0, b = 0;

  static ColourSum Of(Rgb colour) { return {colour.r, colour.g, colour.b}; }
  ColourSum& operator+=(const ColourSum& other) {
    r += other.r, g += other.g, b += other.b;
    return *this;
  }
  ColourSum& operator-=(const ColourSum& other) {
    r -= other.r, g -= other.g, b -= other.b;
    return *this;
  }
  friend ColourSum operator+(ColourSum sum, const ColourSum& other) { return sum += other; }
  friend ColourSum operator*(const ColourSum& sum, std::uint64_t times) {
    return {sum.r * times, sum.g * times, sum.b * times};
  }
  friend bool operator==(const ColourSum&, const ColourSum&) = default;
  // A colour packed as red | green << 21 | blue << 42, so that one addition sums all three
  // channels, for up to kPackedPixels pixels before a channel could overflow its field.
  static constexpr std::int64_t kPackedPixels = 8192;
  static std::uint64_t Packed(Rgb colour) {
    return std::uint64_t(colour.r) | std::uint64_t(colour.g) << 21 | std::uint64_t(colour.b) << 42;
  }
  static ColourSum Unpacked(std::uint64_t packed) {
    constexpr std::uint64_t kField = (std::uint64_t(1) << 21) - 1;
    return {packed & kField, (packed >> 21) & kField, packed >> 42};
  }
  // The mean of `pixels` pixels, rounded to the nearest.
  Rgb Average(std::uint64_t pixels) const {
    return {std::uint8_t((r + pixels / 2) / pixels), std::uint8_t((g + pixels / 2) / pixels),
            std::uint8_t((b + pixels / 2) / pixels)};
  }
};

// The colours of one band of rows summed per block of columns, to average a picture down.
// The picture's reader adds each row of the band in the form its layout gives, and the sums
// are taken once, at the end of the band.
class ColourBand : public BandBlocks {
 public:
  // Block b holds the pixels [edges[b], edges[b + 1]) of rows `width` pixels wide; a band
  // holds at most `maxRows` rows.
  // Pixels white at `level` are summed as pure white, so that the average shows where white
  // begins; at the default level every colour stays as it is.
  ColourBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows, WhiteLevel level = {});

  WhiteLevel Level() const { return level_; }
  ColourBand(const ColourBand&) = delete;
  ColourBand& operator=(const ColourBand&) = delete;

  // One row as the colours of its first Covered() pixels.
  void AddColours(std::span<const Rgb> colours);
  // One row of blue-green-red pixels, summed column by column first.
  void AddBgr(const std::uint8_t* row);
  // One row of 1-bit pixels, `clear` where a bit is clear and `set` where it is set.
  void AddBits(const std::uint8_t* bits, BitOrder order, Rgb clear, Rgb set);
  // Pixels [x0, x1) of one row, all of `colour`.
  void AddRun(std::int32_t x0, std::int32_t x1, Rgb colour) {
    if (packedRuns_) return packedRuns_->Add(x0, x1, ColourSum::Packed(colour));
    runs_.Add(x0, x1, ColourSum::Of(colour));
  }
  // Block b's sum, for loops that add a row block by block.
  ColourSum& Sum(std::size_t block) { return sums_[block]; }

  // Adds the band's sum of each block to out[block], one per block, and starts the next band.
  void TakeSums(std::span<ColourSum> out);

 private:
  void FlushColumns();

  WhiteLevel level_;
  std::vector<ColourSum> sums_;
  std::vector<std::uint64_t> packed_;  // the packed runs' sums of a band
  BlockRuns<ColourSum> runs_;
  // Runs summed packed, where no block of a band holds more pixels than a packed sum can.
  std::optional<BlockRuns<std::uint64_t>> packedRuns_;
  BitPlanes bits_;
  BitOrder order_ = BitOrder::HighFirst;
  Rgb clear_, set_;                     // the colours of the bits added
  std::vector<std::uint16_t> columns_;  // per byte of a blue-green-red row: the bytes summed down the band
  std::int32_t columnRows_ = 0;         // rows summed into columns_ since the last flush
};

}  // namespace talvek
