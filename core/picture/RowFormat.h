#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bands/Rgb.h"
#include "picture/RleSpans.h"
#include "picture/WhiteMask.h"

namespace talvek {

// Index of pixel x in a row of `bits`-bit indexes (bits of 1, 2, 4 or 8).
inline unsigned IndexAt(const std::uint8_t* row, std::size_t x, int bits) {
  const std::size_t bit = x * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// How the pixels of one decoded row lie in memory.
enum class RowKind {
  Indexed1,
  Indexed2,
  Indexed4,
  Indexed8,  // palette indexes, leftmost pixel in the high bits
  Bgr24,     // blue, green, red
  Masked16,
  Masked32,  // little-endian words split by channel masks
};

// The bits of an index in an indexed layout, 0 for the others.
int IndexBitsOf(RowKind kind);
// The indexed layout of indexes of `bits` bits: 1, 2, 4, else 8.
RowKind IndexedKindOf(int bits);
// The bytes a row of `width` pixels takes in the layout.
std::uint64_t RowBytesOf(RowKind kind, std::int64_t width);
// Refuses a picture whose rows, decoded one after another, would give more than
// kMaxSequentialRowBytes in the layout, far more than its file of `fileBytes` holds.
void CheckSequentialRows(RowKind kind, std::int64_t width, std::int64_t height, std::uint64_t fileBytes);

// One colour channel of a masked layout: an unbroken run of `bits` bits from `shift`.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

struct ChannelMasks {
  ChannelMask red, green, blue;
};

class ColourBand;
class WhiteBand;

// Turns decoded rows into colours and white counts. Each layout has its own loops, so the
// per-pixel work has no calls or branches on the layout; white pixels go to a band as a
// mask of one bit per pixel, or as runs where the row comes as spans.
class RowFormat {
 public:
  // `palette` holds the stored entries (at most 256) of an indexed layout; masks are for masked ones.
  RowFormat(RowKind kind, int width, std::span<const Rgb> palette, const ChannelMasks& masks);

  RowKind Kind() const { return kind_; }

  // Refuses a row that uses a palette index beyond the stored palette.
  void CheckIndexes(const std::uint8_t* row) const;
  void CheckIndexes(const RleRow& row) const;

  void Colours(const std::uint8_t* row, std::span<Rgb> out) const;

  // Adds the row's white pixels in the band's blocks to the band. Not const: a row is
  // marked in a mask of its own first.
  void AddRowTo(const std::uint8_t* row, WhiteBand& band);
  void AddRowTo(const RleRow& row, WhiteBand& band) const;

  // Adds the colours of the row's pixels in the band's blocks to the band. Not const: some
  // layouts go through a row of colours of its own.
  void AddRowTo(const std::uint8_t* row, ColourBand& band);
  void AddRowTo(const RleRow& row, ColourBand& band) const;

 private:
  // For pixels of an RLE row: palette indexes, or blue-green-red.
  bool IsWhiteAt(const std::uint8_t* pixels, std::int32_t x) const;
  Rgb ColourAt(const std::uint8_t* pixels, std::int32_t x) const;
  // Adds the palette colours of each block of indexes to the band.
  template <class IndexAt>
  void AddIndexColours(ColourBand& band, IndexAt indexAt) const;
  void AddIndex8Colours(const std::uint8_t* row, ColourBand& band);
  // Below pure white, through the row's colours: the pixels white at the band's level.
  void AddWhiteAtLevel(const std::uint8_t* row, WhiteBand& band);
  void AddWhitenedColours(const std::uint8_t* row, ColourBand& band);

  RowKind kind_;
  int width_;
  int paletteSize_;
  std::array<Rgb, 256> palette_{};         // padded with black
  std::array<std::uint8_t, 256> white_{};  // 1 where the palette entry is pure white
  ChannelMasks masks_;
  std::vector<std::uint8_t> whiteIndexes_;  // the stored palette entries that are pure white
  std::uint32_t whiteMask_ = 0;             // every channel bit set: the only word that scales to pure white
  WhiteMask whiteBits_;
  std::array<std::uint64_t, 256> packed_{};  // the palette packed for summing (ColourSum::Packed)
  std::vector<Rgb> colours_;                 // a row's colours, where colour sums need them
  std::vector<std::uint64_t> runningSums_;   // packed sums of a row before each group of 8 pixels
};

}  // namespace talvek
