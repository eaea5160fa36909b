#include "nonogram/NearbyAnswer.h"

#include <algorithm>

#include "nonogram/Regions.h"
#include "nonogram/SatAnswers.h"

namespace talvek {

namespace {

// Windows of 16 x 16 cells, each overlapping the next by half, so that a place up to 8 cells
// across lies wholly inside one of them.
constexpr int kSide = 16;
constexpr int kStep = kSide / 2;

bool HasUnknown(const GridLogic& grid, int col0, int row0) {
  for (int row = row0; row < std::min(row0 + kSide, grid.Rows()); ++row)
    for (int col = col0; col < std::min(col0 + kSide, grid.Cols()); ++col)
      if (grid.At(row * grid.Cols() + col) == Cell::Unknown) return true;
  return false;
}

}  // namespace

std::optional<Solution> NearbyAnswer(GridLogic& grid, const Solution& answer, const SolveDeadline& deadline) {
  for (int row0 = 0; row0 < grid.Rows(); row0 += kStep)
    for (int col0 = 0; col0 < grid.Cols(); col0 += kStep) {
      if (!HasUnknown(grid, col0, row0)) continue;
      deadline.Check();
      grid.Guess();
      for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const int col = cell % grid.Cols(), row = cell / grid.Cols();
        const bool inside = col >= col0 && col < col0 + kSide && row >= row0 && row < row0 + kSide;
        if (!inside && grid.At(cell) == Cell::Unknown)
          grid.Set(cell, answer.cells[std::size_t(cell)] != 0 ? Cell::Filled : Cell::Empty);
      }
      // The ranges are still those of the root: wider than these cells allow, which the encoding
      // bears, but which may make it too large.
      const std::vector<Region> regions = SplitRegions(grid);
      std::vector<Solution> others;
      if (SatFits(grid, regions)) others = SatAnswers(grid, regions, &answer, deadline);
      grid.Undo();
      if (!others.empty()) return std::move(others[0]);
    }
  return std::nullopt;
}

}  // namespace talvek
