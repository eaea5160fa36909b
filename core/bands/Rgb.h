#pragma once

#include <cstdint>

namespace talvek {

// One pixel's colour, 8 bits a channel.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
  bool IsPureWhite() const { return r == 255 && g == 255 && b == 255; }
};

// A channel's raw value of `bits` bits (1 to 32) scaled so that its largest value becomes 255.
// Wide channels round down, so that 255 still comes only from the largest value.
inline std::uint8_t ScaleChannel(std::uint64_t raw, int bits) {
  const std::uint64_t max = (std::uint64_t(1) << bits) - 1;
  if (bits <= 8) return std::uint8_t((raw * 255 + max / 2) / max);
  return std::uint8_t(raw * 255 / max);
}

// A channel of a pixel with alpha `alpha` (255 opaque) put over white, rounded.
inline std::uint8_t OverWhite(unsigned channel, unsigned alpha) {
  return std::uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace talvek
