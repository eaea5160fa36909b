#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvek {

// Which pixels of one row are pure white, one bit each: pixel x is bit x % 8 of byte x / 8.
// A row is marked first, in wide steps where the layout allows, and then summed per block
// with popcounts, so the cost per pixel stays a fraction of a byte operation.
class WhiteMask {
 public:
  explicit WhiteMask(int width);

  std::uint8_t* Bits() { return bytes_.data(); }

  // Adds the number of set bits of each block of k pixels to counts[block].
  void AddBlockCounts(int k, std::span<std::uint32_t> counts) const;

 private:
  std::vector<std::uint8_t> bytes_;  // whole 64-bit words
};

// Where pixel x of a row of bits lies in byte x / 8: at bit x % 8 (a WhiteMask), or at bit
// 7 - x % 8 (1-bit BMP rows).
enum class BitOrder { LowFirst, HighFirst };

// Adds the number of set bits (or clear bits) of each block of k bits to counts[block].
// Reads whole words: at least 8 bytes past the last block's bits must be readable.
template <BitOrder order>
void AddBlockCounts(const std::uint8_t* bits, int k, std::span<std::uint32_t> counts, bool countClearBits);

// Wide marking of the first pixels of a row, 16 at a time. Each returns how many pixels it
// marked (a multiple of 16, 0 where the machine has no 128-bit integer vectors); the caller
// marks the rest one by one.
// Pixels (bytes) equal to one of `values` (at most 4).
std::size_t MarkByteValues(const std::uint8_t* row, std::size_t count, std::span<const std::uint8_t> values,
                           std::uint8_t* bits);
// Blue-green-red pixels of three 0xFF bytes.
std::size_t MarkWhiteBgr(const std::uint8_t* row, std::size_t count, std::uint8_t* bits);
// Little-endian words with every bit of `mask` set.
std::size_t MarkMasked16(const std::uint8_t* row, std::size_t count, std::uint16_t mask, std::uint8_t* bits);
std::size_t MarkMasked32(const std::uint8_t* row, std::size_t count, std::uint32_t mask, std::uint8_t* bits);

}  // namespace talvek
