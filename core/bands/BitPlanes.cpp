#include "bands/BitPlanes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "simd/BitCount.h"
#include "simd/LittleEndian.h"
#include "simd/VectorUnit.h"

namespace talvek {

namespace {

// Written out so that compilers see a load and a byte swap.
TALVEK_ALWAYS_INLINE std::uint64_t LoadWordHighFirst(const std::uint8_t* p) {
  return std::uint64_t(p[0]) << 56 | std::uint64_t(p[1]) << 48 | std::uint64_t(p[2]) << 40 | std::uint64_t(p[3]) << 32 |
         std::uint64_t(p[4]) << 24 | std::uint64_t(p[5]) << 16 | std::uint64_t(p[6]) << 8 | std::uint64_t(p[7]);
}

// `take` (1 to 56) bits from bit `shift` (0 to 7) of byte `at` on, as the low bits.
template <BitOrder order>
TALVEK_ALWAYS_INLINE std::uint64_t BitsFrom(const std::uint8_t* at, unsigned shift, unsigned take) {
  if constexpr (order == BitOrder::LowFirst) {
    return (LoadLittle64(at) >> shift) & ((std::uint64_t(1) << take) - 1);
  } else {
    return (LoadWordHighFirst(at) << shift) >> (64 - take);
  }
}

template <BitOrder order>
TALVEK_ALWAYS_INLINE std::uint64_t BitsAt(const std::uint8_t* bits, std::size_t pos, std::size_t take) {
  return BitsFrom<order>(bits + (pos >> 3), unsigned(pos & 7), unsigned(take));
}

// Calls body(std::integral_constant<int, n>) for `planes` = n up to 8, the most a band of
// cells needs, so that loops over the planes unroll; beyond 8, body(integral_constant<0>).
template <class Body>
TALVEK_ALWAYS_INLINE auto WithPlaneCount(int planes, Body body) {
  switch (planes) {
    case 1:
      return body(std::integral_constant<int, 1>{});
    case 2:
      return body(std::integral_constant<int, 2>{});
    case 3:
      return body(std::integral_constant<int, 3>{});
    case 4:
      return body(std::integral_constant<int, 4>{});
    case 5:
      return body(std::integral_constant<int, 5>{});
    case 6:
      return body(std::integral_constant<int, 6>{});
    case 7:
      return body(std::integral_constant<int, 7>{});
    case 8:
      return body(std::integral_constant<int, 8>{});
    default:
      return body(std::integral_constant<int, 0>{});
  }
}

// The weighted popcounts of each block over planes [0, used) (`kPlanes` of them, or `used`
// when 0), up to 56 bits at a time from a word loaded at the byte that holds the first of
// them. Inlined into each caller, so that the popcount it is given is built for the
// caller's target.
template <BitOrder order, int kPlanes, class Popcount>
TALVEK_ALWAYS_INLINE void SumPlanes(const std::uint8_t* planes, std::size_t planeBytes, int used,
                                    std::span<const std::int32_t> edges, std::span<std::uint32_t> counts,
                                    Popcount popcount) {
  const int planeCount = kPlanes > 0 ? kPlanes : used;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    const std::size_t first = std::size_t(edges[b]), end = std::size_t(edges[b + 1]);
    std::uint32_t total = 0;
    if (end - first <= 56) {  // one word per plane
      const std::uint8_t* at = planes + (first >> 3);
      const unsigned shift = unsigned(first & 7), take = unsigned(end - first);
      for (int p = 0; p < planeCount; ++p, at += planeBytes) total += popcount(BitsFrom<order>(at, shift, take)) << p;
    } else {
      const std::uint8_t* plane = planes;
      for (int p = 0; p < planeCount; ++p, plane += planeBytes) {
        std::uint32_t ones = 0;
        std::size_t pos = first;
        for (; end - pos > 56; pos += 56) ones += popcount(BitsAt<order>(plane, pos, 56));
        total += (ones + popcount(BitsAt<order>(plane, pos, end - pos))) << p;
      }
    }
    counts[b] += total;
  }
}

template <class Popcount>
TALVEK_ALWAYS_INLINE void SumPlanesInOrder(BitOrder order, const std::uint8_t* planes, std::size_t planeBytes, int used,
                                           std::span<const std::int32_t> edges, std::span<std::uint32_t> counts,
                                           Popcount popcount) {
  WithPlaneCount(used, [&](auto planeCount) {
    if (order == BitOrder::LowFirst)
      return SumPlanes<BitOrder::LowFirst, planeCount()>(planes, planeBytes, used, edges, counts, popcount);
    SumPlanes<BitOrder::HighFirst, planeCount()>(planes, planeBytes, used, edges, counts, popcount);
  });
}

#ifdef TALVEK_POPCNT_AT_RUN_TIME
TALVEK_POPCNT_TARGET void SumPlanesWithPopcnt(BitOrder order, const std::uint8_t* planes, std::size_t planeBytes,
                                              int used, std::span<const std::int32_t> edges,
                                              std::span<std::uint32_t> counts) {
  SumPlanesInOrder(order, planes, planeBytes, used, edges, counts,
                   [](std::uint64_t word) { return std::uint32_t(__builtin_popcountll(word)); });
}
#endif

// Adds one row of bits (xor `flip`) to planes [0, used) (`kPlanes` of them, or `used` when
// 0) that lie `stride` words apart, a Lane of words at a time, for the whole lanes among the
// first `count` words. Returns how many words it added. A carry never leaves the last plane
// used: the counters hold less than 2^used after the row.
template <class Lane, int kPlanes>
TALVEK_ALWAYS_INLINE std::size_t AddLanes(std::uint64_t* planes, std::size_t stride, std::size_t count, int used,
                                          const std::uint8_t* bits, std::uint64_t flip) {
  constexpr std::size_t step = sizeof(Lane) / sizeof(std::uint64_t);
  const int planeCount = kPlanes > 0 ? kPlanes : used;
  std::size_t w = 0;
  for (; w + step <= count; w += step) {
    Lane carry;
    std::memcpy(&carry, bits + 8 * w, sizeof carry);
    carry ^= flip;
    std::uint64_t* counter = planes + w;
    for (int p = 0; p < planeCount; ++p, counter += stride) {
      Lane old;
      std::memcpy(&old, counter, sizeof old);
      const Lane sum = old ^ carry;
      std::memcpy(counter, &sum, sizeof sum);
      carry &= old;
    }
  }
  return w;
}

template <class Lane>
TALVEK_ALWAYS_INLINE std::size_t AddRow(std::uint64_t* planes, std::size_t stride, std::size_t count, int used,
                                        const std::uint8_t* bits, std::uint64_t flip) {
  return WithPlaneCount(
      used, [&](auto planeCount) { return AddLanes<Lane, planeCount()>(planes, stride, count, used, bits, flip); });
}

#if defined(__GNUC__) || defined(__clang__)
using Words2 = std::uint64_t __attribute__((vector_size(16)));
#ifdef TALVEK_HAS_AVX2
using Words4 = std::uint64_t __attribute__((vector_size(32)));
TALVEK_AVX2_TARGET std::size_t AddWords4(std::uint64_t* planes, std::size_t stride, std::size_t count, int used,
                                         const std::uint8_t* bits, std::uint64_t flip) {
  return AddRow<Words4>(planes, stride, count, used, bits, flip);
}
#endif
#endif

#ifdef TALVEK_HAS_AVX2
// The counters of `pixels` pixels from planes [0, used), used <= 8, one byte each: per 32
// pixels, each plane's 4 bytes spread to a lane per pixel that keeps its own bit.
TALVEK_AVX2_TARGET void SpreadCounters(BitOrder order, const std::uint8_t* planes, std::size_t planeBytes, int used,
                                       std::size_t pixels, std::uint8_t* counters) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                          2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i select = _mm256_set1_epi64x(order == BitOrder::LowFirst ? 0x8040201008040201 : 0x0102040810204080);
  for (std::size_t x = 0; x < pixels; x += 32) {
    __m256i counts = _mm256_setzero_si256();
    const std::uint8_t* plane = planes + x / 8;
    for (int p = 0; p < used; ++p, plane += planeBytes) {
      std::int32_t four;
      std::memcpy(&four, plane, sizeof four);
      const __m256i bits = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
      const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(bits, select), select);
      counts = _mm256_add_epi8(counts, _mm256_and_si256(set, _mm256_set1_epi8(char(1 << p))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(counters + x), counts);
  }
}

// sums[g] = the counters before pixel 8 g, from the sums of each group of 8.
TALVEK_AVX2_TARGET void SumGroups(const std::uint8_t* counters, std::size_t pixels, std::uint32_t* sums) {
  std::uint32_t total = 0;
  sums[0] = 0;
  for (std::size_t x = 0; x < pixels; x += 32) {
    const __m256i four =
        _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(counters + x)), _mm256_setzero_si256());
    alignas(32) std::uint64_t groups[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(groups), four);
    for (int g = 0; g < 4; ++g) sums[x / 8 + std::size_t(g) + 1] = total += std::uint32_t(groups[g]);
  }
}

