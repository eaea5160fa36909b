#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// PNG through libspng: every colour type and bit depth, interlaced too, decoded a row at a
// time (an interlaced picture is whole only after its last pass, so it is kept until then).
const PictureCodec& PngCodec();

}  // namespace talvek
