#include "bench/PictureKinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "bench/SplitMix.h"

namespace talvek::bench {

namespace {

Pixels White(int cols, int rows, int k) {
  return Pixels(std::size_t(rows * k), std::vector<bool>(std::size_t(cols * k), true));
}

void Blacken(Pixels& white, int x, int y) {
  if (y >= 0 && y < int(white.size()) && x >= 0 && x < int(white[0].size())) white[y][x] = false;
}

// The pixels within `half` of the segment from (x0, y0) to (x1, y1).
void Stroke(Pixels& white, double x0, double y0, double x1, double y1, double half) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  const int steps = std::max(1, int(length * 2));
  for (int step = 0; step <= steps; ++step) {
    const double x = x0 + (x1 - x0) * step / steps, y = y0 + (y1 - y0) * step / steps;
    for (int py = int(y - half); py <= int(y + half) + 1; ++py)
      for (int px = int(x - half); px <= int(x + half) + 1; ++px)
        if (std::hypot(px + 0.5 - x, py + 0.5 - y) <= half) Blacken(white, px, py);
  }
}

// 5 x 7 capitals, a row of dots to each string.
struct Glyph {
  char letter;
  std::array<std::string_view, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

const Glyph* GlyphOf(char letter) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.letter == letter) return &glyph;
  return nullptr;
}

}  // namespace

Pixels Outlines(int cols, int rows, int k, int thickness, bool open, std::uint64_t seed) {
  Pixels white = White(cols, rows, k);
  SplitMix random(seed);
  const double width = cols * k, height = rows * k, half = thickness * k / 2.0;
  // A few to a puzzle of 120 x 100, as a drawing has; more on larger ones.
  const int count = std::max(3, cols * rows / 2500);
  for (int i = 0; i < count; ++i) {
    const double cx = random.Unit() * width, cy = random.Unit() * height;
    const double radius = (0.08 + 0.2 * random.Unit()) * std::min(width, height) + 2 * half;
    if (open && random.Unit() < 0.4) {
      const double angle = random.Unit() * std::numbers::pi;
      Stroke(white, cx - radius * std::cos(angle), cy - radius * std::sin(angle), cx + radius * std::cos(angle),
             cy + radius * std::sin(angle), half);
      continue;
    }
    // An arc of a half to most of the ring when open; the whole ring when closed.
    const double start = random.Unit() * 2 * std::numbers::pi;
    const double span = open ? (0.5 + 0.4 * random.Unit()) * 2 * std::numbers::pi : 2 * std::numbers::pi;
    const int steps = std::max(8, int(radius * span / std::max(1.0, half)));
    for (int step = 0; step < steps; ++step) {
      const double a0 = start + span * step / steps, a1 = start + span * (step + 1) / steps;
      Stroke(white, cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
             cy + radius * std::sin(a1), half);
    }
  }
  return white;
}

Pixels Lettering(int cols, int rows, int k, int dot) {
  Pixels white = White(cols, rows, k);
  constexpr std::string_view kText = "NONOGRAM TALVEK LETTERS ";
  const int pitch = 6 * dot, lineHeight = 9 * dot;
  std::size_t next = 0;
  for (int top = dot; top + 7 * dot <= rows; top += lineHeight)
    for (int left = dot; left + 5 * dot <= cols; left += pitch) {
      const Glyph* glyph = GlyphOf(kText[next++ % kText.size()]);
      if (glyph == nullptr) continue;
      // Each dot a little off the cells' grid, as a scan or a drawing would put it.
      const int shift = k / 3;
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
          if (glyph->rows[y][x] == '#')
            for (int py = 0; py < dot * k; ++py)
              for (int px = 0; px < dot * k; ++px)
                Blacken(white, (left + x * dot) * k + px + shift, (top + y * dot) * k + py + shift);
    }
  return white;
}

Pixels ScatteredSquares(int cols, int rows, int k, int side, double share, std::uint64_t seed) {
  Pixels white = White(cols, rows, k);
  SplitMix random(seed);
  const int width = cols * k, height = rows * k;
  const int count = std::max(1, int(share * cols * rows / ((side + 1) * (side + 1) / 4.0)));
  for (int i = 0; i < count; ++i) {
    const int cells = 1 + random.Below(side);
    // A little more than the cells, so that its edges fall inside blocks.
    const int pixels = cells * k + random.Below(k / 2 + 1);
    const int x0 = random.Below(width - pixels + 1), y0 = random.Below(height - pixels + 1);
    for (int y = y0; y < y0 + pixels; ++y)
      for (int x = x0; x < x0 + pixels; ++x) white[y][x] = false;
  }
  return white;
}

}  // namespace talvek::bench
