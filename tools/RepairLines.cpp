#include "tools/RepairLines.h"

#include "tools/VerdictLine.h"

namespace talvek::tool {

std::string FixField(const RepairReport& report) {
  if (report.verdict != Verdict::LINE) return {};
  return "  fix " + std::to_string(report.flips.size());
}

std::string FixedLines(const RepairReport& report) {
  std::string text = "fixed " + std::to_string(report.flips.size()) + "  " + VerdictName(report.verdict) + "  " +
                     SecondsText(report.seconds, 3) + "\n";
  for (const CellPosition& cell : report.flips)
    text += std::to_string(cell.row + 1) + " " + std::to_string(cell.col + 1) + "\n";
  return text;
}

std::string NoRepairText(std::chrono::milliseconds budget) {
  return "за " + SecondsText(std::chrono::duration<double>(budget).count(), budget.count() % 1000 == 0 ? 0 : 3) +
         " с не нашлось клеток, после замены которых кроссворд решается логикой; ничего не записано.";
}

}  // namespace talvek::tool
