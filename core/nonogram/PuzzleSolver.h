#pragma once

#include <vector>

#include "nonogram/Nonogram.h"
#include "nonogram/SolveLimits.h"

namespace talvek {

// LINE: line logic alone solves it. BRANCH: one answer, but line logic stalls.
// MULT: two or more answers. NONE: the clues contradict. UNKNOWN: out of budget or cancelled.
enum class Verdict { LINE, BRANCH, MULT, NONE, UNKNOWN };

// "LINE", "BRANCH", ...
const char* VerdictName(Verdict verdict);

struct CellPosition {
  int col;
  int row;
  bool operator==(const CellPosition&) const = default;
};

struct SolveReport {
  Verdict verdict = Verdict::UNKNOWN;
  std::vector<Solution> answers;                 // LINE/BRANCH: the answer; MULT: two answers
  std::vector<CellPosition> differing;           // MULT: cells where the two answers differ
  std::vector<CellPosition> openAfterLineLogic;  // BRANCH (and MULT): cells line logic leaves unknown
  bool cancelled = false;                        // UNKNOWN because cancel was set
  int level = 0;                                 // LINE/BRANCH: how hard by hand, DifficultyLevel; else 0
  double seconds = 0;
};

// Decides whether the puzzle has no answer, one or several. With a goal that satisfies the clues,
// "several" means an answer other than the goal exists, and the goal is the first answer given.
SolveReport SolveNonogram(const Nonogram& puzzle, const SolveLimits& limits = {});

}  // namespace talvek
