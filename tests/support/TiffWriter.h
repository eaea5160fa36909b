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

}  // namespace talvek::test
