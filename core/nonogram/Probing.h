#pragma once

#include "nonogram/GridLogic.h"

namespace talvek {

// Tries each unknown cell next to a known one (or the edge) both ways with line logic and keeps what both ways agree
// on; a way that contradicts fixes the cell the other way. Repeats while it learns something. False when both ways of
// some cell contradict: the grid as it stands has no answer.
bool Probe(GridLogic& grid, const SolveDeadline& deadline);

}  // namespace talvek
