#pragma once

#include <cstdint>

namespace talvek {

// How much of a block must be dark for its cell to be filled: more than Percent() % of its
// pixels not white. Half is the program's rule; a lower share keeps thin lines of line art.
class FillShare {
 public:
  static constexpr int kLowest = 1;
  static constexpr int kHighest = 99;
  static constexpr int kHalf = 50;

  constexpr FillShare() = default;
  // `percent` from kLowest to kHighest.
  explicit FillShare(int percent);

  constexpr int Percent() const { return percent_; }
  // The block of k x k pixels with `whitePixels` white ones. At half, the same as IsCellFilled.
  constexpr bool Filled(std::uint32_t whitePixels, int k) const {
    const std::uint64_t pixels = std::uint64_t(k) * std::uint64_t(k);
    return 100 * std::uint64_t(whitePixels) < std::uint64_t(100 - percent_) * pixels;
  }
  friend bool operator==(FillShare, FillShare) = default;

 private:
  int percent_ = kHalf;
};

}  // namespace talvek
