#pragma once

#include <string>

#include "formats/PrintSheet.h"

namespace talvek {

// The sheet as a PDF document, one page per page of the sheet, drawn with Qt's PDF writer.
// Needs a QGuiApplication, for the fonts.
std::string PrintSheetPdf(const PrintSheet& sheet);

}  // namespace talvek
