/*
 * Knows how each row layout stores its pixels: how many bytes a row takes, whether its palette
 * indexes are valid, and which colours it holds. The constructor turns the palette into 256-entry
 * tables, which any 8-bit index can look up without a bounds check. CheckIndexes is what refuses
 * an index past the stored entries; Colours does not test for it and would give the padding
 * colour.
 */
#include "picture/RowFormat.h"

#include <algorithm>
#include <array>

#include "bands/ColourBand.h"
#include "picture/FaultCause.h"
#include "picture/PictureLimits.h"
#include "simd/LittleEndian.h"

namespace talvek {

namespace {

std::uint8_t Scale(std::uint32_t word, const ChannelMask& channel) {
  // With mask 0x07E0, shift 5 and 6 bits, the word 0x07E0 gives 63, the channel's largest value,
  // which ScaleChannel receives with the bit count.
  return ScaleChannel((word & channel.mask) >> channel.shift, channel.bits);
}

Rgb MaskedColour(std::uint32_t word, const ChannelMasks& masks) {
  return {Scale(word, masks.red), Scale(word, masks.green), Scale(word, masks.blue)};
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
  // Stops at the stored entries, so padding never enters the list.
  for (int i = 0; i < paletteSize_; ++i)
    if (white_[i]) whiteIndexes_.push_back(std::uint8_t(i));
  whiteMask_ = masks.red.mask | masks.green.mask | masks.blue.mask;
  for (int i = 0; i < 256; ++i) packed_[i] = ColourSum::Packed(palette_[i]);
}

int IndexBitsOf(RowKind kind) {
  switch (kind) {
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

std::uint64_t RowBytesOf(RowKind kind, std::int64_t width) {
  const std::uint64_t pixels = std::uint64_t(width);
  switch (kind) {
    case RowKind::Bgr24:
      return pixels * 3;
    case RowKind::Masked16:
      return pixels * 2;
    case RowKind::Masked32:
      return pixels * 4;
    default:
      // Rounds up to whole bytes, with no padding beyond that: 10 pixels of 1 bit take (10 + 7) /
      // 8 = 2 bytes.
      return (pixels * std::uint64_t(IndexBitsOf(kind)) + 7) / 8;
  }
}

void CheckSequentialRows(RowKind kind, std::int64_t width, std::int64_t height, std::uint64_t fileBytes) {
  const std::uint64_t rows = RowBytesOf(kind, width) * std::uint64_t(height);
  // Both conditions must hold. A Bgr24 picture of 100000 x 100000 gives 30,000,000,000 bytes, over
  // the 8 GiB bound, and is refused only if its file is smaller than a 64th of that, 468,750,000
  // bytes.
  if (rows > kMaxSequentialRowBytes && rows / kMaxSequentialRowsPerFileByte > fileBytes)
    Refuse(FaultCause::TooManyPixelsToRead);
}

RowKind IndexedKindOf(int bits) {
  switch (bits) {
    case 1:
      return RowKind::Indexed1;
    case 2:
      return RowKind::Indexed2;
    case 4:
      return RowKind::Indexed4;
    default:
      return RowKind::Indexed8;
  }
}

void RowFormat::CheckIndexes(const std::uint8_t* row) const {
  const int bits = IndexBitsOf(kind_);
  // A full palette, such as 16 entries for 4 bits, leaves no index out of range, so the row need
  // not be scanned.
  if (bits == 0 || paletteSize_ >= (1 << bits)) return;
  unsigned largest = 0;
  if (bits == 8) {
    for (int x = 0; x < width_; ++x) largest = std::max<unsigned>(largest, row[x]);
  } else if (bits == 1) {  // a one-entry palette: any set bit is out of range
    const std::size_t wholeBytes = std::size_t(width_) / 8;
    for (std::size_t i = 0; i < wholeBytes; ++i) largest |= row[i];
    // The last byte's unused low bits are shifted out, since they may hold anything: for a width
    // of 10, `row[1] >> 6` keeps just the two real pixels.
    if (width_ % 8 != 0) largest |= row[wholeBytes] >> (8 - width_ % 8);
  } else {
    for (int x = 0; x < width_; ++x) largest = std::max(largest, IndexAt(row, std::size_t(x), bits));
  }
  if (largest >= unsigned(paletteSize_)) Refuse(FaultCause::IndexPastPalette);
}

void RowFormat::CheckIndexes(const RleRow& row) const {
  // Literal pixels of an indexed RLE row take a whole byte each, even for 4-bit indexes, so the
  // palette is measured against 256 and not against the layout's bits.
  if (IndexBitsOf(kind_) == 0 || paletteSize_ >= 256) return;
  unsigned largest = 0;
  for (const RleSpan& span : row.spans) {
    if (span.literal) {
      for (std::int32_t x = span.x; x < span.x + span.count; ++x) largest = std::max<unsigned>(largest, row.pixels[x]);
    } else {
      largest = std::max<unsigned>({largest, span.pixel[0], span.pixel[1]});
    }
  }
  // `largest` starts at 0, the index of skipped pixels, so gaps need no scan and an empty palette
  // refuses even a row without spans.
  if (largest >= unsigned(paletteSize_)) Refuse(FaultCause::IndexPastPalette);
}

void RowFormat::Colours(const std::uint8_t* row, std::span<Rgb> out) const {
  const std::size_t width = out.size();
  switch (kind_) {
    case RowKind::Indexed1:
    case RowKind::Indexed2:
    case RowKind::Indexed4:
    case RowKind::Indexed8: {
      const int bits = IndexBitsOf(kind_);
      // For 4-bit indexes, x = 3 starts at bit 12, which is the low half of `row[1]`.
      for (std::size_t x = 0; x < width; ++x) out[x] = palette_[IndexAt(row, x, bits)];
      break;
    }
    case RowKind::Bgr24:
      // Stored as blue, green, red, so the bytes are taken in reverse to fill red, green, blue.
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

}  // namespace talvek
