#include "app/GridZoom.h"

#include <algorithm>
#include <iterator>

namespace talvek {

namespace {

constexpr int kSteps[] = {1, 2, 3, 4, 6, 8, 12, 16, 20, TGridZoom::kLargestCell};

}  // namespace

void TGridZoom::Reset(int fitSize, QSize cells) {
  fitSize_ = fitSize;
  cellSize_ = fitSize;
  cells_ = cells;
}

bool TGridZoom::ZoomIn() {
  const int* next = std::upper_bound(std::begin(kSteps), std::end(kSteps), cellSize_);
  if (next == std::end(kSteps)) return false;
  cellSize_ = *next;
  return true;
}

bool TGridZoom::ZoomOut() {
  if (cellSize_ <= fitSize_) return false;
  const int* next = std::lower_bound(std::begin(kSteps), std::end(kSteps), cellSize_);
  cellSize_ = next == std::begin(kSteps) ? fitSize_ : std::max(fitSize_, *std::prev(next));
  return true;
}

bool TGridZoom::Fit() {
  if (cellSize_ == fitSize_) return false;
  cellSize_ = fitSize_;
  return true;
}

QSize TGridZoom::ContentSize(QSize view) const {
  if (cells_.isEmpty()) return {0, 0};
  if (!Scaled()) return cells_ * (cellSize_ + 1);
  const int longer = std::max(cells_.width(), cells_.height());
  return {std::max(1, cells_.width() * view.width() / longer), std::max(1, cells_.height() * view.height() / longer)};
}

}  // namespace talvek
