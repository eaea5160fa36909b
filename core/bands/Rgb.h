#pragma once

#include <cstdint>

namespace talvek {

// One pixel's colour, 8 bits a channel.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
  bool IsPureWhite() const { return r == 255 && g == 255 && b == 255; }
};

}  // namespace talvek
