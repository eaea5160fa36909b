#include "nonogram/SatAnswers.h"

#include <cadical.hpp>
#include <climits>
#include <initializer_list>

namespace talvek {

namespace {

class DeadlineTerminator : public CaDiCaL::Terminator {
 public:
  explicit DeadlineTerminator(const SolveDeadline& deadline) : deadline_(deadline) {}
  bool terminate() override { return deadline_.Passed(); }

 private:
  const SolveDeadline& deadline_;
};

// Literals that line logic has already decided are folded away before they reach the solver.
constexpr int kTrue = INT_MAX;
constexpr int kFalse = -kTrue;

bool IsOpen(const GridLogic& grid, int line) {
  for (int i = 0; i < grid.LineLength(line); ++i)
    if (grid.At(grid.CellOf(line, i)) == Cell::Unknown) return true;
  return false;
}

// The unknown cells are the first variables, in cell order; block variables follow them. The solver
// keeps data per variable, so known cells get none.
class Encoding {
 public:
  explicit Encoding(const GridLogic& grid) : grid_(grid), variables_(std::size_t(grid.CellCount()), 0) {
    for (int index = 0; index < grid.CellCount(); ++index)
      if (grid.At(index) == Cell::Unknown) variables_[std::size_t(index)] = next_++;
    solver_.reserve(int(SatVariableCount(grid)));  // growing one variable at a time costs more than the solve
    for (int line = 0; line < grid.LineCount(); ++line)
      if (IsOpen(grid, line)) EncodeLine(line);
  }

  CaDiCaL::Solver& Solver() { return solver_; }

  // Some unknown cell differs from `answer`.
  void Exclude(const Solution& answer) {
    for (int index = 0; index < grid_.CellCount(); ++index)
      if (const int variable = variables_[std::size_t(index)]; variable != 0)
        solver_.add(answer.cells[std::size_t(index)] != 0 ? -variable : variable);
    solver_.add(0);
  }

  Solution Answer() {
    Solution answer = grid_.ToSolution();
    for (int index = 0; index < grid_.CellCount(); ++index)
      if (const int variable = variables_[std::size_t(index)]; variable != 0)
        answer.cells[std::size_t(index)] = solver_.val(variable) > 0;
    return answer;
  }

 private:
  int CellLiteral(int index) const {
    const Cell cell = grid_.At(index);
    return cell == Cell::Unknown ? variables_[std::size_t(index)] : cell == Cell::Filled ? kTrue : kFalse;
  }

  // "Block b starts at or before p", in order encoding: false before its first start, true from its last.
  int StartsBy(int b, int p) const {
    if (p < (*ranges_)[b].firstStart) return kFalse;
    if (p >= (*ranges_)[b].lastStart) return kTrue;
    return firstVar_[b] + (p - (*ranges_)[b].firstStart);
  }

  void Add(std::initializer_list<int> clause) {
    for (const int literal : clause)
      if (literal == kTrue) return;
    for (const int literal : clause)
      if (literal != kFalse) solver_.add(literal);
    solver_.add(0);
  }

  void EncodeLine(int line) {
    const LineClue& clue = grid_.ClueOf(line);
    ranges_ = &grid_.RangesOf(line);
    const int k = int(clue.size());
    firstVar_.resize(std::size_t(k));
    for (int b = 0; b < k; ++b) {
      firstVar_[b] = next_;
      next_ += (*ranges_)[b].lastStart - (*ranges_)[b].firstStart;
    }
    for (int b = 0; b < k; ++b) {
      const BlockRange r = (*ranges_)[b];
      for (int p = r.firstStart; p < r.lastStart; ++p) {
        Add({-StartsBy(b, p), StartsBy(b, p + 1)});
        if (b > 0) Add({-StartsBy(b, p), StartsBy(b - 1, p - clue[b - 1] - 1)});
      }
    }
    for (int i = 0; i < grid_.LineLength(line); ++i) EncodeCell(line, i);
  }

  // A cell is filled exactly when some block covers it: starts by i but not by i - its length.
  void EncodeCell(int line, int i) {
    const LineClue& clue = grid_.ClueOf(line);
    const int cell = CellLiteral(grid_.CellOf(line, i));
    covering_.clear();
    bool covered = false;
    for (int b = 0; b < int(clue.size()) && !covered; ++b) {
      if (i < (*ranges_)[b].firstStart || i >= (*ranges_)[b].lastStart + clue[b]) continue;
      const int startsBy = StartsBy(b, i), startedBefore = StartsBy(b, i - clue[b]);
      Add({-startsBy, startedBefore, cell});
      if (cell == kFalse) continue;
      if (startsBy == kTrue && startedBefore == kFalse) {
        covered = true;
      } else if (startsBy != kFalse && startedBefore != kTrue) {
        const int covers = next_++;
        Add({-covers, startsBy});
        Add({-covers, -startedBefore});
        covering_.push_back(covers);
      }
    }
    if (covered || cell == kFalse) return;
    if (cell != kTrue) solver_.add(-cell);
    for (const int covers : covering_) solver_.add(covers);
    solver_.add(0);
  }

  const GridLogic& grid_;
  std::vector<int> variables_;  // by cell, 0 for a known one
  int next_ = 1;
  CaDiCaL::Solver solver_;
  const std::vector<BlockRange>* ranges_ = nullptr;
  std::vector<int> firstVar_;
  std::vector<int> covering_;
};

}  // namespace

long long SatVariableCount(const GridLogic& grid) {
  long long count = grid.Unknowns();
  for (int line = 0; line < grid.LineCount(); ++line) {
    if (!IsOpen(grid, line)) continue;
    for (std::size_t b = 0; b < grid.RangesOf(line).size(); ++b) {
      const BlockRange r = grid.RangesOf(line)[b];
      count += 2 * (r.lastStart - r.firstStart) + grid.ClueOf(line)[b];
    }
  }
  return count;
}

std::vector<Solution> SatAnswers(const GridLogic& grid, const Solution* goal, const SolveDeadline& deadline) {
  Encoding encoding(grid);
  DeadlineTerminator terminator(deadline);
  encoding.Solver().connect_terminator(&terminator);
  std::vector<Solution> answers;
  if (goal != nullptr) encoding.Exclude(*goal);
  const std::size_t wanted = goal != nullptr ? 1 : 2;
  while (answers.size() < wanted) {
    const int result = encoding.Solver().solve();
    if (result == 0) throw SolveStopped{};
    if (result != 10) break;
    answers.push_back(encoding.Answer());
    encoding.Exclude(answers.back());
  }
  encoding.Solver().disconnect_terminator();
  return answers;
}

}  // namespace talvek
