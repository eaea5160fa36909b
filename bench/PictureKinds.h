#pragma once

// Drawn pictures of the kinds makers use most, at the pixel level, so that the blocks along every
// edge are partly white as in a real picture: outlines, lettering, scattered shapes and dots.

#include <cstdint>

#include "bench/BenchPictures.h"

namespace talvek::bench {

// Closed rings (or, `open`, arcs of them and straight strokes), `thickness` cells wide, over a
// picture of cols x rows cells of k x k pixels.
Pixels Outlines(int cols, int rows, int k, int thickness, bool open, std::uint64_t seed);
// Lines of capital letters, each letter's dot `dot` cells on a side.
Pixels Lettering(int cols, int rows, int k, int dot);
// Small squares of one to `side` cells, together about `share` of the picture, anywhere.
Pixels ScatteredSquares(int cols, int rows, int k, int side, double share, std::uint64_t seed);

}  // namespace talvek::bench
