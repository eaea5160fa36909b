#pragma once

#include <filesystem>
#include <string>

#include "formats/PuzzleFormat.h"
#include "nonogram/Nonogram.h"

namespace talvek {

// Reads a .non, .jcp or webpbn .xml file, chosen by the extension. A puzzle whose file holds no title
// gets the file's name without the extension. Throws PuzzleReadError with a message naming
// the file (and the line at fault) for anything it cannot read.
Nonogram ReadPuzzleFile(const std::filesystem::path& file);

// The bytes of the puzzle's file in `format`: .jcp is the goal's grid, .svg the printable
// sheet. Pdf is not made here, nor .jcp without a goal (std::invalid_argument).
std::string PuzzleText(const Nonogram& puzzle, PuzzleFormat format);

// A puzzle without a single cell is refused by every writer here (SaveError naming the file):
// no solver takes it. PuzzleFileWriter, the window's .jcp, writes it as the format allows.
void RefuseEmptyPuzzle(const std::filesystem::path& file, const Nonogram& puzzle);

// A puzzle saved over the picture it came from (by its name, a symbolic link or another hard
// link) is refused with SaveError, before anything is written.
void RefuseSavingOverPicture(const std::filesystem::path& file, const std::filesystem::path& picture);

// Writes the puzzle through the safe save; a failure throws SaveError naming the file and
// leaves any earlier file of that name as it was. An empty puzzle is refused.
void WritePuzzleFile(const std::filesystem::path& file, const Nonogram& puzzle, PuzzleFormat format);

}  // namespace talvek
