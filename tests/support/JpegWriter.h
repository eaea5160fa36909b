#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/BmpWriter.h"

namespace talvek::test {

enum class JpegKind { Baseline, Progressive, Grey, Cmyk };

// The picture through libjpeg's own encoder. Grey keeps the green channel; CMYK is written
// inverted, as Adobe's programs write it, from (255 - ink) = the colour over a black of 0.
std::vector<std::uint8_t> EncodeJpeg(const TestPicture& picture, JpegKind kind, int quality = 90);

}  // namespace talvek::test
