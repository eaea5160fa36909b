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

const char* const kLevelHelp =
    "Difficulty (level N, \"level\" in JSON), for LINE and BRANCH: how hard the puzzle is to solve\n"
    "by hand, 1 to 10, from the hardest reasoning it needs and how much of it:\n"
    "  1        overlaps alone: every cell lies in a run of its row or its column however the\n"
    "           runs are placed\n"
    "  2..6     line logic: 2 up to 2 passes over the lines (a pass solves again the lines the\n"
    "           one before changed), 3 up to 4, 4 up to 8, 5 up to 16, 6 more\n"
    "  7, 8     probing: trying single cells both ways (8: line logic leaves over a quarter of the\n"
    "           cells open)\n"
    "  9, 10    search: deeper guessing (10: over a quarter of the cells open)\n";

std::string SecondsText(double seconds, int decimals) {
  char text[400];  // room for any double in fixed notation
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
  return {text, result.ptr};
}

std::string VerdictFields(const SolveReport& report, int cols, int rows) {
  std::string fields =
      GridSizeText(cols, rows) + "  " + VerdictName(report.verdict) + "  " + SecondsText(report.seconds, 3);
  if (report.verdict == Verdict::MULT) fields += "  " + std::to_string(report.differing.size());
  if (report.level > 0) fields += "  level " + std::to_string(report.level);
  return fields;
}

}  // namespace talvek::tool
