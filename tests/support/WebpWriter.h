#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/BmpWriter.h"

namespace talvek::test {

// The picture through libwebp's encoder, lossy or lossless; with `alpha`, alpha[i] for pixel i.
std::vector<std::uint8_t> EncodeWebp(const TestPicture& picture, bool lossless,
                                     const std::vector<std::uint8_t>& alpha = {});

}  // namespace talvek::test
