#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bands/Rgb.h"
#include "bmp/ByteSource.h"
#include "bmp/FaultCause.h"
#include "bmp/RowDecoder.h"
#include "bmp/RowFormat.h"

namespace talvek {

// A picture of another kind than BMP, opened by its reader: its size and its rows, top row
// first, each decoded to one of the BMP reader's layouts, so that the same band walk counts them.
struct DecodedPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  RowKind rowKind = RowKind::Bgr24;
  std::vector<Rgb> palette;  // for an indexed layout
  std::unique_ptr<RowDecoder> rows;
};

// A reader of another kind of picture, which PixelSource hands a file to when the file's
// first bytes are that kind's signature.
class PictureCodec {
 public:
  static constexpr std::size_t kSignatureBytes = 12;

  virtual ~PictureCodec() = default;
  // Whether `head`, the file's first kSignatureBytes bytes (fewer for a shorter file), starts a
  // picture of this kind.
  virtual bool Recognizes(std::span<const std::uint8_t> head) const = 0;
  // Reads the picture's headers. The bytes outlive the picture. Throws BmpFault.
  virtual DecodedPicture Open(const ByteSource& bytes) const = 0;
};

}  // namespace talvek