// The counters before pixel x: the groups before its group, then the bytes of its own.
std::uint32_t CountersBefore(const std::uint8_t* counters, const std::uint32_t* groupSums, std::size_t x) {
  std::uint64_t word;
  std::memcpy(&word, counters + (x & ~std::size_t(7)), sizeof word);
  const unsigned kept = unsigned(x & 7);
  if (kept == 0) return groupSums[x / 8];
  if constexpr (std::endian::native == std::endian::little) {
    word &= (std::uint64_t(1) << (8 * kept)) - 1;
  } else {
    word &= ~((~std::uint64_t(0)) >> (8 * kept));
  }
  // The bytes added in pairs, then the four 16-bit pair sums with one multiplication.
  word = (word & 0x00FF00FF00FF00FFu) + ((word >> 8) & 0x00FF00FF00FF00FFu);
  return groupSums[x / 8] + std::uint32_t((word * 0x0001000100010001u) >> 48);
}

#endif

}  // namespace

BitPlanes::BitPlanes(std::int32_t width, std::int32_t maxRows)
    : words_((std::size_t(std::max(width, 0)) + 63) / 64), maxRows_(maxRows) {
  if (maxRows < 1) throw std::invalid_argument("BitPlanes needs room for at least one row");
  planes_.assign(std::size_t(std::bit_width(unsigned(maxRows))) * words_ + 1, 0);
}

