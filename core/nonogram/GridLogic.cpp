#include "nonogram/GridLogic.h"

#include <algorithm>
#include <bit>

namespace talvek {

namespace {

// Some dozens of states per line, in at most 4 MB: small puzzles pay little to set it up,
// and a 1001 x 1001 one stays small.
std::size_t CacheSlots(int lines, std::size_t stateWords) {
  return std::min(std::size_t(lines) * 32, (std::size_t(4) << 20) / (2 * stateWords * sizeof(LineWord)));
}

}  // namespace

GridLogic::GridLogic(const Nonogram& puzzle, LineMemo* memo)
    : cols_(puzzle.Cols()),
      rows_(puzzle.Rows()),
      cells_(std::size_t(cols_) * std::size_t(rows_), Cell::Unknown),
      unknowns_(cols_ * rows_),
      rowWords_(std::size_t(LineWords(cols_))),
      colWords_(std::size_t(LineWords(rows_))),
      states_(2 * (std::size_t(rows_) * rowWords_ + std::size_t(cols_) * colWords_), 0),
      queue_(std::size_t(rows_ + cols_)),
      queued_(std::size_t(rows_ + cols_), 0),
      cache_(2 * std::max(rowWords_, colWords_), CacheSlots(rows_ + cols_, 2 * std::max(rowWords_, colWords_))),
      memo_(memo) {
  for (const LineClue& clue : puzzle.rowClues) clues_.push_back(&clue);
  for (const LineClue& clue : puzzle.colClues) clues_.push_back(&clue);
  ranges_.resize(clues_.size());
  for (int line = 0; line < LineCount(); ++line) {
    ranges_[line].resize(ClueOf(line).size());
    if (!PackedRanges(ClueOf(line), LineLength(line), ranges_[line])) contradicted_ = true;
    Enqueue(line);
  }
}

std::size_t GridLogic::RowState(int row) const { return std::size_t(row) * 2 * rowWords_; }

std::size_t GridLogic::ColumnState(int col) const {
  return std::size_t(rows_) * 2 * rowWords_ + std::size_t(col) * 2 * colWords_;
}

void GridLogic::Enqueue(int line) {
  if (queued_[line]) return;
  queued_[line] = 1;
  queue_[(queueHead_ + queueSize_++) % queue_.size()] = line;
}

void GridLogic::ClearQueue() {
  for (; queueSize_ > 0; --queueSize_, queueHead_ = (queueHead_ + 1) % queue_.size()) queued_[queue_[queueHead_]] = 0;
}

// The cell's bit in the states of its row and of its column goes on when it is set, off when undone.
void GridLogic::Flip(int row, int col, Cell value) {
  const std::size_t set = value == Cell::Filled ? 0 : 1;
  states_[RowState(row) + set * rowWords_ + std::size_t(col / 64)] ^= LineWord(1) << (col % 64);
  states_[ColumnState(col) + set * colWords_ + std::size_t(row / 64)] ^= LineWord(1) << (row % 64);
}

void GridLogic::Assign(int row, int col, Cell value) {
  const int index = row * cols_ + col;
  cells_[index] = value;
  Flip(row, col, value);
  --unknowns_;
  if (!marks_.empty()) trail_.push_back(index);
}

void GridLogic::Set(int index, Cell value) {
  const int row = index / cols_, col = index % cols_;
  Assign(row, col, value);
  Enqueue(row);
  Enqueue(rows_ + col);
}

bool GridLogic::Propagate(const SolveDeadline& deadline) {
  passes_ = 0;
  if (contradicted_) return false;
  // Pass by pass: the lines queued when a pass begins, first in, first out; the lines they change
  // queue behind them, for the next pass. Counted per pass, not per line, to cost nothing.
  for (int solved = 0; queueSize_ > 0; ++passes_) {
    for (std::size_t inPass = queueSize_; inPass > 0; --inPass, ++solved) {
      if (solved % 64 == 0) deadline.Check();
      const int line = queue_[queueHead_];
      queueHead_ = (queueHead_ + 1) % queue_.size();
      --queueSize_;
      queued_[line] = 0;
      if (!SolveLine(line)) {
        ClearQueue();
        return false;
      }
    }
  }
  return true;
}

bool GridLogic::SolveLine(int line) {
  const std::size_t words = line < rows_ ? rowWords_ : colWords_;
  const std::span<LineWord> state(&states_[line < rows_ ? RowState(line) : ColumnState(line - rows_)], 2 * words);
  solved_.assign(state.begin(), state.end());
  // Ranges found under a guess would be wrong once it is undone: those go to scratch.
  std::vector<BlockRange>* ranges = &ranges_[line];
  if (!marks_.empty()) {
    guessRanges_.resize(ranges->size());
    ranges = &guessRanges_;
  }
  bool contradiction = false;
  // At the root the ranges are wanted exact, for splitting the grid into regions later.
  // The memo holds whole solves, ranges too, so it serves at the root as well.
  const bool memoised = marks_.empty() && memo_ != nullptr;
  if (memoised ? !memo_->Find(ClueOf(line), LineLength(line), state, solved_, *ranges, contradiction)
               : marks_.empty() || !cache_.Find(line, state, solved_, contradiction)) {
    const std::span<LineWord> solved(solved_);
    contradiction =
        !solver_.Solve(ClueOf(line), {LineLength(line), solved.first(words), solved.subspan(words)}, *ranges);
    // Without guesses a line never comes back to a state it was solved in: each later state knows more cells.
    if (!marks_.empty()) cache_.Store(line, state, solved_, contradiction);
    if (memoised) memo_->Store(ClueOf(line), LineLength(line), state, solved_, *ranges, contradiction);
  }
  if (contradiction) return false;
  // The line itself is at its fixpoint now; only the crossing lines learn something.
  for (std::size_t i = 0; i < state.size(); ++i) {
    const Cell value = i < words ? Cell::Filled : Cell::Empty;
    const int first = int(i % words) * 64;
    for (LineWord added = solved_[i] & ~state[i]; added != 0; added &= added - 1) {
      const int position = first + std::countr_zero(added);
      if (line < rows_) {
        Assign(line, position, value);
        Enqueue(rows_ + position);
      } else {
        Assign(position, line - rows_, value);
        Enqueue(position);
      }
    }
  }
  return true;
}

void GridLogic::Guess() { marks_.push_back(trail_.size()); }

void GridLogic::Undo() {
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  for (std::size_t i = mark; i < trail_.size(); ++i) {
    const int index = trail_[i];
    Flip(index / cols_, index % cols_, cells_[index]);
    cells_[index] = Cell::Unknown;
  }
  unknowns_ += int(trail_.size() - mark);
  trail_.resize(mark);
  ClearQueue();
}

Solution GridLogic::ToSolution() const {
  Solution grid(cols_, rows_);
  for (std::size_t i = 0; i < cells_.size(); ++i) grid.cells[i] = cells_[i] == Cell::Filled ? 1 : 0;
  return grid;
}

}  // namespace talvek
