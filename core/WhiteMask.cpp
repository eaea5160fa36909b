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

std::uint64_t LoadWord(const std::uint8_t* p) {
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

// Adds the set bits of each block of k pixels to counts[block]: up to 56 bits at a time
// from a word loaded at the byte that holds the first of them.
// (Inlined into each caller, so that the popcount it is given is built for the caller's target.)
template <class Popcount>
TALVEK_ALWAYS_INLINE void SumBlocks(const std::uint8_t* bits, int k, std::span<std::uint32_t> counts,
                                    Popcount popcount) {
  if (k == 1) {
    for (std::size_t x = 0; x < counts.size(); ++x) counts[x] += (bits[x >> 3] >> (x & 7)) & 1;
    return;
  }
  std::size_t pos = 0;
  if (k <= 56) {
    const std::uint64_t block = (std::uint64_t(1) << k) - 1;
    for (std::uint32_t& count : counts) {
      count += popcount((LoadWord(bits + (pos >> 3)) >> (pos & 7)) & block);
      pos += std::size_t(k);
    }
    return;
  }
  for (std::uint32_t& count : counts) {
    const std::size_t end = pos + std::size_t(k);
    std::uint32_t ones = 0;
    for (; pos < end; pos += 56) {
      const std::size_t take = std::min<std::size_t>(end - pos, 56);
      ones += popcount((LoadWord(bits + (pos >> 3)) >> (pos & 7)) & ((std::uint64_t(1) << take) - 1));
    }
    pos = end;
    count += ones;
  }
}

// Plain x86-64 has no popcount instruction, but nearly every such machine does: use it
// when this one has it.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__POPCNT__)
#define TALVEK_POPCNT_AT_RUN_TIME 1
__attribute__((target("popcnt"))) void AddBlockCountsWithPopcnt(const std::uint8_t* bits, int k,
                                                                std::span<std::uint32_t> counts) {
  SumBlocks(bits, k, counts, [](std::uint64_t word) { return std::uint32_t(__builtin_popcountll(word)); });
}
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

void WhiteMask::AddBlockCounts(int k, std::span<std::uint32_t> counts) const {
#ifdef TALVEK_POPCNT_AT_RUN_TIME
  static const bool hasPopcnt = __builtin_cpu_supports("popcnt");
  if (hasPopcnt) return AddBlockCountsWithPopcnt(bytes_.data(), k, counts);
#endif
  SumBlocks(bytes_.data(), k, counts, CountBits);
}

std::size_t MarkReversedBytes(const std::uint8_t* row, std::size_t count, std::uint8_t flip, std::uint8_t all,
                              std::uint8_t* bits) {
  const std::uint64_t flips = flip * 0x0101010101010101u, alls = all * 0x0101010101010101u;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + i, 8);  // byte order does not matter: each byte is reversed in place
    word ^= flips;
    word = ((word >> 1) & 0x5555555555555555u) | ((word & 0x5555555555555555u) << 1);
    word = ((word >> 2) & 0x3333333333333333u) | ((word & 0x3333333333333333u) << 2);
    word = ((word >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((word & 0x0F0F0F0F0F0F0F0Fu) << 4);
    word |= alls;
    std::memcpy(bits + i, &word, 8);
  }
  return i;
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
