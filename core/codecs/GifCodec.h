#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// GIF through giflib: the first frame on its screen, a row at a time (an interlaced frame is
// kept whole until its last pass). Transparent pixels, and the screen outside the frame, are
// white.
const PictureCodec& GifCodec();

}  // namespace talvek
