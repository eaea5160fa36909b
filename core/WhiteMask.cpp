#include "WhiteMask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TALVEK_HAS_SSE2 1
#endif

#if defined(__GNUC__) || defined(__clang__)
#define TALVEK_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TALVEK_ALWAYS_INLINE inline
#endif

namespace talvek {

namespace {

TALVEK_ALWAYS_INLINE std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
  }
  return word;
}

// std::popcount is a library call where the target lacks a popcount instruction (plain
// x86-64); this inline form is faster than that call.
std::uint32_t CountBits(std::uint64_t word) {
#if defined(__POPCNT__) || defined(__ARM_NEON) || defined(__aarch64__)
  return std::uint32_t(std::popcount(word));
#else
  word -= (word >> 1) & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return std::uint32_t((word * 0x0101010101010101u) >> 56);
#endif
}

// Written out so that compilers see a load and a byte swap.
TALVEK_ALWAYS_INLINE std::uint64_t LoadWordHighFirst(const std::uint8_t* p) {
  return std::uint64_t(p[0]) << 56 | std::uint64_t(p[1]) << 48 | std::uint64_t(p[2]) << 40 | std::uint64_t(p[3]) << 32 |
         std::uint64_t(p[4]) << 24 | std::uint64_t(p[5]) << 16 | std::uint64_t(p[6]) << 8 | std::uint64_t(p[7]);
}

// `take` (1 to 56) bits from position `pos` on, as the low bits of the result.
template <BitOrder order>
TALVEK_ALWAYS_INLINE std::uint64_t BitsAt(const std::uint8_t* bits, std::size_t pos, std::size_t take) {
  if constexpr (order == BitOrder::LowFirst) {
    return (LoadWord(bits + (pos >> 3)) >> (pos & 7)) & ((std::uint64_t(1) << take) - 1);
  } else {
    return (LoadWordHighFirst(bits + (pos >> 3)) << (pos & 7)) >> (64 - take);
  }
}

// Adds the set (or, with `flip` all ones, the clear) bits of each block of k pixels to
// counts[block], up to 56 bits at a time from a word loaded at the byte that holds the first
// of them. Inlined into each caller, so that the popcount it is given is built for the
// caller's target.
template <BitOrder order, class Popcount>
TALVEK_ALWAYS_INLINE void SumBlocks(const std::uint8_t* bits, int k, std::span<std::uint32_t> counts,
                                    std::uint64_t flip, Popcount popcount) {
  const auto low = [](std::size_t n) { return (std::uint64_t(1) << n) - 1; };
  std::size_t pos = 0;
  if (k <= 56) {
    const std::uint64_t blockFlip = flip & low(std::size_t(k));
    for (std::uint32_t& count : counts) {
      count += popcount(BitsAt<order>(bits, pos, std::size_t(k)) ^ blockFlip);
      pos += std::size_t(k);
    }
    return;
  }
  for (std::uint32_t& count : counts) {
    const std::size_t end = pos + std::size_t(k);
    std::uint32_t ones = 0;
    for (; pos < end; pos += 56) {
      const std::size_t take = std::min<std::size_t>(end - pos, 56);
      ones += popcount(BitsAt<order>(bits, pos, take) ^ (flip & low(take)));
    }
    pos = end;
    count += ones;
  }
}

// Plain x86-64 has no popcount instruction, but nearly every such machine does: use it
// when this one has it.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__POPCNT__)
template <BitOrder order>
__attribute__((target("popcnt"))) void SumBlocksWithPopcnt(const std::uint8_t* bits, int k,
                                                           std::span<std::uint32_t> counts, std::uint64_t flip) {
  SumBlocks<order>(bits, k, counts, flip, [](std::uint64_t word) { return std::uint32_t(__builtin_popcountll(word)); });
}

bool HasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}
#define TALVEK_POPCNT_AT_RUN_TIME 1
#endif

#ifdef TALVEK_HAS_SSE2
void Store16Bits(std::uint8_t* bits, int mask) {
  bits[0] = std::uint8_t(mask);
  bits[1] = std::uint8_t(mask >> 8);
}

__m128i Load128(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// For 12 bits holding four pixels' byte flags (pixel i at bits 3i..3i+2, already ANDed
// down to bit 3i), the four pixel flags.
constexpr std::array<std::uint8_t, 4096> kEveryThirdBit = [] {
  std::array<std::uint8_t, 4096> table{};
  for (unsigned chunk = 0; chunk < 4096; ++chunk)
    for (unsigned i = 0; i < 4; ++i) table[chunk] |= std::uint8_t(((chunk >> (3 * i)) & 1) << i);
  return table;
}();
#endif

}  // namespace

