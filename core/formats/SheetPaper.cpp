#include "formats/SheetPaper.h"

namespace talvek {

PaperSize SizeOf(Paper paper) {
  // Letter is 8.5 x 11 inches: 612 x 792 points.
  return paper == Paper::Letter ? PaperSize{215.9, 279.4} : PaperSize{210, 297};
}

std::string_view PaperName(Paper paper) { return paper == Paper::Letter ? "letter" : "a4"; }

std::optional<Paper> PaperNamed(std::string_view name) {
  for (const Paper paper : {Paper::A4, Paper::Letter})
    if (name == PaperName(paper)) return paper;
  return std::nullopt;
}

}  // namespace talvek
