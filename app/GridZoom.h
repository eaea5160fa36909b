#pragma once

#include <QSize>

namespace talvek {

// The cell size of the puzzle view as the maker zooms it: from the size that fits the whole
// puzzle in the view (below 1 where it is scaled down) up to cells of kLargestCell pixels, in
// steps, each cell followed by a one-pixel line.
class TGridZoom {
 public:
  static constexpr int kLargestCell = 24;

  // The puzzle of `cells` shown whole with cells of `fitSize`.
  void Reset(int fitSize, QSize cells);
  // One step larger or smaller, never below the fit; false when no step is left.
  bool ZoomIn();
  bool ZoomOut();
  // Back to the whole puzzle; false when it is shown whole already.
  bool Fit();

  int CellSize() const { return cellSize_; }
  bool Scaled() const { return cellSize_ < 1; }
  // The whole grid's size in pixels: its cells and lines, or, scaled down, what fits `view`.
  QSize ContentSize(QSize view) const;

 private:
  int fitSize_ = 1;
  int cellSize_ = 1;
  QSize cells_;
};

}  // namespace talvek
