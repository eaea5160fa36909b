#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "simd/VectorUnit.h"

namespace talvek {

// Runs of pixels with one value each, summed per block of columns over the rows of a band.
// A run adds to the blocks it covers in part directly, and to the blocks it covers whole
// through a difference entry at each end, so that its cost does not grow with its length.
// `Value` adds, subtracts and multiplies by a pixel count (wrapping unsigned arithmetic).
template <class Value>
class BlockRuns {
 public:
  // Block b holds the pixels [edges[b], edges[b + 1]); `edges` must outlive this.
  explicit BlockRuns(std::span<const std::int32_t> edges)
      : edges_(edges), partial_(edges.size() - 1), whole_(edges.size()) {}

  // Adds `perPixel` once for each pixel of [x0, x1) that lies in a block. Without branches
  // on the run's length: short and long runs mix unpredictably.
  TALVEK_ALWAYS_INLINE void Add(std::int32_t x0, std::int32_t x1, Value perPixel) {
    x0 = std::max(x0, edges_.front());
    x1 = std::min(x1, edges_.back());
    if (x0 >= x1) return;
    if (narrowBlockOf_.empty() && wideBlockOf_.empty()) MapPixelsToBlocks();
    const std::uint32_t first = BlockOf(x0), last = BlockOf(x1 - 1);
    const std::uint32_t across = last > first;  // 1 when the run reaches past its first block
    partial_[first] += perPixel * std::uint32_t((across ? edges_[first + 1] : x1) - x0);
    partial_[last] += perPixel * (across * std::uint32_t(x1 - edges_[last]));
    // The blocks between the first and the last are covered whole.
    const Value whole = perPixel * across;
    whole_[first + 1] += whole;
    whole_[last] -= whole;
    any_ = true;
  }

  // Adds the sum of each block to out[b] (one entry per block) and starts again from nothing.
  void Take(std::span<Value> out) {
    if (!any_) {
      for (std::size_t b = 0; b < partial_.size(); ++b) out[b] += std::exchange(partial_[b], Value{});
      return;
    }
    Value running{};
    for (std::size_t b = 0; b < partial_.size(); ++b) {
      running += whole_[b];
      out[b] += partial_[b] + running * std::uint32_t(edges_[b + 1] - edges_[b]);
      partial_[b] = Value{};
      whole_[b] = Value{};
    }
    whole_.back() = Value{};
    any_ = false;
  }

 private:
  // Made on the first run, so that pictures without runs never pay for it; in 16 bits where
  // the blocks are few enough, so that it stays in the processor's nearest cache.
  void MapPixelsToBlocks() {
    if (partial_.size() <= 0x10000) return Map(narrowBlockOf_);
    Map(wideBlockOf_);
  }
  template <class Index>
  void Map(std::vector<Index>& blockOf) {
    blockOf.resize(std::size_t(edges_.back()));
    for (std::size_t b = 0; b + 1 < edges_.size(); ++b)
      std::fill(blockOf.begin() + edges_[b], blockOf.begin() + edges_[b + 1], Index(b));
  }
  std::uint32_t BlockOf(std::int32_t x) const {
    return narrowBlockOf_.empty() ? wideBlockOf_[std::size_t(x)] : narrowBlockOf_[std::size_t(x)];
  }

  std::span<const std::int32_t> edges_;
  std::vector<std::uint16_t> narrowBlockOf_;  // the block of each pixel, or
  std::vector<std::uint32_t> wideBlockOf_;
  std::vector<Value> partial_;  // per block
  std::vector<Value> whole_;    // per block: from here on, whole blocks gain this per pixel
  bool any_ = false;            // whether whole_ holds anything
};

}  // namespace talvek
