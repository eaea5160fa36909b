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

constexpr int kSatisfiable = 10;

// One region's clauses. Its cells are the first variables, in cell order; block variables follow.
// `variableOf` is by cell, 0 for a cell outside the region, and is left as it was found.
class Encoding {
 public:
  Encoding(const GridLogic& grid, const Region& region, std::vector<int>& variableOf)
      : grid_(grid), region_(region), variableOf_(variableOf) {
    solver_.set("quiet", 1);  // it would tell standard output of an exclusion the units already break
    for (const int cell : region.cells) variableOf_[std::size_t(cell)] = next_++;
    solver_.reserve(int(SatVariableCount(grid, region)));  // growing one variable at a time costs more than the solve
    for (const LineGroup& group : region.groups) EncodeGroup(group);
  }
  ~Encoding() {
    for (const int cell : region_.cells) variableOf_[std::size_t(cell)] = 0;
  }
  Encoding(const Encoding&) = delete;
  Encoding& operator=(const Encoding&) = delete;

  // Solves with the region's cells as in `answer`, or free without one; 0 when stopped.
  int Solve(const Solution* answer, const SolveDeadline& deadline) {
    if (answer != nullptr)
      for (const int cell : region_.cells) solver_.assume(Literal(cell, answer->cells[std::size_t(cell)] != 0));
    DeadlineTerminator terminator(deadline);
    solver_.connect_terminator(&terminator);
    const int result = solver_.solve();
    solver_.disconnect_terminator();
    return result;
  }

  // After a satisfiable Solve: every variable's first guess becomes its value, so that the search
  // for another answer starts next to this one, and that answer is excluded.
  void ExcludeAnswer() {
    model_.resize(std::size_t(next_));
    for (int variable = 1; variable < next_; ++variable) model_[variable] = solver_.val(variable);
    for (int variable = 1; variable < next_; ++variable) solver_.phase(model_[variable]);
    for (const int cell : region_.cells) solver_.add(-model_[variableOf_[std::size_t(cell)]]);
    solver_.add(0);
  }

  // After a satisfiable Solve: the region's cells in `answer`.
  void Read(Solution& answer) {
    for (const int cell : region_.cells)
      answer.cells[std::size_t(cell)] = solver_.val(variableOf_[std::size_t(cell)]) > 0;
  }

 private:
  int Literal(int cell, bool filled) const {
    const int variable = variableOf_[std::size_t(cell)];
    return filled ? variable : -variable;
  }

  int CellLiteral(int index) const {
    const Cell cell = grid_.At(index);
    return cell == Cell::Unknown ? variableOf_[std::size_t(index)] : cell == Cell::Filled ? kTrue : kFalse;
  }

  // "Block b starts at or before p", in order encoding: false before its first start, true from its
  // last. Blocks before the group have started before its cells, blocks after it start after them.
  int StartsBy(int b, int p) const {
    if (b < group_.firstBlock) return kTrue;
    if (b >= group_.endBlock) return kFalse;
    const BlockRange r = (*ranges_)[b];
    if (p < r.firstStart) return kFalse;
    if (p >= r.lastStart) return kTrue;
    return firstVar_[b - group_.firstBlock] + (p - r.firstStart);
  }

  void Add(std::initializer_list<int> clause) {
    for (const int literal : clause)
      if (literal == kTrue) return;
    for (const int literal : clause)
      if (literal != kFalse) solver_.add(literal);
    solver_.add(0);
  }

  void EncodeGroup(const LineGroup& group) {
    group_ = group;
    const LineClue& clue = grid_.ClueOf(group.line);
    ranges_ = &grid_.RangesOf(group.line);
    firstVar_.clear();
    for (int b = group.firstBlock; b < group.endBlock; ++b) {
      firstVar_.push_back(next_);
      next_ += (*ranges_)[b].lastStart - (*ranges_)[b].firstStart;
    }
    for (int b = group.firstBlock; b < group.endBlock; ++b) {
      const BlockRange r = (*ranges_)[b];
      for (int p = r.firstStart; p < r.lastStart; ++p) {
        Add({-StartsBy(b, p), StartsBy(b, p + 1)});
        if (b > group.firstBlock) Add({-StartsBy(b, p), StartsBy(b - 1, p - clue[b - 1] - 1)});
      }
    }
    EncodeCells(clue);
  }

