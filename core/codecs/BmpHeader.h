#pragma once

#include <cstdint>
#include <vector>

#include "picture/ByteSource.h"
#include "picture/PictureLimits.h"
#include "picture/RowFormat.h"

namespace talvek {

enum class PixelEncoding { Plain, Rle4, Rle8, Rle24 };

// Everything the decoder needs, taken from the file's headers after every field was checked.
struct BmpHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;  // always positive
  bool topDown = false;
  PixelEncoding encoding = PixelEncoding::Plain;
  RowKind rowKind = RowKind::Bgr24;  // the layout of a decoded row
  std::vector<Rgb> palette;          // the stored entries, at most 256
  ChannelMasks masks;
  std::uint64_t pixelOffset = 0;
  std::uint64_t pixelEnd = 0;  // where the pixel data must end: the last row, or the file's end for RLE
  std::uint64_t stride = 0;    // bytes per stored row of a plain picture
};

// Reads and checks the headers. Supported: the Windows headers of 40, 52, 56, 108 and 124
// bytes, OS/2 1.x (12 bytes) and 2.x (16, 40 and 64 bytes); the compressions and bits per
// pixel of the table kSupport in BmpHeader.cpp. Throws ReaderFault.
BmpHeader ReadBmpHeader(const ByteSource& source);

}  // namespace talvek
