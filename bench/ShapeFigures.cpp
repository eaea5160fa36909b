#include "bench/ShapeFigures.h"

#include <algorithm>
#include <set>
#include <vector>

namespace talvek::bench {

namespace {

// Each filled cell's shape, numbered from 0; -1 for an empty cell. Sets `count`.
std::vector<int> Shapes(const Solution& grid, int& count) {
  std::vector<int> shape(grid.cells.size(), -1);
  count = 0;
  std::vector<int> stack;
  for (int start = 0; start < int(grid.cells.size()); ++start) {
    if (!grid.cells[std::size_t(start)] || shape[std::size_t(start)] >= 0) continue;
    shape[std::size_t(start)] = count;
    stack.push_back(start);
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      const int col = cell % grid.cols, row = cell / grid.cols;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = col + dx, y = row + dy;
          if (x < 0 || y < 0 || x >= grid.cols || y >= grid.rows) continue;
          const int next = y * grid.cols + x;
          if (grid.cells[std::size_t(next)] && shape[std::size_t(next)] < 0) {
            shape[std::size_t(next)] = count;
            stack.push_back(next);
          }
        }
    }
    ++count;
  }
  return shape;
}

}  // namespace

ShapeFigures ShapesChanged(const Solution& before, const Solution& after) {
  ShapeFigures figures;
  const std::vector<int> old = Shapes(before, figures.before);
  const std::vector<int> now = Shapes(after, figures.after);
  // The shapes after that each shape before still has cells in, and the shapes before each one after touches.
  std::vector<std::set<int>> parts(std::size_t(figures.before));
  std::vector<std::uint8_t> touchesOld(std::size_t(figures.after), 0);
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (old[i] >= 0 && now[i] >= 0) parts[std::size_t(old[i])].insert(now[i]);
    if (now[i] >= 0 && old[i] >= 0) touchesOld[std::size_t(now[i])] = 1;
  }
  for (const std::set<int>& part : parts) {
    if (part.empty()) ++figures.erased;
    if (part.size() > 1) ++figures.broken;
  }
  figures.started = int(std::count(touchesOld.begin(), touchesOld.end(), 0));
  return figures;
}

}  // namespace talvek::bench
