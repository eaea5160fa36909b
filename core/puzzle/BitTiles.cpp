#include "puzzle/BitTiles.h"

#include "simd/VectorUnit.h"

namespace talvek {

#ifdef TALVEK_HAS_SSE2
namespace {

bool Wide(std::int32_t count) { return count == kTileSide && ActiveVectorUnit() != VectorUnit::Portable; }

}  // namespace
#endif

// Swaps the off-diagonal halves of ever smaller squares: 32 x 32, then 16 x 16, ... 1 x 1.
void TransposeBits(BitTile& tile) {
  std::uint64_t mask = 0x00000000FFFFFFFFu;
  for (int half = 32; half != 0; half >>= 1, mask ^= mask << half) {
    for (int k = 0; k < kTileSide; k = ((k | half) + 1) & ~half) {
      const std::uint64_t swapped = ((tile[k] >> half) ^ tile[k | half]) & mask;
      tile[k] ^= swapped << half;
      tile[k | half] ^= swapped;
    }
  }
}

std::uint64_t FilledBits(const std::int32_t* cells, std::int32_t count) {
  std::uint64_t bits = 0;
#ifdef TALVEK_HAS_SSE2
  if (Wide(count)) {
    const __m128i one = _mm_set1_epi32(1);
    for (int i = 0; i < kTileSide; i += 4) {
      const __m128i filled = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i)), one);
      bits |= std::uint64_t(_mm_movemask_ps(_mm_castsi128_ps(filled))) << i;
    }
    return bits;
  }
#endif
  for (std::int32_t i = 0; i < count; ++i) bits |= std::uint64_t(cells[i] == 1) << i;
  return bits;
}

void WriteCells(std::uint64_t bits, std::int32_t count, std::int32_t* cells) {
#ifdef TALVEK_HAS_SSE2
  if (Wide(count)) {
    const __m128i select = _mm_setr_epi32(1, 2, 4, 8), one = _mm_set1_epi32(1);
    for (int i = 0; i < kTileSide; i += 4) {
      const __m128i four = _mm_and_si128(_mm_set1_epi32(int((bits >> i) & 15)), select);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_and_si128(_mm_cmpeq_epi32(four, select), one));
    }
    return;
  }
#endif
  for (std::int32_t i = 0; i < count; ++i) cells[i] = std::int32_t((bits >> i) & 1);
}

void WriteDigits(std::uint64_t bits, std::int32_t count, char* digits) {
#ifdef TALVEK_HAS_SSE2
  if (Wide(count)) {
    // Each byte of the bits spread over eight lanes, each lane keeping its own bit.
    const __m128i select = _mm_set1_epi64x(0x8040201008040201);
    for (int i = 0; i < kTileSide; i += 16) {
      const std::uint64_t low = (bits >> i) & 0xFF, high = (bits >> (i + 8)) & 0xFF;
      const __m128i spread =
          _mm_set_epi64x(std::int64_t(high * 0x0101010101010101u), std::int64_t(low * 0x0101010101010101u));
      const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);  // -1 where set
      _mm_storeu_si128(reinterpret_cast<__m128i*>(digits + i), _mm_sub_epi8(_mm_set1_epi8('0'), set));
    }
    return;
  }
#endif
  for (std::int32_t i = 0; i < count; ++i) digits[i] = char('0' + ((bits >> i) & 1));
}

}  // namespace talvek
