#include "picture/WhiteMask.h"

#include <array>
#include <cstring>

#include "simd/VectorUnit.h"

namespace talvek {

namespace {

#ifdef TALVEK_HAS_SSE2
bool Wide() { return ActiveVectorUnit() != VectorUnit::Portable; }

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

#ifdef TALVEK_HAS_AVX2
bool Avx2() { return ActiveVectorUnit() == VectorUnit::Avx2; }

TALVEK_AVX2_TARGET void Store32Bits(std::uint8_t* bits, std::uint32_t mask) { std::memcpy(bits, &mask, sizeof mask); }

TALVEK_AVX2_TARGET std::size_t MarkByteValuesAvx2(const std::uint8_t* row, std::size_t count,
                                                  std::span<const std::uint8_t> values, std::uint8_t* bits) {
  __m256i wanted[4];
  for (std::size_t i = 0; i < values.size(); ++i) wanted[i] = _mm256_set1_epi8(char(values[i]));
  std::size_t x = 0;
  for (; x + 32 <= count; x += 32) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    __m256i hits = _mm256_cmpeq_epi8(pixels, wanted[0]);
    for (std::size_t i = 1; i < values.size(); ++i) hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(pixels, wanted[i]));
    Store32Bits(bits + x / 8, std::uint32_t(_mm256_movemask_epi8(hits)));
  }
  return x;
}

// Eight pixels: four in each 128-bit half, spread to one 32-bit word each with the fourth
// byte cleared, so that a white pixel is the word 0x00FFFFFF. The high half is loaded 8
// bytes on, its four pixels 4 bytes into it, so that no load reaches past the 24 bytes.
TALVEK_AVX2_TARGET inline std::uint32_t EightWhiteBgr(const std::uint8_t* p) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  const __m256i pixels =
      _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8), reinterpret_cast<const __m128i*>(p));
  const __m256i hits = _mm256_cmpeq_epi32(_mm256_shuffle_epi8(pixels, spread), _mm256_set1_epi32(0x00FFFFFF));
  return std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(hits)));
}

TALVEK_AVX2_TARGET std::size_t MarkWhiteBgrAvx2(const std::uint8_t* row, std::size_t count, std::uint8_t* bits) {
  std::size_t x = 0;
  for (; x + 32 <= count; x += 32) {
    const std::uint8_t* p = row + 3 * x;
    Store32Bits(bits + x / 8, EightWhiteBgr(p) | EightWhiteBgr(p + 24) << 8 | EightWhiteBgr(p + 48) << 16 |
                                  EightWhiteBgr(p + 72) << 24);
  }
  return x;
}
#endif

}  // namespace

WhiteMask::WhiteMask(int width) : bytes_((std::size_t(width) + 63) / 64 * 8 + 8, 0) {}

std::size_t MarkByteValues(const std::uint8_t* row, std::size_t count, std::span<const std::uint8_t> values,
                           std::uint8_t* bits) {
#ifdef TALVEK_HAS_SSE2
  if (values.empty() || values.size() > 4 || !Wide()) return 0;
#ifdef TALVEK_HAS_AVX2
  if (Avx2()) return MarkByteValuesAvx2(row, count, values, bits);
#endif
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
  if (!Wide()) return 0;
#ifdef TALVEK_HAS_AVX2
  if (Avx2()) return MarkWhiteBgrAvx2(row, count, bits);
#endif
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
  if (!Wide()) return 0;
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
  if (!Wide()) return 0;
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
