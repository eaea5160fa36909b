#pragma once

#include <filesystem>
#include <string>

#include "formats/PrintSheet.h"
#include "formats/PuzzleFormat.h"

namespace talvek {

// The sheet as a PDF document: one A4 page per page of the sheet, drawn with Qt.
std::string PrintSheetPdf(const PrintSheet& sheet);

// Writes the puzzle in any format, PDF included, through the safe save; a failure throws
// SaveError naming the file and leaves any earlier file of that name as it was.
void WritePuzzleFileOrPdf(const std::filesystem::path& file, const Nonogram& puzzle, PuzzleFormat format);

}  // namespace talvek
