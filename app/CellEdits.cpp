#include "app/CellEdits.h"

#include <algorithm>

#include "puzzle/PuzzleGrid.h"

namespace talvek {

void TCellEdits::Clear() {
  done_.clear();
  undone_.clear();
  beginning_ = true;
  savedVersion_ = 0;
}

void TCellEdits::Begin(bool byHand) {
  beginning_ = true;
  byHand_ = byHand;
}

bool TCellEdits::Set(CellPosition cell, bool filled) {
  std::int32_t& value = PuzzleGrid.Cells[cell.col][cell.row];
  const std::int32_t after = filled ? 1 : 0;
  if (value == after) return false;
  // An edit begins with its first change, so that a click that changes nothing keeps what redo would do.
  if (beginning_) {
    done_.push_back({++lastId_, byHand_, {}});
    undone_.clear();
    beginning_ = false;
  }
  done_.back().changes.push_back({cell, value, after});
  value = after;
  return true;
}

std::vector<CellPosition> TCellEdits::Undo() { return Move(done_, undone_, &Change::before); }

std::vector<CellPosition> TCellEdits::Redo() { return Move(undone_, done_, &Change::after); }

std::vector<CellPosition> TCellEdits::Move(std::vector<Edit>& from, std::vector<Edit>& to,
                                           std::int32_t Change::*value) {
  std::vector<CellPosition> cells;
  if (from.empty()) return cells;
  for (const Change& change : from.back().changes) {
    PuzzleGrid.Cells[change.cell.col][change.cell.row] = change.*value;
    cells.push_back(change.cell);
  }
  to.push_back(std::move(from.back()));
  from.pop_back();
  beginning_ = true;
  return cells;
}

std::vector<CellPosition> TCellEdits::HandSetCells() const {
  std::vector<CellPosition> cells;
  for (const Edit& edit : done_)
    if (edit.byHand)
      for (const Change& change : edit.changes) cells.push_back(change.cell);
  std::sort(cells.begin(), cells.end(),
            [](CellPosition a, CellPosition b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

}  // namespace talvek
