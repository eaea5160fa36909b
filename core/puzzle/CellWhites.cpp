#include "puzzle/CellWhites.h"

#include <cstdlib>

namespace talvek {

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
  for (const std::uint16_t count : whites.counts) costs.push_back(FlipCost(count, whites.k, whites.fill));
  return costs;
}

}  // namespace talvek