void BitPlanes::Add(const std::uint8_t* bits, bool countClear) {
  if (rows_ == maxRows_) throw std::logic_error("more rows than the planes were made for");
  const int used = std::bit_width(unsigned(rows_) + 1);
  const std::uint64_t flip = countClear ? ~std::uint64_t(0) : 0;
  std::uint64_t* planes = planes_.data();
  std::size_t done = 0;
  switch (ActiveVectorUnit()) {
    case VectorUnit::Avx2:
#ifdef TALVEK_HAS_AVX2
      done = AddWords4(planes, words_, words_, used, bits, flip);
#endif
      break;
    case VectorUnit::Sse2:
#if defined(__GNUC__) || defined(__clang__)
      done = AddRow<Words2>(planes, words_, words_, used, bits, flip);
#endif
      break;
    case VectorUnit::Portable:
      break;
  }
  AddRow<std::uint64_t>(planes + done, words_, words_ - done, used, bits + 8 * done, flip);
  ++rows_;
}

void BitPlanes::TakeBlockSums(BitOrder order, std::span<const std::int32_t> edges, std::span<std::uint32_t> counts) {
  if (edges.size() < counts.size() + 1 || (!counts.empty() && std::size_t(edges[counts.size()]) > words_ * 64))
    throw std::invalid_argument("TakeBlockSums needs an edge after every block, inside the row");
  const int used = std::bit_width(unsigned(rows_));
  if (ActiveVectorUnit() == VectorUnit::Avx2 && used <= 8 && !counts.empty()) {
    SumSpreadCounters(order, used, edges, counts);
  } else {
    SumPlanesWord(order, used, edges, counts);
  }
  std::fill_n(planes_.begin(), std::size_t(used) * words_, 0);
  rows_ = 0;
}

// A popcount per plane and block, from words of up to 56 bits.
void BitPlanes::SumPlanesWord(BitOrder order, int used, std::span<const std::int32_t> edges,
                              std::span<std::uint32_t> counts) const {
  const auto* planes = reinterpret_cast<const std::uint8_t*>(planes_.data());
  const std::size_t planeBytes = words_ * sizeof(std::uint64_t);
#ifdef TALVEK_POPCNT_AT_RUN_TIME
  if (ActiveVectorUnit() != VectorUnit::Portable && HasPopcnt())
    return SumPlanesWithPopcnt(order, planes, planeBytes, used, edges, counts);
#endif
  SumPlanesInOrder(order, planes, planeBytes, used, edges, counts, CountBits);
}

// The counters spread to a byte each and summed per block from running sums: no work per
// plane and block. Counters of at most 8 planes fit a byte.
void BitPlanes::SumSpreadCounters(BitOrder order, int used, std::span<const std::int32_t> edges,
                                  std::span<std::uint32_t> counts) {
#ifdef TALVEK_HAS_AVX2
  const std::size_t pixels = (std::size_t(edges[counts.size()]) + 31) / 32 * 32;
  counters_.resize(pixels + 8);
  groupSums_.resize(pixels / 8 + 1);
  SpreadCounters(order, reinterpret_cast<const std::uint8_t*>(planes_.data()), words_ * sizeof(std::uint64_t), used,
                 pixels, counters_.data());
  SumGroups(counters_.data(), pixels, groupSums_.data());
  std::uint32_t before = CountersBefore(counters_.data(), groupSums_.data(), std::size_t(edges[0]));
  for (std::size_t b = 0; b < counts.size(); ++b) {
    const std::uint32_t through = CountersBefore(counters_.data(), groupSums_.data(), std::size_t(edges[b + 1]));
    counts[b] += through - before;
    before = through;
  }
#else
  SumPlanesWord(order, used, edges, counts);
#endif
}

}  // namespace talvek
