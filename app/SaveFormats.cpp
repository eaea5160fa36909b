#include "app/SaveFormats.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <optional>

#include "formats/PrintSheet.h"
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

QComboBox* AddPaperChoice(QFileDialog& dialog) {
  auto* choice = new QComboBox(&dialog);
  choice->setObjectName(QStringLiteral("paperCombo"));
  choice->addItem(QStringLiteral("A4 (210 × 297 мм)"), int(Paper::A4));
  choice->addItem(QStringLiteral("Letter (216 × 279 мм)"), int(Paper::Letter));
  choice->setToolTip(QStringLiteral("Размер листа, на котором печатается PDF."));
  auto* label = new QLabel(QStringLiteral("Бумага для PDF:"), &dialog);
  label->setBuddy(choice);
  // Qt's own dialog lays its rows out in a grid: the name, the type, then this.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(choice, row, 1);
  }
  return choice;
}

Paper PaperOf(const QComboBox& choice) { return Paper(choice.currentData().toInt()); }

void WritePuzzleFileOrPdf(const std::filesystem::path& file, const Nonogram& puzzle, PuzzleFormat format,
                          const SheetChoice& sheet) {
  if (format != PuzzleFormat::Pdf) {
    WritePuzzleFile(file, puzzle, format);
    return;
  }
  RefuseEmptyPuzzle(file, puzzle);
  SavePuzzleBytes(file, PrintSheetPdf(PrintSheetOf(puzzle, sheet.verdict, {sheet.paper, true})));
}

}  // namespace talvek
