#include "SaveFormats.h"

#include "puzzle/JcpFile.h"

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

std::filesystem::path WithSaveExtension(const std::filesystem::path& chosen, PuzzleFormat format) {
  if (format == PuzzleFormat::Jcp) return MakePuzzleFileName(chosen);
  if (PuzzleFormatFromExtension(chosen) == format) return chosen;
  std::filesystem::path named = chosen;
  named += '.';
  named += PuzzleFormatName(format);
  return named;
}

}  // namespace talvek
