#include "bands/WhiteBand.h"

#include <stdexcept>

namespace talvek {

WhiteBand::WhiteBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows, WhiteLevel level)
    : BandBlocks(width, std::move(edges)), level_(level), bits_(width, maxRows), runs_(Edges()) {}

void WhiteBand::AddBits(const std::uint8_t* bits, BitOrder order, bool countClear) {
  order_ = order;
  bits_.Add(bits, countClear);
}

void WhiteBand::TakeCounts(std::span<std::uint32_t> counts) {
  if (counts.size() != Blocks()) throw std::invalid_argument("TakeCounts needs one count per block");
  if (bits_.Rows() > 0) bits_.TakeBlockSums(order_, Edges(), counts);
  runs_.Take(counts);
}

}  // namespace talvek
