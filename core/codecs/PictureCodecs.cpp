#include "codecs/PictureCodecs.h"

#include <array>

#include "codecs/BmpCodec.h"
#include "codecs/GifCodec.h"
#include "codecs/JpegCodec.h"
#include "codecs/PngCodec.h"
#include "codecs/TiffCodec.h"
#include "codecs/WebpCodec.h"

namespace talvek {

PixelSource::Codecs PictureCodecs() {
  static const std::array<const PictureCodec*, 6> codecs{&PngCodec(),  &JpegCodec(), &GifCodec(),
                                                         &WebpCodec(), &TiffCodec(), &BmpCodec()};
  return codecs;
}

}  // namespace talvek
