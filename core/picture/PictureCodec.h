#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bands/Rgb.h"
#include "picture/ByteSource.h"
#include "picture/FaultCause.h"
#include "picture/RowDecoder.h"
#include "picture/RowFormat.h"
#include "picture/WholePicture.h"

namespace talvek {

// A picture opened by its codec: its size, how its rows are stored and decoded, so that the
// same band walk counts every kind of picture.
struct DecodedPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool topDown = true;  // whether the first row the decoder hands out is the picture's top
  RowKind rowKind = RowKind::Bgr24;
  std::vector<Rgb> palette;                          // for an indexed layout
  ChannelMasks masks;                                // for a layout of bit fields
  std::uint64_t storedRowBytes = 0;                  // where the rows can be sought: the bytes each takes in the file
  FaultCause cutShort = FaultCause::PixelsCutShort;  // what a file that shrinks while read is refused for
  std::unique_ptr<RowDecoder> rows;
};

// A reader of one kind of picture, which PixelSource hands a file to when the file's first
// bytes are that kind's signature.
class PictureCodec {
 public:
  static constexpr std::size_t kSignatureBytes = 12;

  virtual ~PictureCodec() = default;
  // Whether `head`, the file's first kSignatureBytes bytes (fewer for a shorter file), starts a
  // picture of this kind.
  virtual bool Recognizes(std::span<const std::uint8_t> head) const = 0;
  // Reads the picture's headers. The bytes outlive the picture. Throws ReaderFault.
  virtual DecodedPicture Open(const ByteSource& bytes, const WholePicture& whole) const = 0;
};

}  // namespace talvek
