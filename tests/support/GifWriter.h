#pragma once

#include <cstdint>
#include <vector>

#include "bands/Rgb.h"

namespace talvek::test {

// A GIF of one frame of palette indexes through giflib's encoder, for the reader's tests; a
// second frame may follow, which the reader must leave alone.
struct GifPicture {
  int screenWidth = 0, screenHeight = 0;
  int left = 0, top = 0, width = 0, height = 0;  // the frame on the screen
  bool interlaced = false;
  std::vector<Rgb> palette;  // 2, 4, ... 256 entries
  bool localPalette = false;
  int transparent = -1;
  std::vector<std::uint8_t> indexes;  // width x height, the top row first
  bool secondFrame = false;
};

std::vector<std::uint8_t> EncodeGif(const GifPicture& picture);

}  // namespace talvek::test
