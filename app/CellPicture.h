#pragma once

#include <QImage>

#include "puzzle/PuzzleGrid.h"

namespace talvek {

// The meaningful block of the grid, one pixel per cell: filled cells pure blue, empty
// ones transparent. A grid of 0 columns or 0 rows gives a null image.
QImage CellPicture(const TPuzzleGrid& grid);

}  // namespace talvek
