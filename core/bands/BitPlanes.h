#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvek {

// Where pixel x of a row of bits lies in byte x / 8: at bit x % 8 (a WhiteMask), or at bit
// 7 - x % 8 (1-bit BMP rows).
enum class BitOrder { LowFirst, HighFirst };

// One counter per pixel of a row, summing rows of bits, kept bit-sliced: bit p of every
// counter lies in plane p, a row of bits laid out like the rows added. A row then costs a
// few word operations per 64 pixels, and a block's total one popcount per plane.
class BitPlanes {
 public:
  // Counters for `width` pixels, for at most `maxRows` rows between two takes.
  BitPlanes(std::int32_t width, std::int32_t maxRows);

  // Adds 1 to the counter of each pixel whose bit in `bits` is set (with `countClear`,
  // clear). `bits` is read in whole 64-bit words: up to 7 bytes past the row's last byte.
  void Add(const std::uint8_t* bits, bool countClear);

  // The rows added since the last take.
  std::int32_t Rows() const { return rows_; }

  // Adds the total of each block of pixels [edges[b], edges[b + 1]) to counts[b], for as
  // many blocks as `counts` holds, and sets every counter back to 0.
  void TakeBlockSums(BitOrder order, std::span<const std::int32_t> edges, std::span<std::uint32_t> counts);

 private:
  void SumPlanesWord(BitOrder order, int used, std::span<const std::int32_t> edges,
                     std::span<std::uint32_t> counts) const;
  void SumSpreadCounters(BitOrder order, int used, std::span<const std::int32_t> edges,
                         std::span<std::uint32_t> counts);

  std::size_t words_;  // per plane
  std::int32_t maxRows_;
  std::int32_t rows_ = 0;
  std::vector<std::uint64_t> planes_;     // plane p at words [p * words_, (p + 1) * words_), then a spare word
  std::vector<std::uint8_t> counters_;    // the counters one byte each, where taking sums spreads them
  std::vector<std::uint32_t> groupSums_;  // the sums of the counters before each group of 8
};

}  // namespace talvek
