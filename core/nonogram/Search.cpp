#include "nonogram/Search.h"

namespace talvek {

namespace {

struct Branch {
  int cell;
  Cell second;  // the value still to try, Unknown when both were tried
};

int ChooseCell(const GridLogic& grid) {
  for (int index = 0; index < grid.CellCount(); ++index)
    if (grid.At(index) == Cell::Unknown) return index;
  return -1;
}

}  // namespace

std::vector<Solution> SearchAnswers(GridLogic& grid, const Solution* goal, const SolveDeadline& deadline) {
  const std::size_t wanted = goal != nullptr ? 1 : 2;
  std::vector<Solution> answers;
  std::vector<Branch> branches;
  bool consistent = grid.Propagate(deadline);
  for (;;) {
    if (consistent && grid.Unknowns() == 0) {
      Solution answer = grid.ToSolution();
      if (goal == nullptr || answer != *goal) answers.push_back(std::move(answer));
      if (answers.size() >= wanted) break;
      consistent = false;
    }
    if (consistent) {
      const int cell = ChooseCell(grid);
      // Away from the goal first: an answer other than it is what the search looks for.
      const Cell first = goal != nullptr && goal->cells[std::size_t(cell)] != 0 ? Cell::Empty : Cell::Filled;
      branches.push_back({cell, first == Cell::Filled ? Cell::Empty : Cell::Filled});
      grid.Guess();
      grid.Set(cell, first);
      consistent = grid.Propagate(deadline);
      continue;
    }
    while (!branches.empty() && branches.back().second == Cell::Unknown) {
      branches.pop_back();
      grid.Undo();
    }
    if (branches.empty()) break;
    Branch& branch = branches.back();
    grid.Undo();
    grid.Guess();
    grid.Set(branch.cell, branch.second);
    branch.second = Cell::Unknown;
    consistent = grid.Propagate(deadline);
  }
  while (!branches.empty()) {
    branches.pop_back();
    grid.Undo();
  }
  return answers;
}

}  // namespace talvek
