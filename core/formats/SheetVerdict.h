#pragma once

#include <optional>
#include <string>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// What the header line says of a puzzle's check: the verdict, and how hard it is where known.
struct SheetVerdict {
  Verdict verdict = Verdict::UNKNOWN;
  std::optional<int> level;  // 1..kHardestLevel
};

// The check's verdict, and its level where it has one.
SheetVerdict SheetVerdictOf(const SolveReport& report);

// "одно решение логикой", ..., then "уровень N из 10" where the level is known.
std::string VerdictWords(const SheetVerdict& verdict);

}  // namespace talvek
