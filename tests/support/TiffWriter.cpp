#include "tests/support/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace talvek::test {

std::vector<std::uint8_t> EncodeTiff(const TestPicture& picture, const TiffFormat& format,
                                     const std::filesystem::path& folder, const std::vector<std::uint8_t>& alpha) {
  TiffPicture tiff;
  tiff.width = picture.width, tiff.height = picture.height, tiff.compression = format.compression;
  if (format.tiled) tiff.tileWidth = tiff.tileLength = 16;
  switch (format.kind) {
    case TiffFormat::Rgb:
      break;
    case TiffFormat::RgbAlpha:
      tiff.samples = 4, tiff.extra = EXTRASAMPLE_UNASSALPHA;
      break;
    case TiffFormat::Grey:
      tiff.photometric = PHOTOMETRIC_MINISBLACK, tiff.samples = 1;
      break;
    case TiffFormat::Bilevel:
      tiff.photometric = PHOTOMETRIC_MINISWHITE, tiff.samples = 1, tiff.bits = 1;
      break;
    case TiffFormat::Palette:
      tiff.photometric = PHOTOMETRIC_PALETTE, tiff.samples = 1;
      for (const Rgb& c : picture.pixels)
        if (std::find(tiff.palette.begin(), tiff.palette.end(), c) == tiff.palette.end()) tiff.palette.push_back(c);
      break;
  }
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const Rgb c = picture.pixels[i];
    switch (format.kind) {
      case TiffFormat::Rgb:
        tiff.values.insert(tiff.values.end(), {c.r, c.g, c.b});
        break;
      case TiffFormat::RgbAlpha:
        tiff.values.insert(tiff.values.end(), {c.r, c.g, c.b, alpha[i]});
        break;
      case TiffFormat::Grey:
        tiff.values.push_back(c.g);
        break;
      case TiffFormat::Bilevel:
        tiff.values.push_back(c.g < 128);  // min-is-white: a set bit is black
        break;
      case TiffFormat::Palette:
        tiff.values.push_back(
            std::uint16_t(std::find(tiff.palette.begin(), tiff.palette.end(), c) - tiff.palette.begin()));
        break;
    }
  }
  return EncodeTiff(tiff, folder);
}

namespace {

// One plane's samples of rows [y0, y0 + rows) and columns [x0, x0 + columns), packed as TIFF
// stores them (the leftmost sample in the high bits; 16 bits in the host's order), each row
// `rowBytes` long; samples outside the picture are 0.
std::vector<std::uint8_t> Packed(const TiffPicture& picture, int plane, int x0, int y0, int columns, int rows) {
  const int planeSamples = picture.separatePlanes ? 1 : picture.samples;
  const std::size_t rowBytes = (std::size_t(columns) * planeSamples * picture.bits + 7) / 8;
  std::vector<std::uint8_t> bytes(rowBytes * std::size_t(rows), 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      for (int s = 0; s < planeSamples; ++s) {
        if (x0 + x >= picture.width || y0 + y >= picture.height) continue;
        const int sample = picture.separatePlanes ? plane : s;
        const std::uint16_t value =
            picture.values[(std::size_t(y0 + y) * picture.width + std::size_t(x0 + x)) * picture.samples + sample];
        std::uint8_t* row = bytes.data() + std::size_t(y) * rowBytes;
        if (picture.bits == 16) {
          std::memcpy(row + 2 * (std::size_t(x) * planeSamples + s), &value, 2);
          continue;
        }
        const std::size_t bit = (std::size_t(x) * planeSamples + s) * picture.bits;
        for (int b = 0; b < picture.bits; ++b)
          if (value >> (picture.bits - 1 - b) & 1) row[(bit + b) / 8] |= std::uint8_t(0x80 >> ((bit + b) % 8));
      }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeTiff(const TiffPicture& picture, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "written.tif";
  TIFF* tiff = TIFFOpen(file.c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("libtiff cannot write the test picture");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, picture.samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, picture.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, picture.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, picture.compression);
  const int colours = picture.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  if (picture.samples > colours) {
    const std::uint16_t extra[] = {picture.extra};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (picture.photometric == PHOTOMETRIC_PALETTE) {
    const std::size_t entries = std::size_t(1) << picture.bits;
    std::vector<std::uint16_t> red(entries), green(entries), blue(entries);
    for (std::size_t i = 0; i < picture.palette.size(); ++i)
      red[i] = std::uint16_t(picture.palette[i].r * 257), green[i] = std::uint16_t(picture.palette[i].g * 257),
      blue[i] = std::uint16_t(picture.palette[i].b * 257);
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  const int planes = picture.separatePlanes ? picture.samples : 1;
  if (picture.tileWidth > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, picture.tileWidth);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, picture.tileLength);
    for (int plane = 0; plane < planes; ++plane)
      for (int y0 = 0; y0 < picture.height; y0 += picture.tileLength)
        for (int x0 = 0; x0 < picture.width; x0 += picture.tileWidth) {
          std::vector<std::uint8_t> tile = Packed(picture, plane, x0, y0, picture.tileWidth, picture.tileLength);
          TIFFWriteTile(tiff, tile.data(), std::uint32_t(x0), std::uint32_t(y0), 0, std::uint16_t(plane));
        }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, picture.rowsPerStrip);
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < picture.height; ++y) {
        std::vector<std::uint8_t> row = Packed(picture, plane, 0, y, picture.width, 1);
        TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), std::uint16_t(plane));
      }
  }
  TIFFClose(tiff);
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

}  // namespace talvek::test
