#include "RowFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "PictureMessages.h"

namespace talvek {

namespace {

// Little-endian words; a plain load where the machine is little-endian, so loops vectorize.
template <class Word>
std::uint32_t LoadLittle(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  } else {
    std::uint32_t word = 0;
    for (std::size_t i = sizeof(Word); i-- > 0;) word = word << 8 | p[i];
    return word;
  }
}

std::uint32_t Load16(const std::uint8_t* p) { return LoadLittle<std::uint16_t>(p); }
std::uint32_t Load32(const std::uint8_t* p) { return LoadLittle<std::uint32_t>(p); }

// Index of pixel x in a row of `bits`-bit indexes (bits of 1, 2, 4 or 8).
unsigned IndexAt(const std::uint8_t* row, std::size_t x, int bits) {
  const std::size_t bit = x * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// The channel's raw value scaled so that its largest value becomes 255. Wide channels
// round down, so that 255 still comes only from the largest value.
std::uint8_t Scale(std::uint32_t word, const ChannelMask& channel) {
  const std::uint64_t raw = (word & channel.mask) >> channel.shift;
  const std::uint64_t max = (std::uint64_t(1) << channel.bits) - 1;
  if (channel.bits <= 8) return std::uint8_t((raw * 255 + max / 2) / max);
  return std::uint8_t(raw * 255 / max);
}

Rgb MaskedColour(std::uint32_t word, const ChannelMasks& masks) {
  return {Scale(word, masks.red), Scale(word, masks.green), Scale(word, masks.blue)};
}

// Number of set bits in positions [begin, end) of a row, position 0 being the high bit of byte 0.
std::uint32_t CountOnes(const std::uint8_t* row, std::size_t begin, std::size_t end) {
  const std::size_t first = begin >> 3;
  const std::size_t last = (end - 1) >> 3;
  const unsigned head = 0xFFu >> (begin & 7);
  const unsigned tail = (0xFF00u >> (1 + ((end - 1) & 7))) & 0xFFu;
  if (first == last) return std::popcount(unsigned(row[first] & head & tail));
  std::uint32_t ones = std::popcount(unsigned(row[first] & head));
  std::size_t i = first + 1;
  for (; i + 8 <= last; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + i, 8);
    ones += std::popcount(word);
  }
  for (; i < last; ++i) ones += std::popcount(unsigned(row[i]));
  return ones + std::popcount(unsigned(row[last] & tail));
}

// Adds, for each block of k pixels, how many of them `isWhite(x)` accepts: for layouts
// with several pixels to a byte.
template <class IsWhite>
void CountBlocks(int k, std::span<std::uint32_t> counts, IsWhite isWhite) {
  std::size_t x = 0;
  for (std::uint32_t& count : counts) {
    std::uint32_t whites = 0;
    for (const std::size_t blockEnd = x + std::size_t(k); x < blockEnd; ++x) whites += isWhite(x);
    count += whites;
  }
}

// The same for layouts of whole bytes per pixel, stepping a pointer `Bytes` at a time.
template <std::size_t Bytes, class IsWhite>
void CountPixelBlocks(const std::uint8_t* pixel, int k, std::span<std::uint32_t> counts, IsWhite isWhite) {
  for (std::uint32_t& count : counts) {
    std::uint32_t whites = 0;
    for (const std::uint8_t* blockEnd = pixel + Bytes * std::size_t(k); pixel != blockEnd; pixel += Bytes)
      whites += isWhite(pixel);
    count += whites;
  }
}

}  // namespace

RowFormat::RowFormat(RowKind kind, int width, std::span<const Rgb> palette, const ChannelMasks& masks)
    : kind_(kind),
      width_(width),
      paletteSize_(int(std::min<std::size_t>(palette.size(), 256))),
      masks_(masks) {
  std::copy_n(palette.begin(), paletteSize_, palette_.begin());
  for (int i = 0; i < 256; ++i) white_[i] = palette_[i].IsPureWhite();
  whiteMask_ = masks.red.mask | masks.green.mask | masks.blue.mask;
}

