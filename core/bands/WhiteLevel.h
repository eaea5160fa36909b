#pragma once

#include <array>
#include <cstdint>

#include "bands/Rgb.h"

namespace talvek {

// A colour's lightness: its BT.601 luma, 0.299 red + 0.587 green + 0.114 blue, rounded.
inline int Lightness(Rgb colour) { return (299 * colour.r + 587 * colour.g + 114 * colour.b + 500) / 1000; }

// Where white begins, for photographs, which are never pure white anywhere. A pixel counts as
// white when its lightness is at least the level. The level 255, the default, counts pure
// white only, which is the rule of the program's grid (a lightness of 255 would take
// (254, 255, 255) too).
class WhiteLevel {
 public:
  static constexpr int kLowest = 1;
  static constexpr int kPureWhite = 255;

  constexpr WhiteLevel() = default;
  // `level` from kLowest to kPureWhite.
  explicit WhiteLevel(int level);

  int Level() const { return level_; }
  bool PureWhiteOnly() const { return level_ == kPureWhite; }
  bool IsWhite(Rgb colour) const {
    if (PureWhiteOnly()) return colour.IsPureWhite();
    return 299 * colour.r + 587 * colour.g + 114 * colour.b + 500 >= 1000 * level_;
  }
  friend bool operator==(WhiteLevel, WhiteLevel) = default;

 private:
  int level_ = kPureWhite;
};

// How many pixels of each lightness a picture has.
using LightnessHistogram = std::array<std::uint64_t, 256>;

// The level that Otsu's method picks: the lightness that splits the histogram into a dark and a
// light class with the largest variance between them, the light class starting at the level.
// A picture of one lightness has no such split and keeps pure white.
WhiteLevel OtsuLevel(const LightnessHistogram& histogram);

}  // namespace talvek
