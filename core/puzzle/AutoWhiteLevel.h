#pragma once

#include <filesystem>

#include "bands/WhiteLevel.h"

namespace talvek {

// The picture's lightness histogram, from one pass over the file, and the level Otsu's method
// picks from it. Throws the PictureError of a file that cannot be read.
LightnessHistogram PictureLightness(const std::filesystem::path& file);
WhiteLevel AutoWhiteLevel(const std::filesystem::path& file);

}  // namespace talvek
