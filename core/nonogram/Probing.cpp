#include "Probing.h"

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
    const bool filledWorks = Try(index, Cell::Filled);
    std::vector<int>& filledSet = set_;
    for (const int* c = grid_.GuessedBegin(); c != grid_.GuessedEnd(); ++c) {
      seen_[*c] = grid_.At(*c);
      filledSet.push_back(*c);
    }
    grid_.Undo();
    const bool emptyWorks = Try(index, Cell::Empty);
    agreed_.clear();
    if (filledWorks && emptyWorks)
      for (const int* c = grid_.GuessedBegin(); c != grid_.GuessedEnd(); ++c)
        if (seen_[*c] == grid_.At(*c)) agreed_.push_back({*c, grid_.At(*c)});
    grid_.Undo();
    for (const int c : filledSet) seen_[c] = Cell::Unknown;
    filledSet.clear();

    if (!filledWorks && !emptyWorks) return Outcome::Contradiction;
    if (!filledWorks || !emptyWorks) agreed_.push_back({index, filledWorks ? Cell::Filled : Cell::Empty});
    if (agreed_.empty()) return Outcome::Nothing;
    for (const auto& [cell, value] : agreed_)
      if (grid_.At(cell) == Cell::Unknown) grid_.Set(cell, value);
    return grid_.Propagate(deadline_) ? Outcome::Learned : Outcome::Contradiction;
  }

 private:
  bool Try(int index, Cell value) {
    grid_.Guess();
    grid_.Set(index, value);
    return grid_.Propagate(deadline_);
  }

  struct Fixed {
    int cell;
    Cell value;
  };
  GridLogic& grid_;
  const SolveDeadline& deadline_;
  std::vector<Cell> seen_;  // what the filled way set, by cell
  std::vector<int> set_;
  std::vector<Fixed> agreed_;
};

}  // namespace

bool Probe(GridLogic& grid, const SolveDeadline& deadline) {
  Prober prober(grid, deadline);
  for (bool learned = true; learned && grid.Unknowns() > 0;) {
    learned = false;
    for (int index = 0; index < grid.CellCount() && grid.Unknowns() > 0; ++index) {
      if (grid.At(index) != Cell::Unknown) continue;
      const Outcome outcome = prober.ProbeCell(index);
      if (outcome == Outcome::Contradiction) return false;
      learned = learned || outcome == Outcome::Learned;
    }
  }
  return true;
}

}  // namespace talvek
