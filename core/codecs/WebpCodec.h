#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// WebP through libwebp, lossy and lossless, decoded incrementally: the file is fed as the rows
// are asked for. libwebp's incremental decoder writes into a buffer of the whole picture,
// which it keeps until the end, so memory grows with the picture's area. Animations are
// refused.
const PictureCodec& WebpCodec();

}  // namespace talvek
