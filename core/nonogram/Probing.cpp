#include "nonogram/Probing.h"

#include <vector>

namespace talvek {

namespace {

// What one probe of a cell concludes.
enum class Outcome { Nothing, Learned, Contradiction };

class Prober {
 public:
  Prober(GridLogic& grid, const SolveDeadline& deadline)
      : grid_(grid), deadline_(deadline), seen_(std::size_t(grid.CellCount()), Cell::Unknown) {}

  Outcome ProbeCell(int index) {
    agreed_.clear();
    if (!Try(index, Cell::Filled)) {  // then it is empty, and the other way need not be tried
      grid_.Undo();
      agreed_.push_back({index, Cell::Empty});
      return Fix();
    }
    for (const int* c = grid_.GuessedBegin(); c != grid_.GuessedEnd(); ++c) {
      seen_[*c] = grid_.At(*c);
      filledSet_.push_back(*c);
    }
    grid_.Undo();
    if (Try(index, Cell::Empty)) {
      for (const int* c = grid_.GuessedBegin(); c != grid_.GuessedEnd(); ++c)
        if (seen_[*c] == grid_.At(*c)) agreed_.push_back({*c, grid_.At(*c)});
    } else {
      agreed_.push_back({index, Cell::Filled});
    }
    grid_.Undo();
    for (const int c : filledSet_) seen_[c] = Cell::Unknown;
    filledSet_.clear();
    return agreed_.empty() ? Outcome::Nothing : Fix();
  }

 private:
  bool Try(int index, Cell value) {
    grid_.Guess();
    grid_.Set(index, value);
    return grid_.Propagate(deadline_);
  }

  Outcome Fix() {
    for (const auto& [cell, value] : agreed_) grid_.Set(cell, value);
    return grid_.Propagate(deadline_) ? Outcome::Learned : Outcome::Contradiction;
  }

  struct Fixed {
    int cell;
    Cell value;
  };
  GridLogic& grid_;
  const SolveDeadline& deadline_;
  std::vector<Cell> seen_;  // what the filled way set, by cell
  std::vector<int> filledSet_;
  std::vector<Fixed> agreed_;
};

// Probes inside a wide unknown area seldom conclude anything; those next to known cells do.
bool NextToKnown(const GridLogic& grid, int index) {
  const int col = index % grid.Cols(), row = index / grid.Cols();
  const auto known = [&](int c, int r) {
    return c < 0 || r < 0 || c >= grid.Cols() || r >= grid.Rows() || grid.At(r * grid.Cols() + c) != Cell::Unknown;
  };
  return known(col - 1, row) || known(col + 1, row) || known(col, row - 1) || known(col, row + 1);
}

}  // namespace

bool Probe(GridLogic& grid, const SolveDeadline& deadline) {
  Prober prober(grid, deadline);
  // Round and round the grid until every cell has been looked at once since the last probe that
  // taught something: a cell before it then sees the grid that probe left, as in a new round.
  const int cells = grid.CellCount();
  for (int index = 0, toGo = cells; toGo > 0 && grid.Unknowns() > 0; index = (index + 1) % cells, --toGo) {
    if (grid.At(index) != Cell::Unknown || !NextToKnown(grid, index)) continue;
    const Outcome outcome = prober.ProbeCell(index);
    if (outcome == Outcome::Contradiction) return false;
    if (outcome == Outcome::Learned) toGo = cells + 1;  // once more round, this cell last
  }
  return true;
}

}  // namespace talvek