WhiteMask::WhiteMask(int width) : bytes_((std::size_t(width) + 63) / 64 * 8 + 8, 0) {}

template <BitOrder order>
void AddBlockCounts(const std::uint8_t* bits, int k, std::span<std::uint32_t> counts, bool countClearBits) {
  const std::uint64_t flip = countClearBits ? ~std::uint64_t(0) : 0;
#ifdef TALVEK_POPCNT_AT_RUN_TIME
  if (HasPopcnt()) return SumBlocksWithPopcnt<order>(bits, k, counts, flip);
#endif
  SumBlocks<order>(bits, k, counts, flip, CountBits);
}

template void AddBlockCounts<BitOrder::LowFirst>(const std::uint8_t*, int, std::span<std::uint32_t>, bool);
template void AddBlockCounts<BitOrder::HighFirst>(const std::uint8_t*, int, std::span<std::uint32_t>, bool);

void WhiteMask::AddBlockCounts(int k, std::span<std::uint32_t> counts) const {
  talvek::AddBlockCounts<BitOrder::LowFirst>(bytes_.data(), k, counts, false);
}

std::size_t MarkByteValues(const std::uint8_t* row, std::size_t count, std::span<const std::uint8_t> values,
                           std::uint8_t* bits) {
#ifdef TALVEK_HAS_SSE2
  if (values.empty() || values.size() > 4) return 0;
  __m128i wanted[4];
  for (std::size_t i = 0; i < values.size(); ++i) wanted[i] = _mm_set1_epi8(char(values[i]));
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m128i pixels = Load128(row + x);
    __m128i hits = _mm_cmpeq_epi8(pixels, wanted[0]);
    for (std::size_t i = 1; i < values.size(); ++i) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(pixels, wanted[i]));
    Store16Bits(bits + x / 8, _mm_movemask_epi8(hits));
  }
  return x;
#else
  (void)row, (void)count, (void)values, (void)bits;
  return 0;
#endif
}

std::size_t MarkWhiteBgr(const std::uint8_t* row, std::size_t count, std::uint8_t* bits) {
#ifdef TALVEK_HAS_SSE2
  const __m128i full = _mm_set1_epi8(char(0xFF));
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const std::uint8_t* p = row + 3 * x;
    // One flag per byte, then a pixel's three flags ANDed down onto its first byte.
    const std::uint64_t bytes =
        std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(Load128(p), full)))) |
        std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(Load128(p + 16), full)))) << 16 |
        std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(Load128(p + 32), full)))) << 32;
    const std::uint64_t white = bytes & (bytes >> 1) & (bytes >> 2);
    int mask = 0;
    for (int quarter = 0; quarter < 4; ++quarter)
      mask |= kEveryThirdBit[(white >> (12 * quarter)) & 0xFFF] << (4 * quarter);
    Store16Bits(bits + x / 8, mask);
  }
  return x;
#else
  (void)row, (void)count, (void)bits;
  return 0;
#endif
}

std::size_t MarkMasked16(const std::uint8_t* row, std::size_t count, std::uint16_t mask, std::uint8_t* bits) {
#ifdef TALVEK_HAS_SSE2
  const __m128i wanted = _mm_set1_epi16(short(mask));
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m128i low = _mm_cmpeq_epi16(_mm_and_si128(Load128(row + 2 * x), wanted), wanted);
    const __m128i high = _mm_cmpeq_epi16(_mm_and_si128(Load128(row + 2 * x + 16), wanted), wanted);
    Store16Bits(bits + x / 8, _mm_movemask_epi8(_mm_packs_epi16(low, high)));
  }
  return x;
#else
  (void)row, (void)count, (void)mask, (void)bits;
  return 0;
#endif
}

std::size_t MarkMasked32(const std::uint8_t* row, std::size_t count, std::uint32_t mask, std::uint8_t* bits) {
#ifdef TALVEK_HAS_SSE2
  const __m128i wanted = _mm_set1_epi32(int(mask));
  const auto hits = [&](const std::uint8_t* p) { return _mm_cmpeq_epi32(_mm_and_si128(Load128(p), wanted), wanted); };
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const std::uint8_t* p = row + 4 * x;
    const __m128i first = _mm_packs_epi32(hits(p), hits(p + 16));
    const __m128i second = _mm_packs_epi32(hits(p + 32), hits(p + 48));
    Store16Bits(bits + x / 8, _mm_movemask_epi8(_mm_packs_epi16(first, second)));
  }
  return x;
#else
  (void)row, (void)count, (void)mask, (void)bits;
  return 0;
#endif
}

}  // namespace talvek
