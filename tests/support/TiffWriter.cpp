#include "tests/support/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <stdexcept>

namespace talvek::test {

std::vector<std::uint8_t> EncodeTiff(const TestPicture& picture, const TiffFormat& format,
                                     const std::filesystem::path& folder, const std::vector<std::uint8_t>& alpha) {
  const std::filesystem::path file = folder / "written.tif";
  TIFF* tiff = TIFFOpen(file.c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("libtiff cannot write the test picture");
  const int samples = format.kind == TiffFormat::Rgb ? 3 : format.kind == TiffFormat::RgbAlpha ? 4 : 1;
  const int bits = format.kind == TiffFormat::Bilevel ? 1 : 8;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, format.compression);
  std::vector<Rgb> colours;
  switch (format.kind) {
    case TiffFormat::Rgb:
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      break;
    case TiffFormat::RgbAlpha: {
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
      break;
    }
    case TiffFormat::Grey:
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      break;
    case TiffFormat::Bilevel:
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      break;
    case TiffFormat::Palette: {
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
      for (const Rgb& c : picture.pixels)
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
      std::vector<std::uint16_t> red(256), green(256), blue(256);
      for (std::size_t i = 0; i < colours.size(); ++i)
        red[i] = std::uint16_t(colours[i].r * 257), green[i] = std::uint16_t(colours[i].g * 257),
        blue[i] = std::uint16_t(colours[i].b * 257);
      TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
      break;
    }
  }
  if (format.tiled) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 7);
  }
  // The whole picture in the stored layout, then written strip by strip or tile by tile.
  const std::size_t rowBytes = (std::size_t(picture.width) * samples * bits + 7) / 8;
  std::vector<std::uint8_t> stored(rowBytes * std::size_t(picture.height), 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.at(x, y);
      std::uint8_t* row = stored.data() + std::size_t(y) * rowBytes;
      const std::size_t i = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
      switch (format.kind) {
        case TiffFormat::Rgb:
          row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
          break;
        case TiffFormat::RgbAlpha:
          row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = alpha[i];
          break;
        case TiffFormat::Grey:
          row[x] = c.g;
          break;
        case TiffFormat::Bilevel:
          if (c.g < 128) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));  // min-is-white: a set bit is black
          break;
        case TiffFormat::Palette:
          row[x] = std::uint8_t(std::find(colours.begin(), colours.end(), c) - colours.begin());
          break;
      }
    }
  if (format.tiled) {
    const std::size_t pixelBytes = std::size_t(samples);  // 8-bit kinds only
    std::vector<std::uint8_t> tile(16 * 16 * pixelBytes);
    for (int y0 = 0; y0 < picture.height; y0 += 16)
      for (int x0 = 0; x0 < picture.width; x0 += 16) {
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = y0; y < std::min(y0 + 16, picture.height); ++y)
          for (int x = x0; x < std::min(x0 + 16, picture.width); ++x)
            std::copy_n(stored.data() + std::size_t(y) * rowBytes + std::size_t(x) * pixelBytes, pixelBytes,
                        tile.data() + (std::size_t(y - y0) * 16 + std::size_t(x - x0)) * pixelBytes);
        TIFFWriteTile(tiff, tile.data(), std::uint32_t(x0), std::uint32_t(y0), 0, 0);
      }
  } else {
    for (int y = 0; y < picture.height; ++y)
      TIFFWriteScanline(tiff, stored.data() + std::size_t(y) * rowBytes, std::uint32_t(y), 0);
  }
  TIFFClose(tiff);
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

}  // namespace talvek::test
