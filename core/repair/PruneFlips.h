#pragma once

#include <span>
#include <vector>

#include "nonogram/SolveDeadline.h"
#include "repair/FlippedPuzzle.h"

namespace talvek {

// Takes back every flip of `flips` (cells row by row, all flipped in `puzzle`, which line logic
// alone solves) that line logic does as well without, the dearest first by `costs` (nothing: all
// cost the same), and goes round again until a round takes back none: then no flip left can be
// taken back alone, whatever the order. Leaves `puzzle` with the flips it returns.
std::vector<int> PruneFlips(FlippedPuzzle& puzzle, std::vector<int> flips, std::span<const float> costs,
                            const SolveDeadline& deadline);

}  // namespace talvek
