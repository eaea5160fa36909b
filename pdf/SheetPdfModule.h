#pragma once

// The PDF writer as a module of its own, which talvek-convert loads only to write a PDF: the
// tool then starts without Qt's libraries, in the time its conversions are measured against.

#include <cstddef>

#include "formats/PrintSheet.h"

namespace talvek {

// The module's entry: draws `sheet` as PDF and gives the bytes to `take`, or on failure the
// message; returns whether it drew. Never throws.
using SheetPdfEntry = bool(const PrintSheet& sheet, void* context,
                           void (*take)(void* context, const char* bytes, std::size_t size));
inline constexpr const char* kSheetPdfEntry = "TalvekSheetPdf";

}  // namespace talvek
