#pragma once

#include <string>

#include "formats/PrintSheet.h"

namespace talvek {

// The sheet as one SVG drawing in millimetres on a white ground; SVG has no pages, so any
// pages stand one below the other.
std::string SheetSvgText(const PrintSheet& sheet);

}  // namespace talvek
