#include "bands/ColourBand.h"

#include <algorithm>
#include <stdexcept>

#include "simd/VectorUnit.h"

namespace talvek {

namespace {

// Sums of this many rows of bytes still fit 16 bits.
constexpr std::int32_t kRowsPerColumnSum = 65535 / 255;

// Adds bytes[i] to columns[i] for the first whole steps of `count`; returns how many it added.
#ifdef TALVEK_HAS_SSE2
std::size_t AddBytesSse2(const std::uint8_t* bytes, std::size_t count, std::uint16_t* columns) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    auto* low = reinterpret_cast<__m128i*>(columns + i);
    auto* high = reinterpret_cast<__m128i*>(columns + i + 8);
    _mm_storeu_si128(low, _mm_add_epi16(_mm_loadu_si128(low), _mm_unpacklo_epi8(in, zero)));
    _mm_storeu_si128(high, _mm_add_epi16(_mm_loadu_si128(high), _mm_unpackhi_epi8(in, zero)));
  }
  return i;
}
#endif

#ifdef TALVEK_HAS_AVX2
TALVEK_AVX2_TARGET std::size_t AddBytesAvx2(const std::uint8_t* bytes, std::size_t count, std::uint16_t* columns) {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    auto* low = reinterpret_cast<__m256i*>(columns + i);
    auto* high = reinterpret_cast<__m256i*>(columns + i + 16);
    const __m256i first = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    const __m256i second = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16)));
    _mm256_storeu_si256(low, _mm256_add_epi16(_mm256_loadu_si256(low), first));
    _mm256_storeu_si256(high, _mm256_add_epi16(_mm256_loadu_si256(high), second));
  }
  return i;
}
#endif

void AddBytes(const std::uint8_t* bytes, std::size_t count, std::uint16_t* columns) {
  std::size_t done = 0;
  switch (ActiveVectorUnit()) {
    case VectorUnit::Avx2:
#ifdef TALVEK_HAS_AVX2
      done = AddBytesAvx2(bytes, count, columns);
#endif
      break;
    case VectorUnit::Sse2:
#ifdef TALVEK_HAS_SSE2
      done = AddBytesSse2(bytes, count, columns);
#endif
      break;
    case VectorUnit::Portable:
      break;
  }
  for (std::size_t i = done; i < count; ++i) columns[i] = std::uint16_t(columns[i] + bytes[i]);
}

}  // namespace

ColourBand::ColourBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows, WhiteLevel level)
    : BandBlocks(width, std::move(edges)), level_(level), sums_(Blocks()), runs_(Edges()), bits_(width, maxRows) {
  if (std::int64_t(WidestBlock()) * maxRows <= ColourSum::kPackedPixels) packedRuns_.emplace(Edges());
}

void ColourBand::AddColours(std::span<const Rgb> colours) {
  const std::span<const std::int32_t> edges = Edges();
  for (std::size_t b = 0; b < sums_.size(); ++b) {
    ColourSum sum;
    for (std::int32_t x = edges[b]; x < edges[b + 1]; ++x) sum += ColourSum::Of(colours[std::size_t(x)]);
    sums_[b] += sum;
  }
}

void ColourBand::AddBgr(const std::uint8_t* row) {
  if (columns_.empty()) columns_.assign(3 * std::size_t(Covered()), 0);
  if (columnRows_ == kRowsPerColumnSum) FlushColumns();
  AddBytes(row, columns_.size(), columns_.data());
  ++columnRows_;
}

void ColourBand::FlushColumns() {
  const std::span<const std::int32_t> edges = Edges();
  for (std::size_t b = 0; b < sums_.size(); ++b) {
    ColourSum sum;
    for (std::size_t i = 3 * std::size_t(edges[b]); i < 3 * std::size_t(edges[b + 1]); i += 3)
      sum += {columns_[i + 2], columns_[i + 1], columns_[i]};
    sums_[b] += sum;
  }
  std::fill(columns_.begin(), columns_.end(), 0);
  columnRows_ = 0;
}

void ColourBand::AddBits(const std::uint8_t* bits, BitOrder order, Rgb clear, Rgb set) {
  order_ = order;
  clear_ = clear;
  set_ = set;
  bits_.Add(bits, false);
}

void ColourBand::TakeSums(std::span<ColourSum> out) {
  if (out.size() != Blocks()) throw std::invalid_argument("TakeSums needs one sum per block");
  const std::span<const std::int32_t> edges = Edges();
  if (columnRows_ > 0) FlushColumns();
  if (const std::int32_t rows = bits_.Rows(); rows > 0) {
    std::vector<std::uint32_t> ones(sums_.size(), 0);
    bits_.TakeBlockSums(order_, edges, ones);
    for (std::size_t b = 0; b < sums_.size(); ++b) {
      const std::uint64_t pixels = std::uint64_t(rows) * std::uint64_t(edges[b + 1] - edges[b]);
      sums_[b] += ColourSum::Of(set_) * ones[b] + ColourSum::Of(clear_) * (pixels - ones[b]);
    }
  }
  runs_.Take(sums_);
  if (packedRuns_) {
    packed_.assign(sums_.size(), 0);
    packedRuns_->Take(packed_);
    for (std::size_t b = 0; b < sums_.size(); ++b) sums_[b] += ColourSum::Unpacked(packed_[b]);
  }
  for (std::size_t b = 0; b < sums_.size(); ++b) out[b] += std::exchange(sums_[b], ColourSum{});
}

}  // namespace talvek
