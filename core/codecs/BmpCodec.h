#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// Windows and OS/2 BMP through our own streaming reader: plain rows (which can be sought, so
// that several threads share them out) and RLE. It recognizes "BM", and "BA" (an OS/2 bitmap
// array) so as to name it.
const PictureCodec& BmpCodec();

}  // namespace talvek
