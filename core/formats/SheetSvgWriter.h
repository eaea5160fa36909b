#pragma once

#include <string>

#include "formats/PrintSheet.h"

namespace talvek {

// The sheet as one SVG drawing in millimetres. SVG has no pages, so the pages stand one
// below the other, each A4 on a white ground: the puzzle on top, its answer under it.
std::string SheetSvgText(const PrintSheet& sheet);

}  // namespace talvek
