#include "WhiteBand.h"

#include <stdexcept>

namespace talvek {

namespace {

std::vector<std::int32_t> Checked(std::vector<std::int32_t> edges, std::int32_t width) {
  if (edges.empty() || edges.front() < 0 || edges.back() > width)
    throw std::invalid_argument("block edges must lie inside the row");
  for (std::size_t b = 1; b < edges.size(); ++b)
    if (edges[b] <= edges[b - 1]) throw std::invalid_argument("block edges must rise");
  return edges;
}

}  // namespace

WhiteBand::WhiteBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows)
    : width_(width), edges_(Checked(std::move(edges), width)), bits_(width, maxRows), runs_(edges_) {}

void WhiteBand::AddBits(const std::uint8_t* bits, BitOrder order, bool countClear) {
  order_ = order;
  bits_.Add(bits, countClear);
}

void WhiteBand::TakeCounts(std::span<std::uint32_t> counts) {
  if (counts.size() != Blocks()) throw std::invalid_argument("TakeCounts needs one count per block");
  if (bits_.Rows() > 0) bits_.TakeBlockSums(order_, edges_, counts);
  runs_.Take(counts);
}

std::vector<std::int32_t> EvenEdges(int k, std::int32_t count) {
  std::vector<std::int32_t> edges(std::size_t(count) + 1);
  for (std::size_t b = 0; b < edges.size(); ++b) edges[b] = std::int32_t(b) * k;
  return edges;
}

}  // namespace talvek
