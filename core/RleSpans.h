#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace talvek {

// A stretch of one RLE row. A run repeats one pixel (RLE8: `pixel[0]` twice; RLE24: blue,
// green, red) or alternates two indexes (RLE4: `pixel[0]`, `pixel[1]`, ...); a literal's
// pixels stand in the row's buffer at their place.
struct RleSpan {
  std::int32_t x = 0;
  std::int32_t count = 0;
  bool literal = false;
  std::array<std::uint8_t, 3> pixel{};
};

// One RLE row as the stream gives it: spans from left to right, not overlapping; every
// pixel outside them is 0 (palette entry 0, or black).
struct RleRow {
  std::span<const RleSpan> spans;
  const std::uint8_t* pixels = nullptr;  // the literals' pixels in the row layout
  std::int32_t width = 0;
};

}  // namespace talvek
