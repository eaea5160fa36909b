#include "repair/PuzzleRepair.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "nonogram/SolveDeadline.h"
#include "platform/Cores.h"
#include "repair/FlippedPuzzle.h"

namespace talvek {

namespace {

// Candidates scored again together, at most; fixed, so that the repair does not depend on the
// machine's processors.
constexpr std::size_t kRescoreBatch = 4;
// Added to every cost in a score, so that a nearly free flip that settles little does not outrank
// one that settles much.
constexpr double kCostFloor = 0.25;
// How far along its row or column from an open cell a candidate may lie.
constexpr int kMaxReach = 3;
// Scores go stale as other flips settle cells, and some grow: when the best gain falls below this
// share of the last flip's, every candidate is scored again, at most once in so many rounds.
constexpr double kRefreshDrop = 0.3;
constexpr int kRefreshRounds = 30;
// When no flip settles anything, the stale candidates scored again at a time, the best by their
// stale scores first: late in a repair most of them settle nothing either.
constexpr std::size_t kWidenBatch = 256;

// How a candidate's score was found. Line logic that starts from the cells known before the flip,
// but for the two lines it changes, settles at least what it settles from nothing (the flipped
// grid answers those cells too), so its gain is a bound on the true one, found in far fewer line
// solves.
enum class Scored { Stale, Bound, Exact };

struct Candidate {
  double score;
  int gain;  // cells it settled when it was scored
  int cell;
  int round;  // when it was scored
  bool exact;

  Scored In(int round) const {
    if (this->round != round) return Scored::Stale;
    return exact ? Scored::Exact : Scored::Bound;
  }
};

// Best first: the highest score, then the lowest cell.
bool Worse(const Candidate& a, const Candidate& b) {
  return a.score < b.score || (a.score == b.score && a.cell > b.cell);
}

class Repairer {
 public:
  Repairer(const Solution& grid, std::span<const float> costs, const RepairOptions& options,
           const SolveDeadline& deadline)
      : costs_(costs),
        options_(options),
        deadline_(deadline),
        puzzles_(std::min<std::size_t>(platform::UsableCores(), kRescoreBatch), FlippedPuzzle(grid)),
        flipped_(grid.cells.size(), 0),
        queued_(grid.cells.size(), 0) {}

  // The cells to flip, or nothing when no repair was found.
  std::optional<std::vector<int>> Run() {
    Settle();
    // A tenth of the cells flipped is no longer the picture: a repair that needs more is not found.
    const int cap = std::max(8, puzzles_[0].CellCount() / 10);
    while (!open_.empty()) {
      if (int(flips_.size()) >= cap) return std::nullopt;
      ++round_;
      reach_ = 1;
      AddCandidates();
      const std::optional<Candidate> best = Choose();
      if (!best) return std::nullopt;
      Apply(best->cell);
    }
    Prune();
    return flips_;
  }

  const Solution& Grid() const { return puzzles_[0].Grid(); }
  int FewestOpen() const { return fewestOpen_; }
  double CostOf(int cell) const { return costs_.empty() ? 1.0 : double(costs_[std::size_t(cell)]); }

 private:
  bool Kept(int cell) const { return !options_.keep.empty() && options_.keep[std::size_t(cell)] != 0; }

  double Score(int gain, int cell) const {
    const double cost = CostOf(cell) + kCostFloor;
    return gain > 0 ? gain / cost : (gain - 1) * cost;
  }

  // The open cells and the cells within reach of them along their rows and columns that are not
  // candidates yet, with their bounds.
  void AddCandidates() {
    const Solution& grid = Grid();
    std::vector<int> added;
    const auto consider = [&](int col, int row) {
      if (col < 0 || row < 0 || col >= grid.cols || row >= grid.rows) return;
      const int cell = row * grid.cols + col;
      if (queued_[std::size_t(cell)] || flipped_[std::size_t(cell)] || Kept(cell)) return;
      queued_[std::size_t(cell)] = 1;
      added.push_back(cell);
    };
    for (const int cell : open_) {
      const int col = cell % grid.cols, row = cell / grid.cols;
      for (int d = -reach_; d <= reach_; ++d) {
        consider(col + d, row);
        consider(col, row + d);
      }
    }
    std::sort(added.begin(), added.end());
    ScoreAndQueue(added, false);
  }

