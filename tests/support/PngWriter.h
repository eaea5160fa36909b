#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bands/Rgb.h"
#include "tests/support/BmpWriter.h"

namespace talvek::test {

// A PNG of any colour type and bit depth, from its raw samples, for the reader's tests.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = 2;  // 0 grey, 2 RGB, 3 indexed, 4 grey + alpha, 6 RGB + alpha
  int depth = 8;
  bool interlaced = false;
  std::vector<std::uint16_t> samples;      // width x height x channels, the top row first
  std::vector<Rgb> palette;                // colour type 3
  std::vector<std::uint8_t> paletteAlpha;  // a tRNS chunk for colour type 3, where not empty
  std::optional<std::uint16_t> transparentGrey;
  std::optional<std::array<std::uint16_t, 3>> transparentRgb;

  int Channels() const;
};

std::vector<std::uint8_t> EncodePng(const PngPicture& picture);
// The picture as 8-bit RGB.
std::vector<std::uint8_t> EncodePng(const TestPicture& picture);

// Overwrites a big-endian field of the IHDR chunk (`offset` counted from the chunk's data) and
// its checksum, so that only the field is wrong.
void PatchPngHeader(std::vector<std::uint8_t>& png, std::size_t offset, std::uint32_t value, int bytes = 4);

}  // namespace talvek::test
