#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

#include "formats/PuzzleFormat.h"
#include "formats/SheetPaper.h"
#include "formats/SheetVerdict.h"
#include "nonogram/Nonogram.h"
#include "nonogram/PuzzleSolver.h"

class QComboBox;
class QFileDialog;

namespace talvek {

// The save dialog's name filters; the first, .jcp, is the default.
QStringList SaveFilters();

// The format a filter of SaveFilters saves; .jcp for any other text.
PuzzleFormat SaveFormatOfFilter(const QString& filter);

// What a save writes, and where.
struct SaveChoice {
  std::filesystem::path file;
  PuzzleFormat format;
};

// The save of the typed name under a filter's format. A name ending in the extension of another
// format (any letter case) is saved in that format, as typed; otherwise in the filter's, with
// its extension added unless the name ends with it, and for .jcp by MakePuzzleFileName's rule.
SaveChoice SaveChoiceOf(const std::filesystem::path& typed, PuzzleFormat filterFormat);

// The file-type box's tooltip, which says so.
QString SaveTypeHint();

// The paper box the save dialog gets below the file type, for a PDF; it keeps its choice as long
// as the dialog lives. Its name is "paperCombo".
QComboBox* AddPaperChoice(QFileDialog& dialog);
Paper PaperOf(const QComboBox& choice);

// What a PDF takes beside the puzzle: the paper, and the verdict of the page's check for its
// header (UNKNOWN, said as a check not finished, where it is not in yet).
struct SheetChoice {
  Paper paper = Paper::A4;
  SheetVerdict verdict;
};

// Writes the puzzle in any format, PDF included, through the safe save; a failure throws
// SaveError naming the file and leaves any earlier file of that name as it was.
void WritePuzzleFileOrPdf(const std::filesystem::path& file, const Nonogram& puzzle, PuzzleFormat format,
                          const SheetChoice& sheet = {});

}  // namespace talvek
