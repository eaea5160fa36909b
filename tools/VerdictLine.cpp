#include "tools/VerdictLine.h"

#include <charconv>

#include "puzzle/SizePreviewText.h"

namespace talvek::tool {

const char* const kVerdictHelp =
    "  LINE     one answer, found by line logic alone\n"
    "  BRANCH   one answer, but line logic alone stalls: the solver had to guess\n"
    "  MULT     two or more answers; DIFFERING: the cells where the first two differ\n"
    "  NONE     no answer: the clues contradict\n"
    "  UNKNOWN  the budget ran out before the solver knew\n";

std::string SecondsText(double seconds, int decimals) {
  char text[400];  // room for any double in fixed notation
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
  return {text, result.ptr};
}

std::string VerdictFields(const SolveReport& report, int cols, int rows) {
  std::string fields =
      GridSizeText(cols, rows) + "  " + VerdictName(report.verdict) + "  " + SecondsText(report.seconds, 3);
  if (report.verdict == Verdict::MULT) fields += "  " + std::to_string(report.differing.size());
  return fields;
}

}  // namespace talvek::tool
