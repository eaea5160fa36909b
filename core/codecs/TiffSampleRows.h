#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bands/Rgb.h"
#include "codecs/DecodedRows.h"
#include "codecs/TiffFile.h"
#include "picture/RowDecoder.h"
#include "picture/RowFormat.h"

namespace talvek {

// How the samples of a TIFF that the sample reader takes become a layout's rows.
struct TiffSamples {
  enum class Colour { Palette, Grey, Rgb };
  Colour colour = Colour::Grey;
  int bits = 8;             // per sample: 1, 2, 4 or 8, or 16 (grey and RGB)
  int samples = 1;          // per pixel, the colour's and the extra ones
  int alpha = -1;           // the alpha sample's place, -1 for none
  bool associated = false;  // the colours have the alpha multiplied in
  bool minIsWhite = false;
  bool separatePlanes = false;
};

// The layout of the file's first page where the sample reader takes it: palette, grey and RGB
// of unsigned samples, with or without alpha, in strips or tiles, the planes together or
// separate, stored top row first. None for the others, which libtiff's RGBA reader reads.
std::optional<TiffSamples> SampleLayoutOf(const TiffFile& file);

// A TIFF read from its samples a band at a time (a strip, a strip of each plane, a row of
// tiles), and a strip too large for that a row at a time. A 16-bit sample
// is scaled down rounding down, as in every other reader: only 65535 becomes pure white.
class TiffSampleRows final : public RowDecoder {
 public:
  // Throws ReaderFault where a band would take more than the memory limit. Tiles with the
  // planes together may keep a band's white mask instead of its samples, as `whole` says.
  TiffSampleRows(std::unique_ptr<TiffFile> file, const TiffSamples& layout, const WholePicture& whole);

  std::int32_t Width() const { return std::int32_t(width_); }
  std::int32_t Height() const { return std::int32_t(height_); }
  RowKind Kind() const { return mask_ ? RowKind::Indexed1 : kind_; }
  std::vector<Rgb> Palette() const { return mask_ ? BlackAndWhite() : palette_; }

  void NextRow() override;
  const std::uint8_t* Row() override { return mask_ ? maskRow_ : row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  bool ReadsBands(TIFF* tiff) const;
  void ReadBand(std::uint32_t top);
  // A row of tiles into the band's white mask.
  void MarkBand(std::uint32_t top);
  // The stored row `y` of the band, its samples interleaved.
  const std::uint8_t* BandRow(std::uint32_t y);
  unsigned Sample(const std::uint8_t* row, std::size_t i) const;
  std::uint8_t Level(const std::uint8_t* row, std::size_t i, bool inverted = false) const;
  std::uint8_t OverWhiteOf(std::uint8_t level, unsigned alpha) const;
  Rgb ColourAt(const std::uint8_t* stored, std::size_t x) const;
  void Convert(const std::uint8_t* stored);

  std::unique_ptr<TiffFile> file_;
  TiffSamples layout_;
  std::uint32_t width_ = 0, height_ = 0;
  RowKind kind_ = RowKind::Bgr24;
  std::vector<Rgb> palette_;
  bool direct_ = false;             // rows of indexes used as they are stored
  bool readsBands_ = false;         // else a row at a time
  std::size_t storedRowBytes_ = 0;  // a row's samples interleaved
  std::vector<std::uint8_t> stored_;
  // Band reading: each plane's rows of the band, as wide as its tiles cover.
  std::uint32_t bandRows_ = 0, bandTop_ = 0, bandHeight_ = 0;
  std::uint32_t tileWidth_ = 0;
  std::size_t planeRowBytes_ = 0;
  std::vector<std::vector<std::uint8_t>> planes_;
  std::vector<std::uint8_t> piece_;  // one tile or strip as libtiff decodes it
  // Or, for tiles, which pixels of the band are white at level_.
  bool mask_ = false;
  WhiteLevel level_;
  std::array<bool, 256> whiteIndex_{};  // for indexes: the palette entries white at level_
  std::size_t maskRowBytes_ = 0;
  std::vector<std::uint8_t> maskBand_;
  const std::uint8_t* maskRow_ = nullptr;
  std::optional<LayoutRow> row_;
  std::uint32_t nextRow_ = 0;
};

}  // namespace talvek
