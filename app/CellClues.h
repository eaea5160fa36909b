#pragma once

#include <QImage>
#include <QString>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// The cell's row and column, counted from 1, and the clues of both as `cells` (one 8-bit pixel
// per cell, non-zero where filled) stand: what the view's tooltip tells of the cell under the mouse.
QString CellCluesText(const QImage& cells, CellPosition cell);

}  // namespace talvek
