/*
 * Reads grey, palette and RGB samples as stored and gives palette indices, Bgr24 rows or rows of a
 * white mask. SampleLayoutOf first decides whether the file fits; the constructor then settles one
 * way of reading for the whole picture: a mask made from tiles, bands of whole strips or tiles, or
 * single scanlines. NextRow counts rows upward and refills the band through MarkBand or ReadBand
 * when a row lies past it. Outside the mask, a direct row goes out as stored, and the others pass
 * through Convert, which lays them over white.
 */
#include "codecs/TiffSampleRows.h"

#include <algorithm>
#include <cstring>

namespace talvek {

namespace {

using Colour = TiffSamples::Colour;

bool OneOf(int value, std::initializer_list<int> known) {
  return std::find(known.begin(), known.end(), value) != known.end();
}

// The alpha among the extra samples after `colours`, as libtiff's RGBA reader takes it.
void FindAlpha(const TiffFile& file, int colours, TiffSamples& layout) {
  if (layout.samples <= colours) return;
  std::uint16_t count = 0;
  const std::uint16_t* kinds = nullptr;
  TIFFGetFieldDefaulted(file.Get(), TIFFTAG_EXTRASAMPLES, &count, &kinds);
  // Only the first extra sample is considered. Four RGB samples with no extra kind declared are
  // taken as colour with alpha multiplied in, and -1 stands for no alpha.
  const int kind = count > 0 ? kinds[0] : layout.samples == 4 && colours == 3 ? EXTRASAMPLE_ASSOCALPHA : -1;
  // An extra sample of unspecified kind counts as alpha only from four samples up: RGB with one
  // extra has it, grey with one extra does not.
  if (kind == EXTRASAMPLE_ASSOCALPHA || kind == EXTRASAMPLE_UNASSALPHA ||
      (kind == EXTRASAMPLE_UNSPECIFIED && layout.samples > 3)) {
    // Samples count from 0, so the first extra one has the index `colours`: 3 after RGB, 1 after
    // grey.
    layout.alpha = colours;
    layout.associated = kind != EXTRASAMPLE_UNASSALPHA;
  }
}

// Palette entries of 16 bits, or of 8 in files that write them so (every entry below 256).
std::vector<Rgb> ColourMap(const TiffFile& file, int bits) {
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  // The three arrays belong to libtiff and hold one entry for each index the bit depth allows, 16
  // for 4 bits; they are read here and not freed.
  if (!TIFFGetField(file.Get(), TIFFTAG_COLORMAP, &red, &green, &blue)) file.Fail(FaultCause::NoPalette);
  const std::size_t entries = std::size_t(1) << bits;
  bool eightBits = true;
  // The whole map is judged at once: a single entry of 256 or more makes every channel a 16-bit
  // one, so that one palette never mixes the two scales.
  for (std::size_t i = 0; i < entries; ++i) eightBits = eightBits && red[i] < 256 && green[i] < 256 && blue[i] < 256;
  const auto channel = [&](std::uint16_t value) { return eightBits ? std::uint8_t(value) : ScaleChannel(value, 16); };
  std::vector<Rgb> palette(entries);
  for (std::size_t i = 0; i < entries; ++i) palette[i] = {channel(red[i]), channel(green[i]), channel(blue[i])};
  return palette;
}

}  // namespace

// Describes how the samples lie, or gives nullopt where the picture is to go through the RGBA
// reader instead. A layout returned from here keeps to the bit depths that the readers below rely
// on, which they do not check again.
std::optional<TiffSamples> SampleLayoutOf(const TiffFile& file) {
  TIFF* tiff = file.Get();
  std::uint16_t photometric = 0;
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return std::nullopt;
  if (file.Field16(TIFFTAG_SAMPLEFORMAT) != SAMPLEFORMAT_UINT ||
      file.Field16(TIFFTAG_ORIENTATION) != ORIENTATION_TOPLEFT)
    return std::nullopt;
  TiffSamples layout;
  layout.bits = file.Field16(TIFFTAG_BITSPERSAMPLE);
  layout.samples = file.Field16(TIFFTAG_SAMPLESPERPIXEL);
  // With one sample per pixel both planar settings store the same thing, so it counts as
  // interleaved and avoids the separate-plane path.
  layout.separatePlanes = layout.samples > 1 && file.Field16(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
  int colours = 1;
  switch (photometric) {
    case PHOTOMETRIC_PALETTE:
      layout.colour = Colour::Palette;
      if (layout.samples != 1 || !OneOf(layout.bits, {1, 2, 4, 8})) return std::nullopt;
      break;
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      layout.colour = Colour::Grey;
      layout.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
      // Only a lone sample may be narrower than a byte, as it is then used as a palette index.
      // Grey with extra samples goes through Sample, which reads whole bytes.
      if (!OneOf(layout.bits,
                 layout.samples == 1 ? std::initializer_list<int>{1, 2, 4, 8, 16} : std::initializer_list<int>{8, 16}))
        return std::nullopt;
      break;
    case PHOTOMETRIC_RGB:
      layout.colour = Colour::Rgb;
      colours = 3;
      if (layout.samples < 3 || !OneOf(layout.bits, {8, 16})) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  // Tiles whose rows do not end on a byte boundary are left to libtiff's reader.
  if (TIFFIsTiled(tiff) && file.Field32(TIFFTAG_TILEWIDTH) * std::uint64_t(layout.samples) * layout.bits % 8 != 0)
    return std::nullopt;
  FindAlpha(file, colours, layout);
  return layout;
}

TiffSampleRows::TiffSampleRows(std::unique_ptr<TiffFile> file, const TiffSamples& layout, const WholePicture& whole)
    : file_(std::move(file)), layout_(layout), level_(whole.level) {
  TIFF* tiff = file_->Get();
  width_ = file_->Field32(TIFFTAG_IMAGEWIDTH);
  height_ = file_->Field32(TIFFTAG_IMAGELENGTH);
  // A direct row needs no conversion: its stored bytes, packed bits included, are already the
  // palette indices to give out. RGB has at least three samples and so is never direct.
  direct_ = layout_.samples == 1 && layout_.bits <= 8;
  if (layout_.colour == Colour::Rgb) {
    kind_ = RowKind::Bgr24;
  } else if (direct_) {
    kind_ = IndexedKindOf(layout_.bits);
    palette_ = layout_.colour == Colour::Palette ? ColourMap(*file_, layout_.bits) : GreyPalette(layout_.bits);
    // Grey with 0 as white is handled by turning the palette round, so the samples stay as stored:
    // at 2 bits, index 0 takes the entry of index 3.
    if (layout_.minIsWhite) std::reverse(palette_.begin(), palette_.end());
  } else {
    // Grey of 16 bits or with extra samples is reduced to one 8-bit level per pixel, which serves
    // as the index into a plain grey palette.
    kind_ = RowKind::Indexed8;
    palette_ = GreyPalette(8);
  }
  // This follows the palette, so that a file running out while the palette is fetched is still
  // reported as cut in its header.
  file_->HeaderRead();
  const std::uint64_t planeSamples = layout_.separatePlanes ? 1 : std::uint64_t(layout_.samples);
  // Counts the samples of all planes together, even where they are stored apart, and rounds up to
  // a byte: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
  storedRowBytes_ = std::size_t((std::uint64_t(width_) * std::uint64_t(layout_.samples) * layout_.bits + 7) / 8);
  const std::size_t rowBytes = direct_ ? storedRowBytes_ : std::size_t(width_) * (kind_ == RowKind::Bgr24 ? 3 : 1);
  // libtiff's rows must be the ones the layout says: the reads below write whole rows of its size.
  const std::uint64_t scanline = std::uint64_t(TIFFScanlineSize64(tiff));
  // With separate planes a libtiff row holds one sample per pixel. For 100 pixels of 8-bit RGB it
  // must be 300 bytes interleaved and 100 in planes.
  if (scanline != (std::uint64_t(width_) * planeSamples * layout_.bits + 7) / 8)
    file_->Fail(FaultCause::TiffBadStructure);
  readsBands_ = ReadsBands(tiff);
  if (!readsBands_) {
    CheckMemory(FaultCause::TiffBandTooLarge, {width_, height_, std::uint64_t(storedRowBytes_) * 2 + rowBytes});
    row_.emplace(rowBytes);
    // A direct row is decoded straight into row_, so only rows to be converted need a buffer of
    // their own.
    if (!direct_) stored_.assign(storedRowBytes_, 0);
    return;
  }
  const bool tiled = TIFFIsTiled(tiff);
  tileWidth_ = tiled ? file_->Field32(TIFFTAG_TILEWIDTH) : width_;
  // The default rows per strip is far above any height, and a tile may be taller than the picture,
  // so the band is cut to the height.
  bandRows_ = std::min(tiled ? file_->Field32(TIFFTAG_TILELENGTH) : file_->Field32(TIFFTAG_ROWSPERSTRIP), height_);
  const std::uint64_t pieceRowBytes = tiled ? std::uint64_t(TIFFTileRowSize64(tiff)) : scanline;
  // Strips are decoded straight into their plane's band, so only tiles need a piece buffer and
  // strips leave it empty.
  const std::uint64_t pieceBytes = tiled ? std::uint64_t(TIFFTileSize64(tiff)) : 0;
  // A zero tile width would divide by zero just below, and a tile smaller than its rows would let
  // the copies in ReadBand run past piece_.
  if (tileWidth_ == 0 || bandRows_ == 0 || pieceRowBytes == 0 || (tiled && pieceBytes < pieceRowBytes * bandRows_))
    file_->Fail(FaultCause::TiffBadStructure);
  // Rounded up, since the last tile may stick out: 1000 pixels in tiles of 256 make (1000 + 255) /
  // 256 = 4 tiles.
  const std::uint64_t pieces = (std::uint64_t(width_) + tileWidth_ - 1) / tileWidth_;
  const std::uint64_t planes = layout_.separatePlanes ? std::uint64_t(layout_.samples) : 1;
  // In floating point: a tile's declared size may be far beyond 64 bits of bytes in all.
  const auto bytes = [](double count) { return count >= 1e18 ? std::uint64_t(1e18) : std::uint64_t(count); };
  const double band = double(planes) * bandRows_ * double(pieces) * double(pieceRowBytes) + double(pieceBytes);
  const MemoryNeed colours{width_, height_, bytes(band) + storedRowBytes_ + rowBytes};
  maskRowBytes_ = (std::size_t(width_) + 7) / 8;
  // A mask is possible only where one tile holds whole pixels. It then needs room for one tile and
  // the mask rows, not for a band of colours.
  if (tiled && !layout_.separatePlanes) {
    mask_ = KeepsWhiteMask(whole, FaultCause::TiffBandTooLarge, colours,
                           bytes(double(maskRowBytes_) * bandRows_ + double(pieceBytes)));
  } else {
    CheckMemory(FaultCause::TiffBandTooLarge, colours);
  }
  piece_.assign(std::size_t(pieceBytes), 0);
  if (mask_) {
    maskBand_.assign(maskRowBytes_ * bandRows_ + ChunkReader::kReadableAfter, 0);
    // The answer for each palette entry is worked out once, so that MarkBand only looks it up for
    // direct pixels. Converted RGB has an empty palette and skips this.
    for (std::size_t i = 0; i < palette_.size(); ++i) whiteIndex_[i] = level_.IsWhite(palette_[i]);
    // With a mask, planes_ and row_ are left unallocated, so the mask path in NextRow must return
    // before it touches them.
    return;
  }
  // A band row spans whole tiles and may be longer than the picture's row; the bytes past the
  // width are stored but not given out.
  planeRowBytes_ = std::size_t(pieces * pieceRowBytes);
  planes_.resize(std::size_t(planes));  // each plane's band taken in place, never copied
  for (std::vector<std::uint8_t>& plane : planes_) plane.assign(planeRowBytes_ * bandRows_, 0);
  row_.emplace(rowBytes);
  if (layout_.separatePlanes) stored_.assign(storedRowBytes_, 0);
}

bool TiffSampleRows::ReadsBands(TIFF* tiff) const {
  // libtiff decodes a strip row by row several times slower than whole: a strip of modest size
  // is read whole, a huge one a row at a time.
  constexpr std::uint64_t kWholeStripBytes = std::uint64_t(16) << 20;
  // Separate planes must be read in bands whatever their size: a pixel needs all its planes at
  // once, while the scanline path reads sample 0 alone.
  return TIFFIsTiled(tiff) || layout_.separatePlanes || std::uint64_t(TIFFStripSize64(tiff)) <= kWholeStripBytes;
}

// Moves to the next row, counting from 0. Bands and scanlines are read in file order, so a band
// starts on the first row of a strip or of a row of tiles.
void TiffSampleRows::NextRow() {
  const std::uint32_t y = nextRow_++;
  const std::uint8_t* stored = nullptr;
  if (mask_) {
    if (y >= bandTop_ + bandHeight_) MarkBand(y);
    maskRow_ = maskBand_.data() + std::size_t(y - bandTop_) * maskRowBytes_;
    return;
  }
  if (readsBands_) {
    if (y >= bandTop_ + bandHeight_) ReadBand(y);
    stored = BandRow(y);
  } else {
    std::uint8_t* target = direct_ ? row_->Data() : stored_.data();
    // The flag is looked at besides the result, so an error that libtiff reports while still
    // returning success also stops the reading.
    if (TIFFReadScanline(file_->Get(), target, y, 0) < 0 || file_->Failed()) file_->Fail(FaultCause::TiffBadData);
    if (direct_) return;
    stored = target;
  }
  if (direct_) {
    std::memcpy(row_->Data(), stored, storedRowBytes_);
  } else {
    Convert(stored);
  }
}

void TiffSampleRows::ReadBand(std::uint32_t top) {
  TIFF* tiff = file_->Get();
  bandTop_ = top;
  bandHeight_ = std::min(bandRows_, height_ - top);
  // Only rows inside the picture are demanded: with 100 rows in strips of 32, the strip at 96 must
  // give 4 rows, though the buffer has room for 32.
  const std::size_t needed = std::size_t(bandHeight_) * planeRowBytes_;
  for (std::size_t plane = 0; plane < planes_.size(); ++plane) {
    std::uint8_t* band = planes_[plane].data();
    if (!TIFFIsTiled(tiff)) {
      // Each plane has its own strips, so the strip number depends on the plane as well as on the
      // row.
      const tmsize_t got = TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, std::uint16_t(plane)), band,
                                                tmsize_t(planes_[plane].size()));
      if (got < tmsize_t(needed) || file_->Failed()) file_->Fail(FaultCause::TiffBadData);
      continue;
    }
    const std::size_t tileRowBytes = std::size_t(TIFFTileRowSize64(tiff));
    for (std::uint32_t x = 0, column = 0; x < width_; x += tileWidth_, ++column) {
      if (TIFFReadTile(tiff, piece_.data(), x, top, 0, std::uint16_t(plane)) < 0 || file_->Failed())
        file_->Fail(FaultCause::TiffBadData);
      // Tile rows are copied at full width, the part beyond the right edge included, for which
      // planeRowBytes_ has room. Rows below the picture's last one are left behind.
      for (std::uint32_t row = 0; row < bandHeight_; ++row)
        std::memcpy(band + row * planeRowBytes_ + column * tileRowBytes, piece_.data() + row * tileRowBytes,
                    tileRowBytes);
    }
  }
}

// Turns a row of tiles straight into mask bits, one tile in memory at a time. It runs only for
// interleaved tiles, which is why plane 0 is asked for.
void TiffSampleRows::MarkBand(std::uint32_t top) {
  TIFF* tiff = file_->Get();
  bandTop_ = top;
  bandHeight_ = std::min(bandRows_, height_ - bandTop_);
  // Bits are set below for white pixels only, so those of the band before must be cleared first.
  std::fill(maskBand_.begin(), maskBand_.end(), 0);
  const std::size_t tileRowBytes = std::size_t(TIFFTileRowSize64(tiff));
  const bool plainRgb = layout_.colour == Colour::Rgb && layout_.bits == 8 && layout_.alpha < 0;
  for (std::uint32_t x0 = 0; x0 < width_; x0 += tileWidth_) {
    if (TIFFReadTile(tiff, piece_.data(), x0, bandTop_, 0, 0) < 0 || file_->Failed())
      file_->Fail(FaultCause::TiffBadData);
    // The last tile is cut at the picture's edge: at 1000 pixels, the tile of 256 starting at 768
    // gives 232 columns.
    const std::size_t columns = std::min(tileWidth_, width_ - x0);
    for (std::uint32_t row = 0; row < bandHeight_; ++row) {
      const std::uint8_t* samples = piece_.data() + row * tileRowBytes;
      std::uint8_t* mask = maskBand_.data() + row * maskRowBytes_;
      if (direct_ && layout_.bits == 8) {
        for (std::size_t x = 0; x < columns; ++x)
          if (whiteIndex_[samples[x]]) MarkWhite(mask, x0 + x);
      } else if (direct_) {
        for (std::size_t x = 0; x < columns; ++x)
          if (whiteIndex_[IndexAt(samples, x, layout_.bits)]) MarkWhite(mask, x0 + x);
      } else if (plainRgb) {
        // The step is the sample count, not 3, because an extra sample that is not alpha may
        // follow the colours.
        for (std::size_t x = 0; x < columns; ++x, samples += layout_.samples)
          if (level_.IsWhite({samples[0], samples[1], samples[2]})) MarkWhite(mask, x0 + x);
      } else {
        for (std::size_t x = 0; x < columns; ++x)
          if (level_.IsWhite(ColourAt(samples, x))) MarkWhite(mask, x0 + x);
      }
    }
  }
}

// Gives row `y` of the band held, with its samples interleaved. The pointer leads into the band
// itself or into stored_, so it serves only until the next row or band is read.
const std::uint8_t* TiffSampleRows::BandRow(std::uint32_t y) {
  const std::size_t offset = std::size_t(y - bandTop_) * planeRowBytes_;
  if (planes_.size() == 1) return planes_[0].data() + offset;
  // Separate planes of 8- or 16-bit samples, put side by side.
  const std::size_t sampleBytes = std::size_t(layout_.bits) / 8;
  // Each plane fills its own place in every pixel: with three planes of 16 bits, plane 1 starts at
  // byte 2 and steps by 6.
  for (std::size_t plane = 0; plane < planes_.size(); ++plane) {
    const std::uint8_t* in = planes_[plane].data() + offset;
    std::uint8_t* out = stored_.data() + plane * sampleBytes;
    for (std::uint32_t x = 0; x < width_; ++x, in += sampleBytes, out += planes_.size() * sampleBytes)
      std::memcpy(out, in, sampleBytes);
  }
  return stored_.data();
}

// Expects samples of 8 or 16 bits; narrower ones are packed and go through IndexAt. The index
// counts samples, not pixels, so callers multiply by the samples per pixel.
unsigned TiffSampleRows::Sample(const std::uint8_t* row, std::size_t i) const {
  if (layout_.bits != 16) return row[i];
  std::uint16_t sample;
  std::memcpy(&sample, row + 2 * i, 2);  // libtiff gives host order
  return sample;
}

// Sample `i` of a row of 8- or 16-bit samples scaled to 8 bits, `inverted` for grey stored
// with 0 as white (before the scaling, so that only the lightest sample becomes pure white).
std::uint8_t TiffSampleRows::Level(const std::uint8_t* row, std::size_t i, bool inverted) const {
  unsigned raw = Sample(row, i);
  if (inverted) raw = (layout_.bits == 16 ? 65535u : 255u) - raw;
  return layout_.bits == 16 ? ScaleChannel(raw, 16) : std::uint8_t(raw);
}

std::uint8_t TiffSampleRows::OverWhiteOf(std::uint8_t level, unsigned alpha) const {
  if (layout_.alpha < 0) return level;
  // Where alpha is multiplied in, only the white's share is added: level 100 with alpha 128 gives
  // 100 + 255 - 128 = 227, capped at 255. Otherwise OverWhite has to weigh the level by the alpha
  // too.
  return layout_.associated ? std::uint8_t(std::min(255u, level + 255 - alpha)) : OverWhite(level, alpha);
}

// Writes one row into row_, as blue, green, red for RGB and as one level for grey. It is not
// called for direct rows.
void TiffSampleRows::Convert(const std::uint8_t* stored) {
  const std::size_t samples = std::size_t(layout_.samples);
  std::uint8_t* out = row_->Data();
  // The common kind, 8-bit RGB without alpha, only turned round.
  if (layout_.colour == Colour::Rgb && layout_.bits == 8 && layout_.alpha < 0) {
    for (std::size_t x = 0; x < width_; ++x, stored += samples, out += 3)
      out[0] = stored[2], out[1] = stored[1], out[2] = stored[0];
    return;
  }
  for (std::size_t x = 0; x < width_; ++x) {
    const Rgb colour = ColourAt(stored, x);
    if (layout_.colour == Colour::Rgb) {
      out[3 * x] = colour.b, out[3 * x + 1] = colour.g, out[3 * x + 2] = colour.r;
    } else {
      // The three channels of a grey colour are equal, so any of them is the level.
      out[x] = colour.r;
    }
  }
}

// Pixel `x` of a row of samples, over white.
Rgb TiffSampleRows::ColourAt(const std::uint8_t* stored, std::size_t x) const {
  if (direct_) return palette_[IndexAt(stored, x, layout_.bits)];
  const std::size_t first = x * std::size_t(layout_.samples);
  // Alpha is read without inversion even where grey has 0 as white, since only the colour is
  // stored the other way round.
  const unsigned alpha = layout_.alpha < 0 ? 255u : Level(stored, first + std::size_t(layout_.alpha));
  if (layout_.colour == Colour::Rgb)
    return {OverWhiteOf(Level(stored, first), alpha), OverWhiteOf(Level(stored, first + 1), alpha),
            OverWhiteOf(Level(stored, first + 2), alpha)};
  const std::uint8_t grey = OverWhiteOf(Level(stored, first, layout_.minIsWhite), alpha);
  return {grey, grey, grey};
}

}  // namespace talvek
