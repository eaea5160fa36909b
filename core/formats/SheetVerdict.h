#pragma once

#include <optional>
#include <string>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// What the header line says of a puzzle's check: the verdict, and how hard it is where known.
struct SheetVerdict {
  Verdict verdict = Verdict::UNKNOWN;
  std::optional<int> level;  // 1..5
};

// "одно решение логикой", ..., then "уровень N" where the level is known.
std::string VerdictWords(const SheetVerdict& verdict);

}  // namespace talvek
