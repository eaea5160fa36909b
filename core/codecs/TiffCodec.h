#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// TIFF through libtiff: the first page, in strips or tiles, in any of the photometrics,
// depths and compressions libtiff's RGBA reader knows, a band of rows (a strip's or a row of
// tiles) at a time.
const PictureCodec& TiffCodec();

}  // namespace talvek
