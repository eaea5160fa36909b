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
  // The next change starts an edit of its own; the changes after it join that edit. An edit not
  // `byHand` (a repair's) leaves its cells free for the next repair.
  void Begin(bool byHand = true);
  // Sets the cell of PuzzleGrid, as part of the current edit; false when it holds `filled` already.
  bool Set(CellPosition cell, bool filled);

  // Takes the last edit back, or puts the last one undone again; the cells it changed.
  std::vector<CellPosition> Undo();
  std::vector<CellPosition> Redo();

  // The grid as it stands: the edit it ends with, 0 before any.
  int Version() const { return done_.empty() ? 0 : done_.back().id; }
  // The grid of `version` is the one saved last; before any save, the one loaded is.
  void MarkSaved(int version) { savedVersion_ = version; }
  // True when the grid differs from the one saved last by edits that undo has not taken back.
  bool Unsaved() const { return Version() != savedVersion_; }
  // The cells the maker's own edits in force have set, row by row: a repair leaves them as set.
  std::vector<CellPosition> HandSetCells() const;

 private:
  struct Change {
    CellPosition cell;
    std::int32_t before;
    std::int32_t after;
  };
  struct Edit {
    int id;  // one per edit ever made, so that the saved grid is known again after undo and redo
    bool byHand;
    std::vector<Change> changes;
  };

  // Moves the last edit of `from` to `to`, each of its cells set to its `value`.
  std::vector<CellPosition> Move(std::vector<Edit>& from, std::vector<Edit>& to, std::int32_t Change::*value);

  std::vector<Edit> done_;
  std::vector<Edit> undone_;
  bool beginning_ = true;
  bool byHand_ = true;
  int lastId_ = 0;
  int savedVersion_ = 0;
};

}  // namespace talvek