  void ScoreAndQueue(const std::vector<int>& cells, bool exact) {
    const std::vector<int> opens = OpenCountsAfterFlipping(cells, exact);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int gain = int(open_.size()) - opens[i];
      queue_.push_back({Score(gain, cells[i]), gain, cells[i], round_, exact});
      std::push_heap(queue_.begin(), queue_.end(), Worse);
    }
  }

  // The candidate whose exact score of this round is at least every other's bound or stale score:
  // a stale one at the top gets its bound, a bound at the top its exact score. When no flip
  // settles anything, the stale candidates are scored again and then the reach grows, before the
  // best of them is taken all the same.
  std::optional<Candidate> Choose() {
    for (;;) {
      if (queue_.empty()) return std::nullopt;
      const Candidate& top = queue_.front();
      const Scored scored = top.In(round_);
      if (scored != Scored::Exact) {
        RescoreTop(scored);
        continue;
      }
      if (top.gain > 0 && top.gain < kRefreshDrop * lastGain_ && round_ - refreshedRound_ >= kRefreshRounds) {
        refreshedRound_ = round_;
        if (RescoreStale()) continue;
      }
      if (top.gain <= 0 && Widen()) continue;
      lastGain_ = top.gain;
      std::pop_heap(queue_.begin(), queue_.end(), Worse);
      const Candidate best = queue_.back();
      queue_.pop_back();
      return best;
    }
  }

  // The candidates at the top scored as `scored` go one step on, up to a batch of them.
  void RescoreTop(Scored scored) {
    std::vector<int> cells;
    while (!queue_.empty() && queue_.front().In(round_) == scored && cells.size() < kRescoreBatch) {
      std::pop_heap(queue_.begin(), queue_.end(), Worse);
      cells.push_back(queue_.back().cell);
      queue_.pop_back();
    }
    ScoreAndQueue(cells, scored == Scored::Bound);
  }

  // Gives the stale candidates their bounds, or only the `most` best of them by their stale scores;
  // false when there is none.
  bool RescoreStale(std::size_t most = std::numeric_limits<std::size_t>::max()) {
    std::vector<Candidate> stale;
    std::vector<Candidate> kept;
    for (const Candidate& candidate : queue_)
      (candidate.In(round_) == Scored::Stale ? stale : kept).push_back(candidate);
    if (stale.empty()) return false;
    if (stale.size() > most) {
      std::nth_element(stale.begin(), stale.begin() + std::ptrdiff_t(most), stale.end(),
                       [](const Candidate& a, const Candidate& b) { return Worse(b, a); });
      kept.insert(kept.end(), stale.begin() + std::ptrdiff_t(most), stale.end());
      stale.resize(most);
    }
    queue_ = std::move(kept);
    std::make_heap(queue_.begin(), queue_.end(), Worse);
    std::vector<int> cells;
    for (const Candidate& candidate : stale) cells.push_back(candidate.cell);
    std::sort(cells.begin(), cells.end());
    ScoreAndQueue(cells, false);
    return true;
  }

  // Gives the best stale candidates their bounds, or adds those a step further away; false when
  // neither is left.
  bool Widen() {
    if (RescoreStale(kWidenBatch)) return true;
    if (reach_ >= kMaxReach) return false;
    ++reach_;
    AddCandidates();
    return true;
  }

  void Apply(int cell) {
    for (FlippedPuzzle& puzzle : puzzles_) puzzle.Flip(cell);
    flipped_[std::size_t(cell)] = 1;
    flips_.push_back(cell);
    Settle();
  }

