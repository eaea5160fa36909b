#include "RowFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "PictureMessages.h"
#include "WhiteBand.h"
#include "WhiteMask.h"

namespace talvek {

namespace {

// Little-endian words, with a plain load where the machine is little-endian.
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

// Marks pixels [first, last) one at a time; `first` is a multiple of 8.
template <class IsWhite>
void MarkEach(std::size_t first, std::size_t last, std::uint8_t* bits, IsWhite isWhite) {
  for (std::size_t x = first; x < last; ++x) {
    if ((x & 7) == 0) bits[x >> 3] = 0;
    bits[x >> 3] |= std::uint8_t(unsigned(isWhite(x)) << (x & 7));
  }
}

}  // namespace

RowFormat::RowFormat(RowKind kind, int width, std::span<const Rgb> palette, const ChannelMasks& masks)
    : kind_(kind),
      width_(width),
      paletteSize_(int(std::min<std::size_t>(palette.size(), 256))),
      masks_(masks),
      whiteBits_(width) {
  std::copy_n(palette.begin(), paletteSize_, palette_.begin());
  for (int i = 0; i < 256; ++i) white_[i] = palette_[i].IsPureWhite();
  for (int i = 0; i < paletteSize_; ++i)
    if (white_[i]) whiteIndexes_.push_back(std::uint8_t(i));
  whiteMask_ = masks.red.mask | masks.green.mask | masks.blue.mask;
}

int RowFormat::IndexBits() const {
  switch (kind_) {
    case RowKind::Indexed1:
      return 1;
    case RowKind::Indexed2:
      return 2;
    case RowKind::Indexed4:
      return 4;
    case RowKind::Indexed8:
      return 8;
    default:
      return 0;
  }
}

void RowFormat::CheckIndexes(const std::uint8_t* row) const {
  const int bits = IndexBits();
  if (bits == 0 || paletteSize_ >= (1 << bits)) return;
  unsigned largest = 0;
  if (bits == 8) {
    for (int x = 0; x < width_; ++x) largest = std::max<unsigned>(largest, row[x]);
  } else if (bits == 1) {  // a one-entry palette: any set bit is out of range
    const std::size_t wholeBytes = std::size_t(width_) / 8;
    for (std::size_t i = 0; i < wholeBytes; ++i) largest |= row[i];
    if (width_ % 8 != 0) largest |= row[wholeBytes] >> (8 - width_ % 8);
  } else {
    for (int x = 0; x < width_; ++x) largest = std::max(largest, IndexAt(row, std::size_t(x), bits));
  }
  if (largest >= unsigned(paletteSize_)) Refuse(PictureFault::Malformed, "номер цвета за пределами палитры");
}

void RowFormat::CheckIndexes(const RleRow& row) const {
  if (IndexBits() == 0 || paletteSize_ >= 256) return;
  unsigned largest = 0;
  for (const RleSpan& span : row.spans) {
    if (span.literal) {
      for (std::int32_t x = span.x; x < span.x + span.count; ++x) largest = std::max<unsigned>(largest, row.pixels[x]);
    } else {
      largest = std::max<unsigned>({largest, span.pixel[0], span.pixel[1]});
    }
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

void RowFormat::AddWhite(const std::uint8_t* row, WhiteBand& band) {
  const std::size_t used = std::size_t(band.Covered());
  if (used == 0) return;
  const std::uint8_t* white = white_.data();
  const std::uint32_t mask = whiteMask_;
  std::uint8_t* bits = whiteBits_.Bits();
  switch (kind_) {
    case RowKind::Indexed1:
      if (whiteIndexes_.empty()) return;
      if (white[0] && white[1]) return band.AddRun(0, std::int32_t(used));
      // Straight from the row: count the ones or the zeros, whichever index is white.
      return band.AddBits(row, BitOrder::HighFirst, white[0] != 0);
    case RowKind::Indexed2:
      MarkEach(0, used, bits, [=](std::size_t x) { return white[IndexAt(row, x, 2)]; });
      break;
    case RowKind::Indexed4:
      MarkEach(0, used, bits, [=](std::size_t x) { return white[IndexAt(row, x, 4)]; });
      break;
    case RowKind::Indexed8:
      if (whiteIndexes_.empty()) return;
      MarkEach(MarkByteValues(row, used, whiteIndexes_, bits), used, bits,
               [=](std::size_t x) { return white[row[x]]; });
      break;
    case RowKind::Bgr24:
      MarkEach(MarkWhiteBgr(row, used, bits), used, bits, [=](std::size_t x) {
        const std::uint8_t* p = row + 3 * x;
        return (p[0] & p[1] & p[2]) == 0xFF;
      });
      break;
    case RowKind::Masked16:
      MarkEach(MarkMasked16(row, used, std::uint16_t(mask), bits), used, bits,
               [=](std::size_t x) { return (Load16(row + 2 * x) & mask) == mask; });
      break;
    case RowKind::Masked32:
      MarkEach(MarkMasked32(row, used, mask, bits), used, bits,
               [=](std::size_t x) { return (Load32(row + 4 * x) & mask) == mask; });
      break;
  }
  band.AddBits(bits, BitOrder::LowFirst, false);
}

bool RowFormat::IsWhiteAt(const std::uint8_t* pixels, std::int32_t x) const {
  if (kind_ != RowKind::Bgr24) return white_[pixels[x]] != 0;
  const std::uint8_t* p = pixels + 3 * std::size_t(x);
  return (p[0] & p[1] & p[2]) == 0xFF;
}

namespace {

// Adds the white pixels of [x0, x1) to the band, each unbroken stretch as one run.
template <class IsWhite>
void AddWhiteStretches(std::int32_t x0, std::int32_t x1, IsWhite isWhite, WhiteBand& band) {
  std::int32_t start = -1;
  for (std::int32_t x = x0; x < x1; ++x) {
    if (!isWhite(x)) {
      if (start >= 0) band.AddRun(start, x);
      start = -1;
    } else if (start < 0) {
      start = x;
    }
  }
  if (start >= 0) band.AddRun(start, x1);
}

}  // namespace

void RowFormat::AddWhite(const RleRow& row, WhiteBand& band) const {
  const std::int32_t covered = band.Covered();
  const bool indexed = kind_ != RowKind::Bgr24;
  // A pixel the stream passes over holds 0: palette entry 0, or black.
  const bool blankIsWhite = indexed && white_[0];
  std::int32_t x = 0;
  for (const RleSpan& span : row.spans) {
    if (span.x >= covered) break;
    if (blankIsWhite && span.x > x) band.AddRun(x, span.x);
    x = span.x + span.count;
    if (span.literal) {
      AddWhiteStretches(
          span.x, std::min(x, covered), [&](std::int32_t at) { return IsWhiteAt(row.pixels, at); }, band);
    } else if (!indexed) {
      if (IsWhiteAt(span.pixel.data(), 0)) band.AddRun(span.x, x);
    } else if (white_[span.pixel[0]] == white_[span.pixel[1]]) {
      if (white_[span.pixel[0]]) band.AddRun(span.x, x);
    } else {  // RLE4 alternating a white index and another
      AddWhiteStretches(
          span.x, std::min(x, covered), [&](std::int32_t at) { return white_[span.pixel[(at - span.x) % 2]] != 0; },
          band);
    }
  }
  if (blankIsWhite && covered > x) band.AddRun(x, covered);
}

}  // namespace talvek
