#include "formats/SheetVerdict.h"

#include "nonogram/Difficulty.h"

namespace talvek {

namespace {

const char* Words(Verdict verdict) {
  switch (verdict) {
    case Verdict::LINE:
      return "одно решение логикой";
    case Verdict::BRANCH:
      return "одно решение с перебором";
    case Verdict::MULT:
      return "несколько решений";
    case Verdict::NONE:
      return "нет решения";
    case Verdict::UNKNOWN:
      break;
  }
  return "проверка не закончена";
}

}  // namespace

SheetVerdict SheetVerdictOf(const SolveReport& report) {
  SheetVerdict verdict{report.verdict, std::nullopt};
  if (report.level > 0) verdict.level = report.level;
  return verdict;
}

std::string VerdictWords(const SheetVerdict& verdict) {
  std::string words = Words(verdict.verdict);
  if (verdict.level) words += " · уровень " + std::to_string(*verdict.level) + " из " + std::to_string(kHardestLevel);
  return words;
}

}  // namespace talvek
