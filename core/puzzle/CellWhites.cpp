#include "puzzle/CellWhites.h"

#include <cstdlib>

namespace talvek {

float FlipCost(std::uint32_t whitePixels, int k) {
  const std::int64_t pixels = std::int64_t(k) * k;
  return float(std::llabs(2 * std::int64_t(whitePixels) - pixels)) / float(pixels);
}

std::vector<float> FlipCosts(const CellWhites& whites) {
  std::vector<float> costs;
  costs.reserve(whites.counts.size());
  for (const std::uint16_t count : whites.counts) costs.push_back(FlipCost(count, whites.k));
  return costs;
}

}  // namespace talvek
