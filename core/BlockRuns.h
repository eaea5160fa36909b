#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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

  // Adds `perPixel` once for each pixel of [x0, x1) that lies in a block.
  void Add(std::int32_t x0, std::int32_t x1, Value perPixel) {
    x0 = std::max(x0, edges_.front());
    x1 = std::min(x1, edges_.back());
    if (x0 >= x1) return;
    if (blockOf_.empty()) MapPixelsToBlocks();
    std::uint32_t first = blockOf_[std::size_t(x0)];
    const std::uint32_t last = blockOf_[std::size_t(x1 - 1)];
    if (first == last) {
      partial_[first] += perPixel * std::uint32_t(x1 - x0);
      return;
    }
    if (x0 > edges_[first]) {
      partial_[first] += perPixel * std::uint32_t(edges_[first + 1] - x0);
      ++first;
    }
    std::uint32_t end = last + 1;  // one past the blocks covered whole
    if (x1 < edges_[end]) {
      partial_[last] += perPixel * std::uint32_t(x1 - edges_[last]);
      end = last;
    }
    whole_[first] += perPixel;
    whole_[end] -= perPixel;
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
  // Made on the first run, so that pictures without runs never pay for it.
  void MapPixelsToBlocks() {
    blockOf_.resize(std::size_t(edges_.back()));
    for (std::size_t b = 0; b + 1 < edges_.size(); ++b)
      std::fill(blockOf_.begin() + edges_[b], blockOf_.begin() + edges_[b + 1], std::uint32_t(b));
  }

  std::span<const std::int32_t> edges_;
  std::vector<std::uint32_t> blockOf_;  // the block of each pixel
  std::vector<Value> partial_;          // per block
  std::vector<Value> whole_;            // per block: from here on, whole blocks gain this per pixel
  bool any_ = false;                    // whether whole_ holds anything
};

}  // namespace talvek