  // A cell is empty when no block covers it, that is when no block has started by it but not by it
  // less the block's length; it is filled when the last block started by it is still running. Only
  // the blocks from `running` to `started` may cover cell i: those before have ended, those after not
  // begun. No variables of their own: the clauses name the start variables alone.
  void EncodeCells(const LineClue& clue) {
    const std::vector<BlockRange>& ranges = *ranges_;
    int running = group_.firstBlock, started = group_.firstBlock - 1;
    for (int i = group_.firstCell; i < group_.endCell; ++i) {
      while (running < group_.endBlock && ranges[running].lastStart + clue[running] <= i) ++running;
      while (started + 1 < group_.endBlock && ranges[started + 1].firstStart <= i) ++started;
      const int cell = CellLiteral(grid_.CellOf(group_.line, i));
      for (int b = running; b <= started; ++b) Add({-StartsBy(b, i), StartsBy(b, i - clue[b]), cell});
      if (cell == kFalse) continue;
      Add({-cell, StartsBy(running, i)});  // the block before `running` has ended
      for (int b = running; b <= started; ++b)
        Add({-cell, -StartsBy(b, i), StartsBy(b + 1, i), -StartsBy(b, i - clue[b])});
    }
  }

  const GridLogic& grid_;
  const Region& region_;
  std::vector<int>& variableOf_;
  int next_ = 1;
  CaDiCaL::Solver solver_;
  LineGroup group_{};
  const std::vector<BlockRange>* ranges_ = nullptr;
  std::vector<int> firstVar_;  // by block of the group
  std::vector<int> model_;     // by variable
};

// CaDiCaL's memory for one region grows with its variables, by about this much each with the
// clauses of this encoding (measured on dithered pictures of 120 x 100 to 150 x 150 cells: 190 MB
// for 350,000 variables, 264 MB for 490,000), and the whole solve should stay within 256 MB.
constexpr long long kSatBytesPerVariable = 550;
constexpr long long kMostSatBytes = 200ll << 20;

}  // namespace

bool SatFits(const GridLogic& grid, const std::vector<Region>& regions) {
  for (const Region& region : regions)
    if (SatVariableCount(grid, region) * kSatBytesPerVariable > kMostSatBytes) return false;
  return true;
}

long long SatVariableCount(const GridLogic& grid, const Region& region) {
  long long count = (long long)region.cells.size();
  for (const LineGroup& group : region.groups)
    for (int b = group.firstBlock; b < group.endBlock; ++b)
      count += grid.RangesOf(group.line)[b].lastStart - grid.RangesOf(group.line)[b].firstStart;
  return count;
}

std::vector<Solution> SatAnswers(const GridLogic& grid, const std::vector<Region>& regions, const Solution* goal,
                                 const SolveDeadline& deadline) {
  // The first answer is the goal, or each region's first answer; the second takes another answer
  // wherever a region has one, kept aside in `others` until every region is decided.
  Solution first = goal != nullptr ? *goal : grid.ToSolution();
  Solution others = first;
  std::vector<const Region*> differing;
  std::vector<int> variableOf(std::size_t(grid.CellCount()), 0);
  for (const Region& region : regions) {
    Encoding encoding(grid, region, variableOf);
    const int found = encoding.Solve(goal, deadline);
    if (found == 0) throw SolveStopped{};
    if (found != kSatisfiable) return {};
    if (goal == nullptr) encoding.Read(first);
    encoding.ExcludeAnswer();
    const int other = encoding.Solve(nullptr, deadline);
    if (other == kSatisfiable) {
      encoding.Read(others);
      differing.push_back(&region);
    } else if (other == 0) {
      // Beside the goal, one other answer is enough; without it the regions left have none yet.
      if (goal == nullptr || differing.empty()) throw SolveStopped{};
      break;
    }
  }
  std::vector<Solution> answers;
  if (goal == nullptr) answers.push_back(first);
  if (!differing.empty()) {
    Solution second = first;
    for (const Region* region : differing)
      for (const int cell : region->cells) second.cells[std::size_t(cell)] = others.cells[std::size_t(cell)];
    answers.push_back(std::move(second));
  }
  return answers;
}

}  // namespace talvek
