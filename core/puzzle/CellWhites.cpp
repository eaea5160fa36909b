#include "puzzle/CellWhites.h"

#include <array>
#include <cstdlib>

namespace talvek {

namespace {

// What a flip changes in the picture's shapes beyond its own block costs this much more: a shape
// gone, a stroke broken in two, a new stroke begun in an empty area. A quarter of the dearest
// block's cost: with it the benchmark's repairs broke and began strokes half as often as with
// none, for 1 % more flips; twice as much gained nothing and cost more flips.
constexpr float kShapeCost = 0.25f;

// The cell's 8 neighbours, round the ring from the one above: filled ones in the picture's grid.
std::array<bool, 8> FilledAround(const CellWhites& whites, std::int32_t col, std::int32_t row) {
  constexpr int kRing[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  std::array<bool, 8> filled{};
  for (int i = 0; i < 8; ++i) {
    const std::int32_t x = col + kRing[i][0], y = row + kRing[i][1];
    filled[std::size_t(i)] =
        x >= 0 && y >= 0 && x < whites.cols && y < whites.rows && whites.fill.Filled(whites.At(x, y), whites.k);
  }
  return filled;
}

// The separate groups the filled neighbours make without the cell, 8-connected: walking round
// the ring, a group ends at an empty neighbour, except an empty corner between two filled sides,
// which touch across it.
int GroupsAround(const std::array<bool, 8>& filled) {
  int groups = 0;
  for (int i = 0; i < 8; ++i) {
    const bool here = filled[std::size_t(i)], next = filled[std::size_t((i + 1) % 8)];
    const bool corner = i % 2 == 1;
    // A group ends at i when i is filled and the ring goes on to an empty cell that does not
    // bridge: an empty corner at i+1 bridges when i and i+2 are both sides and both filled.
    if (!here || next) continue;
    const bool bridged = !corner && filled[std::size_t((i + 2) % 8)];
    if (!bridged) ++groups;
  }
  // A full ring has no end.
  if (groups == 0) {
    for (const bool cell : filled)
      if (cell) return 1;
  }
  return groups;
}

float ShapeCost(const CellWhites& whites, std::int32_t col, std::int32_t row) {
  const int groups = GroupsAround(FilledAround(whites, col, row));
  if (whites.fill.Filled(whites.At(col, row), whites.k)) return groups == 1 ? 0.0f : kShapeCost;  // erased, or broken
  return groups == 0 ? kShapeCost : 0.0f;  // a stroke begun where nothing was
}

}  // namespace

float FlipCost(std::uint32_t whitePixels, int k, FillShare fill) {
  // In hundredths of a pixel, so that every share is a whole number.
  const std::int64_t pixels = std::int64_t(k) * k;
  const std::int64_t dark = 100 * (pixels - std::int64_t(whitePixels));
  const std::int64_t threshold = std::int64_t(fill.Percent()) * pixels;
  const std::int64_t room = dark > threshold ? 100 * pixels - threshold : threshold;
  return float(std::llabs(dark - threshold)) / float(room);
}

std::vector<float> FlipCosts(const CellWhites& whites) {
  std::vector<float> costs;
  costs.reserve(whites.counts.size());
  for (std::int32_t row = 0; row < whites.rows; ++row)
    for (std::int32_t col = 0; col < whites.cols; ++col)
      costs.push_back(FlipCost(whites.At(col, row), whites.k, whites.fill) + ShapeCost(whites, col, row));
  return costs;
}

}  // namespace talvek
