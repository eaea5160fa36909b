#include "codecs/PictureCodecs.h"

#include <array>

#include "codecs/JpegCodec.h"
#include "codecs/PngCodec.h"

namespace talvek {

PixelSource::Codecs PictureCodecs() {
  static const std::array<const PictureCodec*, 2> codecs{&PngCodec(), &JpegCodec()};
  return codecs;
}

}  // namespace talvek
