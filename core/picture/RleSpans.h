#pragma once

#include <algorithm>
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

// Walks the first `covered` pixels of an RLE row from the left: blank(x0, x1) for pixels the
// stream skipped, literal(x0, x1) for literal pixels, run(span, x0, x1) for a run's pixels.
template <class Blank, class Literal, class Run>
void ForEachStretch(const RleRow& row, std::int32_t covered, Blank blank, Literal literal, Run run) {
  std::int32_t x = 0;
  for (const RleSpan& span : row.spans) {
    if (span.x >= covered) break;
    if (span.x > x) blank(x, span.x);
    x = std::min(span.x + span.count, covered);
    if (span.literal) {
      literal(span.x, x);
    } else {
      run(span, span.x, x);
    }
  }
  if (covered > x) blank(x, covered);
}

}  // namespace talvek
