#pragma once

#include "bands/WhiteLevel.h"

namespace talvek {

// What a reader whose decoding needs the whole picture (interlaced PNG and GIF) keeps of it:
// its colours (a byte a pixel or more), or only which pixels are white at `level`, a bit a
// pixel, which the rows then give as black and white. Readers that stream ignore it.
struct WholePicture {
  enum class Keep {
    Colours,
    WhiteMask,              // always: all that a conversion at `level` needs
    WhiteMaskPastTheLimit,  // where the colours would pass the memory limit (a preview)
  };
  Keep keep = Keep::Colours;
  WhiteLevel level;
};

}  // namespace talvek
