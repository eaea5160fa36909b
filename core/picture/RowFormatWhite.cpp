// The white pixels of decoded rows, handed to a band as a mask of bits or as runs.

#include <algorithm>

#include "bands/WhiteBand.h"
#include "picture/RowFormat.h"
#include "picture/WhiteMask.h"
#include "simd/LittleEndian.h"

namespace talvek {

namespace {

// Marks pixels [first, last) one at a time; `first` is a multiple of 8.
template <class IsWhite>
void MarkEach(std::size_t first, std::size_t last, std::uint8_t* bits, IsWhite isWhite) {
  for (std::size_t x = first; x < last; ++x) {
    if ((x & 7) == 0) bits[x >> 3] = 0;
    bits[x >> 3] |= std::uint8_t(unsigned(isWhite(x)) << (x & 7));
  }
}

}  // namespace

void RowFormat::AddWhiteAtLevel(const std::uint8_t* row, WhiteBand& band) {
  const std::size_t used = std::size_t(band.Covered());
  colours_.resize(std::size_t(width_));
  Colours(row, colours_);
  const WhiteLevel level = band.Level();
  MarkEach(0, used, whiteBits_.Bits(), [&](std::size_t x) { return level.IsWhite(colours_[x]); });
  band.AddBits(whiteBits_.Bits(), BitOrder::LowFirst, false);
}

void RowFormat::AddRowTo(const std::uint8_t* row, WhiteBand& band) {
  const std::size_t used = std::size_t(band.Covered());
  if (used == 0) return;
  if (!band.Level().PureWhiteOnly()) return AddWhiteAtLevel(row, band);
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

void RowFormat::AddRowTo(const RleRow& row, WhiteBand& band) const {
  const bool indexed = kind_ != RowKind::Bgr24;
  // A pixel the stream passes over holds 0: palette entry 0, or black.
  const bool blankIsWhite = indexed && white_[0];
  ForEachStretch(
      row, band.Covered(),
      [&](std::int32_t x0, std::int32_t x1) {
        if (blankIsWhite) band.AddRun(x0, x1);
      },
      [&](std::int32_t x0, std::int32_t x1) {
        AddWhiteStretches(
            x0, x1, [&](std::int32_t at) { return IsWhiteAt(row.pixels, at); }, band);
      },
      [&](const RleSpan& run, std::int32_t x0, std::int32_t x1) {
        if (!indexed) {
          if (IsWhiteAt(run.pixel.data(), 0)) band.AddRun(x0, x1);
        } else if (white_[run.pixel[0]] == white_[run.pixel[1]]) {
          if (white_[run.pixel[0]]) band.AddRun(x0, x1);
        } else {  // RLE4 alternating a white index and another
          AddWhiteStretches(
              x0, x1, [&](std::int32_t at) { return white_[run.pixel[(at - x0) % 2]] != 0; }, band);
        }
      });
}

}  // namespace talvek
