#pragma once

#include "picture/PixelSource.h"

namespace talvek {

// Every kind of picture the program reads, for PixelSource to choose from by the file's
// signature.
PixelSource::Codecs PictureCodecs();

}  // namespace talvek
