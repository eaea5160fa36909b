#pragma once

#include "nonogram/Nonogram.h"

namespace talvek::bench {

// How a repair changed what the picture shows: its shapes (filled cells 8-connected) before and
// after, the shapes it split in two or more (a broken stroke), the shapes it erased, and the new
// shapes it started where nothing was.
struct ShapeFigures {
  int before = 0;
  int after = 0;
  int broken = 0;
  int erased = 0;
  int started = 0;
};

ShapeFigures ShapesChanged(const Solution& before, const Solution& after);

}  // namespace talvek::bench
