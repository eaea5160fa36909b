#include "GridLogic.h"

#include <algorithm>

namespace talvek {

namespace {

// Some dozens of states per line, in at most 4 MB: small puzzles pay little to set it up,
// and a 1001 x 1001 one stays small.
std::size_t CacheSlots(int cols, int rows) {
  const std::size_t longest = std::size_t(std::max({cols, rows, 1}));
  return std::min(std::size_t(cols + rows) * 32, (std::size_t(4) << 20) / (2 * longest));
}

}  // namespace

GridLogic::GridLogic(const Nonogram& puzzle)
    : cols_(puzzle.Cols()),
      rows_(puzzle.Rows()),
      cells_(std::size_t(cols_) * std::size_t(rows_), Cell::Unknown),
      unknowns_(cols_ * rows_),
      queue_(std::size_t(rows_ + cols_)),
      queued_(std::size_t(rows_ + cols_), 0),
      cache_(std::max(cols_, rows_), CacheSlots(cols_, rows_)) {
  for (const LineClue& clue : puzzle.rowClues) clues_.push_back(&clue);
  for (const LineClue& clue : puzzle.colClues) clues_.push_back(&clue);
  ranges_.resize(clues_.size());
  for (int line = 0; line < LineCount(); ++line) {
    ranges_[line].resize(ClueOf(line).size());
    if (!PackedRanges(ClueOf(line), LineLength(line), ranges_[line])) contradicted_ = true;
    Enqueue(line);
  }
}

void GridLogic::Enqueue(int line) {
  if (queued_[line]) return;
  queued_[line] = 1;
  queue_[(queueHead_ + queueSize_++) % queue_.size()] = line;
}

void GridLogic::ClearQueue() {
  for (; queueSize_ > 0; --queueSize_, queueHead_ = (queueHead_ + 1) % queue_.size()) queued_[queue_[queueHead_]] = 0;
}

void GridLogic::Assign(int index, Cell value) {
  cells_[index] = value;
  --unknowns_;
  if (!marks_.empty()) trail_.push_back(index);
}

void GridLogic::Set(int index, Cell value) {
  Assign(index, value);
  Enqueue(index / cols_);
  Enqueue(rows_ + index % cols_);
}

bool GridLogic::Propagate(const SolveDeadline& deadline) {
  if (contradicted_) return false;
  for (int solved = 0; queueSize_ > 0; ++solved) {
    if (solved % 64 == 63) deadline.Check();
    const int line = queue_[queueHead_];
    queueHead_ = (queueHead_ + 1) % queue_.size();
    --queueSize_;
    queued_[line] = 0;
    if (!SolveLine(line)) {
      ClearQueue();
      return false;
    }
  }
  return true;
}

bool GridLogic::SolveLine(int line) {
  const int length = LineLength(line);
  line_.resize(std::size_t(length));
  before_.resize(std::size_t(length));
  for (int i = 0; i < length; ++i) line_[i] = before_[i] = cells_[CellOf(line, i)];
  // Ranges narrowed under a guess would be wrong once it is undone: guesses narrow a copy.
  std::vector<BlockRange>* ranges = &ranges_[line];
  if (!marks_.empty()) {
    guessRanges_ = ranges_[line];
    ranges = &guessRanges_;
  }
  bool contradiction = false;
  if (!cache_.Find(line, line_, contradiction)) {
    contradiction = !solver_.Solve(ClueOf(line), line_, *ranges);
    // Without guesses a line never comes back to a state it was solved in: each later state knows more cells.
    if (!marks_.empty()) cache_.Store(line, before_, line_, contradiction);
  }
  if (contradiction) return false;
  // The line itself is at its fixpoint now; only the crossing lines learn something.
  for (int i = 0; i < length; ++i) {
    if (line_[i] == before_[i]) continue;
    const int index = CellOf(line, i);
    Assign(index, line_[i]);
    Enqueue(line < rows_ ? rows_ + i : i);
  }
  return true;
}

void GridLogic::Guess() { marks_.push_back(trail_.size()); }

void GridLogic::Undo() {
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  for (std::size_t i = mark; i < trail_.size(); ++i) cells_[trail_[i]] = Cell::Unknown;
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
