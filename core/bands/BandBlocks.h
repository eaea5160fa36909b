#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace talvek {

// Cuts of a row (or a column) of pixels into blocks: block b holds the pixels
// [edges[b], edges[b + 1]).

// `count` blocks of `k` pixels from the start: 0, k, 2k, ...
std::vector<std::int32_t> EvenEdges(int k, std::int32_t count);

// [0, length) in `count` blocks (1 <= count <= length) whose sizes differ by one at most.
std::vector<std::int32_t> SpreadEdges(std::int32_t length, std::int32_t count);

// The blocks of the rows of a band, `width` pixels wide, cut at `edges` (rising, inside the
// row): what a band that sums its rows per block starts from.
class BandBlocks {
 public:
  BandBlocks(std::int32_t width, std::vector<std::int32_t> edges);

  std::int32_t Width() const { return width_; }
  std::size_t Blocks() const { return edges_.size() - 1; }
  std::span<const std::int32_t> Edges() const { return edges_; }
  // The pixels from the left that lie in a block: those a row must give.
  std::int32_t Covered() const { return edges_.back(); }
  std::int32_t WidestBlock() const { return widest_; }

 private:
  std::int32_t width_;
  std::vector<std::int32_t> edges_;
  std::int32_t widest_ = 0;
};

}  // namespace talvek
