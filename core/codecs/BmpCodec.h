#pragma once

#include "picture/PictureCodec.h"

namespace talvek {

// Windows and OS/2 BMP through our own streaming reader: plain rows (which can be sought, so
// that several threads share them out) and RLE. It takes every file no other codec recognizes,
// so that a file of no known kind is told what is wrong with it as a BMP.
const PictureCodec& BmpCodec();

}  // namespace talvek
