#pragma once

#include <string>

#include "formats/PrintSheet.h"

namespace talvek::tool {

// The sheet as PDF, drawn by the window's own code in the module beside the program, which
// is loaded the first time. Throws std::runtime_error with a message for the user.
std::string SheetPdfBytes(const PrintSheet& sheet);

}  // namespace talvek::tool
