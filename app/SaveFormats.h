#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

#include "formats/PuzzleFormat.h"

namespace talvek {

// The save dialog's name filters; the first, .jcp, is the default.
QStringList SaveFilters();

// The format a filter of SaveFilters saves; .jcp for any other text.
PuzzleFormat SaveFormatOfFilter(const QString& filter);

// The chosen name with the format's extension added unless it already ends with it (any
// letter case). For .jcp, MakePuzzleFileName's rule holds instead.
std::filesystem::path WithSaveExtension(const std::filesystem::path& chosen, PuzzleFormat format);

}  // namespace talvek
