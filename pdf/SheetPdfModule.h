#pragma once

// The PDF writer as a module of its own (talvek-pdf.so in lib/<multiarch>/talvek/ beside bin/,
// in the package talvek-pdf), which talvek-convert loads only to write a PDF: the tool then
// starts without Qt's libraries, and its package needs none of them.

#include <cstddef>

#include "formats/PrintSheet.h"

namespace talvek {

// The module's entry: draws `sheet` as PDF and gives the bytes to `take`, or on failure the
// message; returns whether it drew. Never throws.
using SheetPdfEntry = bool(const PrintSheet& sheet, void* context,
                           void (*take)(void* context, const char* bytes, std::size_t size));
inline constexpr const char* kSheetPdfEntry = "TalvekSheetPdf";

}  // namespace talvek
