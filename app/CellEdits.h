#pragma once

#include <cstdint>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// The maker's changes of PuzzleGrid on the puzzle page, its second writer after ConvertPicture,
// which alone writes a fresh puzzle: each edit (a click or a drag, a repair) is one step that undo
// takes back and redo puts again.
class TCellEdits {
 public:
  // Forgets every edit: the grid is a fresh conversion.
  void Clear();
  // The next change starts an edit of its own; the changes after it join that edit.
  void Begin();
  // Sets the cell of PuzzleGrid, as part of the current edit; false when it holds `filled` already.
  bool Set(CellPosition cell, bool filled);

  // Takes the last edit back, or puts the last one undone again; the cells it changed.
  std::vector<CellPosition> Undo();
  std::vector<CellPosition> Redo();

 private:
  struct Change {
    CellPosition cell;
    std::int32_t before;
    std::int32_t after;
  };
  using Edit = std::vector<Change>;

  // Moves the last edit of `from` to `to`, each of its cells set to its `value`.
  std::vector<CellPosition> Move(std::vector<Edit>& from, std::vector<Edit>& to, std::int32_t Change::*value);

  std::vector<Edit> done_;
  std::vector<Edit> undone_;
  bool beginning_ = true;
};

}  // namespace talvek
