// The colours of decoded rows summed per block of a band, to average a picture down.

#include <algorithm>

#include "bands/ColourBand.h"
#include "picture/RowFormat.h"
#include "simd/LittleEndian.h"
#include "simd/VectorUnit.h"

namespace talvek {

template <class IndexAt>
void RowFormat::AddIndexColours(ColourBand& band, IndexAt indexAt) const {
  const std::span<const std::int32_t> edges = band.Edges();
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    ColourSum sum;
    for (std::int32_t x = edges[b]; x < edges[b + 1];) {
      const std::int32_t end = std::int32_t(std::min<std::int64_t>(edges[b + 1], x + ColourSum::kPackedPixels));
      std::uint64_t packed = 0;
      for (; x < end; ++x) packed += packed_[indexAt(x)];
      sum += ColourSum::Unpacked(packed);
    }
    band.Sum(b) += sum;
  }
}

// Packed sums running through the whole row, from which each block takes the difference
// between its edges: no loop ends inside the row at every block's edge, where the branch
// would be mispredicted. The differences are exact even where the running sums wrap, as
// long as no block holds more pixels than a packed sum can.
void RowFormat::AddIndex8Colours(const std::uint8_t* row, ColourBand& band) {
  if (band.WidestBlock() > ColourSum::kPackedPixels)
    return AddIndexColours(band, [=](std::int32_t x) { return row[x]; });
  const std::uint64_t* table = packed_.data();
  const std::size_t groups = (std::size_t(band.Covered()) + 7) / 8;  // the last reads past the row's pixels
  runningSums_.resize(groups + 1);
  std::uint64_t even = 0, odd = 0;  // two sums keep the additions independent
  for (std::size_t group = 0; group < groups; ++group) {
    runningSums_[group] = even + odd;
    const std::uint8_t* eight = row + 8 * group;
    for (int i = 0; i < 8; i += 2) {
      even += table[eight[i]];
      odd += table[eight[i + 1]];
    }
    TALVEK_KEEP_SCALAR(even);
    TALVEK_KEEP_SCALAR(odd);
  }
  runningSums_[groups] = even + odd;
  // The sum before pixel x: its group's, then up to 7 pixels, added or not without a branch.
  const auto before = [&](std::size_t x) {
    std::uint64_t sum = runningSums_[x / 8];
    const std::uint8_t* group = row + (x & ~std::size_t(7));
    for (std::size_t i = 0; i < 7; ++i) sum += table[group[i]] & (std::uint64_t(0) - std::uint64_t(i < (x & 7)));
    return sum;
  };
  const std::span<const std::int32_t> edges = band.Edges();
  std::uint64_t start = before(std::size_t(edges[0]));
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    const std::uint64_t end = before(std::size_t(edges[b + 1]));
    band.Sum(b) += ColourSum::Unpacked(end - start);
    start = end;
  }
}

void RowFormat::AddWhitenedColours(const std::uint8_t* row, ColourBand& band) {
  colours_.resize(std::size_t(width_));
  Colours(row, colours_);
  const WhiteLevel level = band.Level();
  for (Rgb& colour : colours_)
    if (level.IsWhite(colour)) colour = {255, 255, 255};
  band.AddColours(colours_);
}

void RowFormat::AddRowTo(const std::uint8_t* row, ColourBand& band) {
  if (!band.Level().PureWhiteOnly()) return AddWhitenedColours(row, band);
  switch (kind_) {
    case RowKind::Indexed1:
      return band.AddBits(row, BitOrder::HighFirst, palette_[0], palette_[1]);
    case RowKind::Indexed2:
      return AddIndexColours(band, [=](std::int32_t x) { return IndexAt(row, std::size_t(x), 2); });
    case RowKind::Indexed4:
      return AddIndexColours(band, [=](std::int32_t x) { return IndexAt(row, std::size_t(x), 4); });
    case RowKind::Indexed8:
      return AddIndex8Colours(row, band);
    case RowKind::Bgr24:
      return band.AddBgr(row);
    case RowKind::Masked16:
    case RowKind::Masked32:
      colours_.resize(std::size_t(width_));
      Colours(row, colours_);
      return band.AddColours(colours_);
  }
}

Rgb RowFormat::ColourAt(const std::uint8_t* pixels, std::int32_t x) const {
  if (kind_ != RowKind::Bgr24) return palette_[pixels[x]];
  const std::uint8_t* p = pixels + 3 * std::size_t(x);
  return {p[2], p[1], p[0]};
}

void RowFormat::AddRowTo(const RleRow& row, ColourBand& band) const {
  const bool indexed = kind_ != RowKind::Bgr24;
  // A pixel the stream passes over holds 0: palette entry 0, or black.
  const Rgb blank = indexed ? palette_[0] : Rgb{};
  ForEachStretch(
      row, band.Covered(), [&](std::int32_t x0, std::int32_t x1) { band.AddRun(x0, x1, blank); },
      [&](std::int32_t x0, std::int32_t x1) {
        for (std::int32_t x = x0; x < x1; ++x) band.AddRun(x, x + 1, ColourAt(row.pixels, x));
      },
      [&](const RleSpan& run, std::int32_t x0, std::int32_t x1) {
        if (!indexed) return band.AddRun(x0, x1, ColourAt(run.pixel.data(), 0));
        if (run.pixel[0] == run.pixel[1]) return band.AddRun(x0, x1, palette_[run.pixel[0]]);
        for (std::int32_t x = x0; x < x1; ++x) band.AddRun(x, x + 1, palette_[run.pixel[(x - x0) % 2]]);
      });
}

}  // namespace talvek
