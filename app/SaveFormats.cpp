#include "app/SaveFormats.h"

#include <optional>

#include "formats/PuzzleFileIo.h"
#include "pdf/PrintSheetPdf.h"
#include "puzzle/JcpFile.h"
#include "puzzle/SavePuzzleBytes.h"

namespace talvek {

namespace {

struct SaveFormat {
  const char* filter;
  PuzzleFormat format;
};

constexpr SaveFormat kSaveFormats[] = {
    {"Japanese crossword puzzle (*.jcp)", PuzzleFormat::Jcp}, {"Nonogram with clues (*.non)", PuzzleFormat::Non},
    {"Nonogram, webpbn XML (*.xml)", PuzzleFormat::Xml},      {"Printable puzzle (*.pdf)", PuzzleFormat::Pdf},
    {"Printable puzzle (*.svg)", PuzzleFormat::Svg},
};

}  // namespace

QStringList SaveFilters() {
  QStringList filters;
  for (const SaveFormat& format : kSaveFormats) filters.append(QString::fromLatin1(format.filter));
  return filters;
}

PuzzleFormat SaveFormatOfFilter(const QString& filter) {
  for (const SaveFormat& format : kSaveFormats)
    if (filter == QLatin1String(format.filter)) return format.format;
  return PuzzleFormat::Jcp;
}

SaveChoice SaveChoiceOf(const std::filesystem::path& typed, PuzzleFormat filterFormat) {
  // Typed "face.pdf" under the default filter means a PDF, not "face.pdf.jcp".
  const std::optional<PuzzleFormat> named = PuzzleFormatFromExtension(typed);
  if (named && *named != filterFormat) return {typed, *named};
  if (filterFormat == PuzzleFormat::Jcp) return {MakePuzzleFileName(typed), filterFormat};
  if (named) return {typed, filterFormat};
  std::filesystem::path file = typed;
  file += '.';
  file += PuzzleFormatName(filterFormat);
  return {file, filterFormat};
}

QString SaveTypeHint() {
  return QStringLiteral(
      "Имя, которое оканчивается на .jcp, .non, .xml, .pdf или .svg,\n"
      "сохраняется в этом формате; к другому имени\n"
      "добавляется окончание выбранного типа.");
}

void WritePuzzleFileOrPdf(const std::filesystem::path& file, const Nonogram& puzzle, PuzzleFormat format) {
  if (format != PuzzleFormat::Pdf) {
    WritePuzzleFile(file, puzzle, format);
    return;
  }
  RefuseEmptyPuzzle(file, puzzle);
  SavePuzzleBytes(file, PrintSheetPdf(PrintSheetOf(puzzle)));
}

}  // namespace talvek
