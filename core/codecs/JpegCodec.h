#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// JPEG through libjpeg-turbo: baseline and progressive, grey, colour and CMYK (stored
// inverted, as Adobe's programs write it), a row at a time. A progressive picture keeps its
// coefficients until the last scan, which libjpeg holds in memory.
const PictureCodec& JpegCodec();

}  // namespace talvek
