#include "bands/BandBlocks.h"

#include <algorithm>
#include <stdexcept>

namespace talvek {

std::vector<std::int32_t> EvenEdges(int k, std::int32_t count) {
  std::vector<std::int32_t> edges(std::size_t(count) + 1);
  for (std::size_t b = 0; b < edges.size(); ++b) edges[b] = std::int32_t(b) * k;
  return edges;
}

std::vector<std::int32_t> SpreadEdges(std::int32_t length, std::int32_t count) {
  if (count < 1 || count > length) throw std::invalid_argument("SpreadEdges needs 1 <= count <= length");
  std::vector<std::int32_t> edges(std::size_t(count) + 1);
  for (std::int32_t b = 0; b <= count; ++b)
    edges[std::size_t(b)] = std::int32_t((std::int64_t(b) * length + count - 1) / count);
  return edges;
}

BandBlocks::BandBlocks(std::int32_t width, std::vector<std::int32_t> edges) : width_(width), edges_(std::move(edges)) {
  if (edges_.empty() || edges_.front() < 0 || edges_.back() > width)
    throw std::invalid_argument("block edges must lie inside the row");
  for (std::size_t b = 1; b < edges_.size(); ++b)
    if (edges_[b] <= edges_[b - 1]) throw std::invalid_argument("block edges must rise");
  for (std::size_t b = 0; b + 1 < edges_.size(); ++b) widest_ = std::max(widest_, edges_[b + 1] - edges_[b]);
}

}  // namespace talvek
