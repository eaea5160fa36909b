#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "nonogram/SolveDeadline.h"
#include "repair/FlippedPuzzle.h"

namespace talvek {

// The plain greedy: flips the open cell that leaves the fewest cells open (the lowest first of
// those that tie), costs aside, again and again until line logic alone solves the puzzle. Each
// round tries every open cell not in `keep` (row by row, nonzero for kept; empty: none kept).
// Its flips, row by row in the order made, with `puzzle` left flipped; nothing when it has
// flipped `most` cells or tried `trials` flips first, or no open cell may flip.
std::optional<std::vector<int>> OpenCellGreedy(FlippedPuzzle& puzzle, std::span<const std::uint8_t> keep,
                                               std::size_t most, std::size_t trials, const SolveDeadline& deadline);

}  // namespace talvek
