#pragma once

#include <cstddef>
#include <vector>

#include "nonogram/LineMemo.h"
#include "nonogram/LineSolver.h"
#include "nonogram/Nonogram.h"
#include "nonogram/PuzzleLineCache.h"
#include "nonogram/SolveDeadline.h"

namespace talvek {

// The puzzle's cells as far as they are known, kept at a line-logic fixpoint: changed lines are
// solved again until nothing more follows. Guesses are undone from a trail of the cells they set.
class GridLogic {
 public:
  // With a `memo`, line solves without guesses are looked up there first and stored there; it
  // must outlive this and serve one thread.
  explicit GridLogic(const Nonogram& puzzle, LineMemo* memo = nullptr);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  int CellCount() const { return int(cells_.size()); }
  Cell At(int index) const { return cells_[std::size_t(index)]; }  // row by row
  int Unknowns() const { return unknowns_; }

  // Sets an unknown cell; its two lines are solved again by the next Propagate.
  void Set(int index, Cell value);
  // Solves changed lines until none changes. False on a contradiction.
  bool Propagate(const SolveDeadline& deadline);
  // The passes the last Propagate made: the lines queued when it began, then the lines those
  // changed, and so on.
  int Passes() const { return passes_; }

  // A guess: everything set after Guess is undone by the matching Undo.
  void Guess();
  void Undo();
  // The cells set since the innermost Guess.
  const int* GuessedBegin() const { return trail_.data() + marks_.back(); }
  const int* GuessedEnd() const { return trail_.data() + trail_.size(); }

  // Every block's possible starts in a line (rows first, then columns), as known without guesses.
  const std::vector<BlockRange>& RangesOf(int line) const { return ranges_[std::size_t(line)]; }
  const LineClue& ClueOf(int line) const { return *clues_[std::size_t(line)]; }
  int LineCount() const { return rows_ + cols_; }
  int LineLength(int line) const { return line < rows_ ? cols_ : rows_; }
  int CellOf(int line, int position) const {
    return line < rows_ ? line * cols_ + position : position * cols_ + (line - rows_);
  }

  Solution ToSolution() const;

 private:
  void Assign(int row, int col, Cell value);
  void Flip(int row, int col, Cell value);
  void Enqueue(int line);
  bool SolveLine(int line);
  void ClearQueue();
  // Where a line's state starts in states_.
  std::size_t RowState(int row) const;
  std::size_t ColumnState(int col) const;

  int cols_, rows_;
  std::vector<Cell> cells_;
  int unknowns_;
  std::vector<const LineClue*> clues_;
  std::vector<std::vector<BlockRange>> ranges_;
  bool contradicted_ = false;  // a clue that cannot fit its line
  int passes_ = 0;

  // The cells again, by line as LineState words (the filled set, then the empty one): the rows,
  // then the columns.
  std::size_t rowWords_, colWords_;
  std::vector<LineWord> states_;

  std::vector<int> queue_;  // a ring of line numbers, each at most once
  std::size_t queueHead_ = 0, queueSize_ = 0;
  std::vector<std::uint8_t> queued_;

  std::vector<int> trail_;
  std::vector<std::size_t> marks_;

  LineSolver solver_;
  PuzzleLineCache cache_;
  LineMemo* memo_;
  std::vector<LineWord> solved_;
  std::vector<BlockRange> guessRanges_;
};

}  // namespace talvek
