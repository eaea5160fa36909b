#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// TIFF through libtiff: the first page, in strips or tiles. Palette, grey and RGB are read
// from their samples (TiffSampleRows); the other photometrics and orientations through
// libtiff's RGBA reader (TiffRgbaRows).
const PictureCodec& TiffCodec();

}  // namespace talvek
