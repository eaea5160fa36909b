#pragma once

#include "nonogram/Nonogram.h"

namespace talvek {

// The hardest kind of reasoning a puzzle with one answer needs to be solved by hand.
enum class Reasoning {
  Overlap,    // each cell lies where its row's or its column's runs overlap however they are placed
  LineLogic,  // line by line, each line from what its crossing lines settled
  Probing,    // trying a cell both ways and keeping what both ways agree on
  Search,     // guessing deeper than one cell
};

// How much of the hardest reasoning a puzzle needs.
struct SolveWork {
  Reasoning hardest = Reasoning::Overlap;
  int passes = 0;        // LineLogic: the passes over the changed lines until line logic settles
  double openShare = 0;  // Probing, Search: the share of the cells line logic leaves open
};

inline constexpr int kEasiestLevel = 1;
inline constexpr int kHardestLevel = 10;

// The difficulty, 1 to 10: 1 overlap alone; 2 to 6 line logic by its passes (up to 2, 4, 8, 16,
// more); 7 and 8 probing, 9 and 10 search, the higher where line logic leaves more than a quarter
// of the cells open. Each level needs more work than the one below.
int DifficultyLevel(const SolveWork& work);

// True when the overlaps alone settle every cell: those that lie in the same run however the
// runs of their row or of their column are placed, and every cell of a line whose runs fill it
// or that has none.
bool OverlapSettles(const Nonogram& puzzle);

}  // namespace talvek
