#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvek {

// Which pixels of one row are pure white, one bit each: pixel x is bit x % 8 of byte x / 8
// (BitOrder::LowFirst). A row is marked in wide steps where the layout allows, and then
// added to a band's BitPlanes, so the cost per pixel stays a fraction of a byte operation.
class WhiteMask {
 public:
  explicit WhiteMask(int width);

  std::uint8_t* Bits() { return bytes_.data(); }

 private:
  std::vector<std::uint8_t> bytes_;  // whole 64-bit words, then one more
};

// Wide marking of the first pixels of a row, 16 or 32 at a time with the active vector unit.
// Each returns how many pixels it marked (a multiple of 16, 0 with the portable unit); the
// caller marks the rest one by one.
// Pixels (bytes) equal to one of `values` (at most 4).
std::size_t MarkByteValues(const std::uint8_t* row, std::size_t count, std::span<const std::uint8_t> values,
                           std::uint8_t* bits);
// Blue-green-red pixels of three 0xFF bytes.
std::size_t MarkWhiteBgr(const std::uint8_t* row, std::size_t count, std::uint8_t* bits);
// Little-endian words with every bit of `mask` set.
std::size_t MarkMasked16(const std::uint8_t* row, std::size_t count, std::uint16_t mask, std::uint8_t* bits);
std::size_t MarkMasked32(const std::uint8_t* row, std::size_t count, std::uint32_t mask, std::uint8_t* bits);

}  // namespace talvek
