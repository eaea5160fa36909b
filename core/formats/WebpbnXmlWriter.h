#pragma once

#include <string>
#include <string_view>

#include "nonogram/Nonogram.h"

namespace talvek {

// The puzzle in Jan Wolter's webpbn XML format: one black-and-white grid puzzle with its title,
// the clues of columns and rows, and the goal as an image of X (filled) and . (empty).
std::string WebpbnXmlText(const Nonogram& puzzle);

}  // namespace talvek
