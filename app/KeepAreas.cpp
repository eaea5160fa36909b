#include "app/KeepAreas.h"

#include <algorithm>

namespace talvek {

void TKeepAreas::Click(CellPosition cell) {
  const auto covers = [&](const QRect& area) { return area.contains(cell.col, cell.row); };
  if (std::none_of(areas_.begin(), areas_.end(), covers)) {
    areas_.push_back(QRect(cell.col, cell.row, 1, 1));
    return;
  }
  areas_.erase(std::remove_if(areas_.begin(), areas_.end(), covers), areas_.end());
}

std::vector<std::uint8_t> TKeepAreas::Mask(int cols, int rows, const std::vector<CellPosition>& handSet) const {
  std::vector<std::uint8_t> mask(std::size_t(cols) * std::size_t(rows), 0);
  const QRect grid(0, 0, cols, rows);
  for (const QRect& area : areas_) {
    const QRect inside = area.intersected(grid);
    for (int row = inside.top(); row <= inside.bottom(); ++row)
      for (int col = inside.left(); col <= inside.right(); ++col)
        mask[std::size_t(row) * std::size_t(cols) + std::size_t(col)] = 1;
  }
  for (const CellPosition& cell : handSet) mask[std::size_t(cell.row) * std::size_t(cols) + std::size_t(cell.col)] = 1;
  return mask;
}

}  // namespace talvek