int RowFormat::IndexBits() const {
  switch (kind_) {
    case RowKind::Indexed1: return 1;
    case RowKind::Indexed2: return 2;
    case RowKind::Indexed4: return 4;
    case RowKind::Indexed8: return 8;
    default: return 0;
  }
}

void RowFormat::CheckIndexes(const std::uint8_t* row) const {
  const int bits = IndexBits();
  if (bits == 0 || paletteSize_ >= (1 << bits)) return;
  unsigned largest = 0;
  if (bits == 8) {
    for (int x = 0; x < width_; ++x) largest = std::max<unsigned>(largest, row[x]);
  } else if (bits == 1) {
    largest = CountOnes(row, 0, std::size_t(width_)) > 0;
  } else {
    for (int x = 0; x < width_; ++x) largest = std::max(largest, IndexAt(row, std::size_t(x), bits));
  }
  if (largest >= unsigned(paletteSize_)) Refuse(PictureFault::Malformed, "номер цвета за пределами палитры");
}

void RowFormat::Colours(const std::uint8_t* row, std::span<Rgb> out) const {
  const std::size_t width = out.size();
  switch (kind_) {
    case RowKind::Indexed1:
    case RowKind::Indexed2:
    case RowKind::Indexed4:
    case RowKind::Indexed8: {
      const int bits = IndexBits();
      for (std::size_t x = 0; x < width; ++x) out[x] = palette_[IndexAt(row, x, bits)];
      break;
    }
    case RowKind::Bgr24:
      for (std::size_t x = 0; x < width; ++x, row += 3) out[x] = {row[2], row[1], row[0]};
      break;
    case RowKind::Masked16:
      for (std::size_t x = 0; x < width; ++x) out[x] = MaskedColour(Load16(row + 2 * x), masks_);
      break;
    case RowKind::Masked32:
      for (std::size_t x = 0; x < width; ++x) out[x] = MaskedColour(Load32(row + 4 * x), masks_);
      break;
  }
}

void RowFormat::AddWhiteCounts(const std::uint8_t* row, int k, std::span<std::uint32_t> counts) const {
  const std::uint8_t* white = white_.data();
  const std::uint32_t mask = whiteMask_;
  switch (kind_) {
    case RowKind::Indexed1:
      if (k >= 16) {  // wide blocks of single bits: count whole words at a time
        const std::uint32_t oneIsWhite = white[1], zeroIsWhite = white[0];
        std::size_t x = 0;
        for (std::uint32_t& count : counts) {
          const std::uint32_t ones = CountOnes(row, x, x + std::size_t(k));
          count += oneIsWhite * ones + zeroIsWhite * (std::uint32_t(k) - ones);
          x += std::size_t(k);
        }
      } else {
        CountBlocks(k, counts, [=](std::size_t x) { return white[(row[x >> 3] >> (7 - (x & 7))) & 1]; });
      }
      break;
    case RowKind::Indexed2:
      CountBlocks(k, counts, [=](std::size_t x) { return white[(row[x >> 2] >> (6 - 2 * (x & 3))) & 3]; });
      break;
    case RowKind::Indexed4:
      CountBlocks(k, counts, [=](std::size_t x) { return white[(row[x >> 1] >> (4 - 4 * (x & 1))) & 15]; });
      break;
    case RowKind::Indexed8:
      CountPixelBlocks<1>(row, k, counts, [=](const std::uint8_t* p) { return white[*p]; });
      break;
    case RowKind::Bgr24:
      CountPixelBlocks<3>(row, k, counts, [](const std::uint8_t* p) { return (p[0] & p[1] & p[2]) == 0xFF; });
      break;
    case RowKind::Masked16:
      CountPixelBlocks<2>(row, k, counts, [=](const std::uint8_t* p) { return (Load16(p) & mask) == mask; });
      break;
    case RowKind::Masked32:
      CountPixelBlocks<4>(row, k, counts, [=](const std::uint8_t* p) { return (Load32(p) & mask) == mask; });
      break;
  }
}

}  // namespace talvek
