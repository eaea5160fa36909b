#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bands/WhiteLevel.h"
#include "picture/PixelSource.h"

namespace talvek {

// The picture of `file`, already open in `source`, averaged down to width x height pixels
// (1 <= each <= the picture's own): each pixel is the mean colour of the block of the
// picture's pixels it covers, the blocks' sides differing by one at most. Top row first.
// One pass over the file, shared between threads like the conversion's. Pixels white at
// `level` are taken as pure white, so that the result shows where white begins.
std::vector<Rgb> ScaleDown(const std::filesystem::path& file, PixelSource& source, std::int32_t width,
                           std::int32_t height, WhiteLevel level = {});

}  // namespace talvek
