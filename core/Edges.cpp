#include "Edges.h"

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

std::vector<std::int32_t> CheckedEdges(std::vector<std::int32_t> edges, std::int32_t width) {
  if (edges.empty() || edges.front() < 0 || edges.back() > width)
    throw std::invalid_argument("block edges must lie inside the row");
  for (std::size_t b = 1; b < edges.size(); ++b)
    if (edges[b] <= edges[b - 1]) throw std::invalid_argument("block edges must rise");
  return edges;
}

}  // namespace talvek
