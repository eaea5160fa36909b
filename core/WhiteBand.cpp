#include "WhiteBand.h"

#include <stdexcept>

namespace talvek {

WhiteBand::WhiteBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows)
    : width_(width), edges_(CheckedEdges(std::move(edges), width)), bits_(width, maxRows), runs_(edges_) {}

void WhiteBand::AddBits(const std::uint8_t* bits, BitOrder order, bool countClear) {
  order_ = order;
  bits_.Add(bits, countClear);
}

void WhiteBand::TakeCounts(std::span<std::uint32_t> counts) {
  if (counts.size() != Blocks()) throw std::invalid_argument("TakeCounts needs one count per block");
  if (bits_.Rows() > 0) bits_.TakeBlockSums(order_, edges_, counts);
  runs_.Take(counts);
}

}  // namespace talvek
