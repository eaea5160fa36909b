#include "codecs/PictureCodecs.h"

#include <array>

#include "codecs/GifCodec.h"
#include "codecs/JpegCodec.h"
#include "codecs/PngCodec.h"
#include "codecs/TiffCodec.h"
#include "codecs/WebpCodec.h"

namespace talvek {

PixelSource::Codecs PictureCodecs() {
  static const std::array<const PictureCodec*, 5> codecs{&PngCodec(), &JpegCodec(), &GifCodec(), &WebpCodec(),
                                                         &TiffCodec()};
  return codecs;
}

}  // namespace talvek