  // Line logic on the grid as it stands: the cells it leaves open, and those it knows.
  void Settle() {
    open_ = puzzles_[0].OpenCells(deadline_);
    known_.assign(Grid().cells.size(), 1);
    for (const int cell : open_) known_[std::size_t(cell)] = 0;
    fewestOpen_ = std::min(fewestOpen_, int(open_.size()));
    if (options_.progress) options_.progress({int(open_.size()), int(flips_.size()), deadline_.Seconds()});
  }

  // Takes back every flip the repair does as well without, the dearest first.
  void Prune() {
    std::vector<int> order = flips_;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return CostOf(a) > CostOf(b) || (CostOf(a) == CostOf(b) && a > b); });
    FlippedPuzzle& puzzle = puzzles_[0];
    for (const int cell : order) {
      puzzle.Flip(cell);
      if (puzzle.OpenCount(deadline_) == 0) {
        flips_.erase(std::find(flips_.begin(), flips_.end(), cell));
      } else {
        puzzle.Flip(cell);
      }
    }
  }

  // For each cell, the open cells after flipping it alone (or, not `exact`, their bound), the cells
  // shared out between threads.
  std::vector<int> OpenCountsAfterFlipping(const std::vector<int>& cells, bool exact) {
    std::vector<int> opens(cells.size(), 0);
    const std::size_t threads = std::min(puzzles_.size(), cells.size());
    std::vector<std::exception_ptr> failures(threads);
    const auto work = [&](std::size_t thread) {
      try {
        FlippedPuzzle& puzzle = puzzles_[thread];
        for (std::size_t i = thread; i < cells.size(); i += threads) {
          puzzle.Flip(cells[i]);
          opens[i] = exact ? puzzle.OpenCount(deadline_) : puzzle.OpenCountFrom(known_, cells[i], deadline_);
          puzzle.Flip(cells[i]);
        }
      } catch (...) {
        failures[thread] = std::current_exception();
      }
    };
    std::vector<std::thread> helpers;
    for (std::size_t thread = 1; thread < threads; ++thread) helpers.emplace_back(work, thread);
    if (threads > 0) work(0);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
    return opens;
  }

  std::span<const float> costs_;
  const RepairOptions& options_;
  const SolveDeadline& deadline_;
  std::vector<FlippedPuzzle> puzzles_;  // the same grid, one for each thread
  std::vector<std::uint8_t> flipped_;
  std::vector<std::uint8_t> queued_;
  std::vector<int> flips_;
  std::vector<int> open_;
  std::vector<std::uint8_t> known_;  // row by row: 1 where line logic knows the cell
  std::vector<Candidate> queue_;     // a heap, best at the front
  int round_ = 0;
  int reach_ = 1;
  int lastGain_ = 0;
  int refreshedRound_ = 0;
  int fewestOpen_ = std::numeric_limits<int>::max();
};

}  // namespace

RepairReport RepairPuzzle(const Solution& grid, std::span<const float> costs, const SolveLimits& limits,
                          const RepairOptions& options) {
  if (!options.keep.empty() && options.keep.size() != grid.cells.size())
    throw std::invalid_argument("the keep mask does not match the grid");
  const SolveDeadline deadline(limits);
  RepairReport report;
  Repairer repairer(grid, costs, options, deadline);
  try {
    if (const std::optional<std::vector<int>> flips = repairer.Run()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          limits.budget - std::chrono::duration<double>(deadline.Seconds()));
      const SolveReport check = SolveNonogram(NonogramOf(repairer.Grid()), {.budget = left, .cancel = limits.cancel});
      if (check.verdict == Verdict::LINE) {
        report.verdict = Verdict::LINE;
        report.repaired = repairer.Grid();
        std::vector<int> cells = *flips;
        std::sort(cells.begin(), cells.end());
        for (const int cell : cells) {
          report.flips.push_back({cell % grid.cols, cell / grid.cols});
          report.cost += repairer.CostOf(cell);
        }
      }
    }
  } catch (const SolveStopped&) {
  }
  if (report.verdict != Verdict::LINE) report.openCells = std::min(repairer.FewestOpen(), int(grid.cells.size()));
  report.cancelled = deadline.Cancelled();
  report.seconds = deadline.Seconds();
  return report;
}

}  // namespace talvek
