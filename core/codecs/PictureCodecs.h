#pragma once

#include "bmp/PixelSource.h"

namespace talvek {

// Every kind of picture besides BMP that the program reads, for PixelSource to choose from by
// the file's signature.
PixelSource::Codecs PictureCodecs();

}  // namespace talvek
