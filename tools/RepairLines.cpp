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

std::string NoRepairText(const RepairReport& report, int cells, const std::vector<int>& lineCoefficients, int nearFirst,
                         int nearLast) {
  std::string text = "за " + SecondsText(report.seconds, 1) +
                     " с не нашлось клеток, после замены которых кроссворд решается логикой, среди не более чем " +
                     std::to_string(MaxRepairFlips(cells)) + " (3 % клеток); ";
  if (report.tooManyFlips > 0) {
    text += "нашлась замена только большего числа клеток: " + std::to_string(report.tooManyFlips) + "; ";
  } else {
    text += "открытыми остались клеток: " + std::to_string(report.openCells) + " из " + std::to_string(cells) + "; ";
  }
  text += "ничего не записано.";
  if (lineCoefficients.empty()) {
    text += " При коэффициентах от " + std::to_string(nearFirst) + " до " + std::to_string(nearLast) +
            " логика одна кроссворд не решает.";
  } else {
    text += " Логикой одной решаются кроссворды при коэффициентах:";
    for (std::size_t i = 0; i < lineCoefficients.size(); ++i)
      text += (i == 0 ? " " : ", ") + std::to_string(lineCoefficients[i]);
    text += ".";
  }
  return text;
}

}  // namespace talvek::tool
