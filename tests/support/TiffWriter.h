#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/BmpWriter.h"

namespace talvek::test {

// How a test TIFF stores its pixels.
struct TiffFormat {
  enum Kind { Rgb, RgbAlpha, Grey, Bilevel, Palette };
  Kind kind = Rgb;
  std::uint16_t compression = 1;  // COMPRESSION_NONE, _LZW (5), _ADOBE_DEFLATE (8), _PACKBITS (32773), _CCITTFAX4 (4)
  bool tiled = false;             // 16 x 16 tiles, else strips of 7 rows
};

// The picture through libtiff's writer (a file in `folder`, read back). Grey keeps the green
// channel, bilevel stores green >= 128 as white (min-is-white), the palette is the picture's
// colours (at most 256); with RgbAlpha, alpha[i] is pixel i's unassociated alpha.
std::vector<std::uint8_t> EncodeTiff(const TestPicture& picture, const TiffFormat& format,
                                     const std::filesystem::path& folder, const std::vector<std::uint8_t>& alpha = {});

// A TIFF from its raw samples, in any layout libtiff writes, for the reader's tests.
struct TiffPicture {
  int width = 0;
  int height = 0;
  std::uint16_t photometric = 2;      // PHOTOMETRIC_RGB; also _MINISBLACK (1), _MINISWHITE (0), _PALETTE (3)
  int samples = 3;                    // per pixel, with the extra one
  int bits = 8;                       // 1 to 16
  std::uint16_t extra = 0;            // EXTRASAMPLE_* of the sample past the colours, if there is one
  std::vector<std::uint16_t> values;  // width x height x samples, the top row first
  std::vector<Rgb> palette;           // for PHOTOMETRIC_PALETTE, 1 << bits entries at most
  bool separatePlanes = false;
  int tileWidth = 0, tileLength = 0;  // tiles of this size; strips of rowsPerStrip rows where 0
  int rowsPerStrip = 7;
  std::uint16_t compression = 1;
};

std::vector<std::uint8_t> EncodeTiff(const TiffPicture& picture, const std::filesystem::path& folder);

}  // namespace talvek::test
