#include "repair/PuzzleRepair.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "nonogram/SolveDeadline.h"
#include "platform/Cores.h"
#include "repair/CheckedRepair.h"
#include "repair/FlippedPuzzle.h"
#include "repair/OpenCellGreedy.h"
#include "repair/PruneFlips.h"
#include "repair/RepairWorkers.h"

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

// An open cell weighs as much as so many cells of room for a block to move.
constexpr int kOpenCellWeight = 8;

// One way of scoring a flip. The repair tries them in turn until one finds a repair: on some kinds
// of picture each finds repairs the one before misses (the room of the blocks leads thin strokes
// to a repair in far fewer flips, and misses one of thick sparse strokes that open cells alone
// find; without the costs, scattered shapes need fewer flips).
struct Scoring {
  bool blockRoom;  // the room of the blocks counts beside the open cells
  bool costs;      // the gain is weighed against the flip's cost
};
constexpr Scoring kScorings[] = {{true, true}, {false, true}, {false, false}, {true, false}};
// The ways of scoring, then the plain greedy over the open cells, which on small puzzles of thin
// rings finds repairs of fewer flips than they do.
constexpr int kAttempts = int(std::size(kScorings)) + 1;

// The flips a way of scoring may try, for each cell of the grid, before it gives up: those that
// repair try 2 to 10; those that go on past 16 seldom end in a repair, and take long.
constexpr std::size_t kTrialsPerCell = 16;

std::size_t TrialsFor(int cells) { return kTrialsPerCell * std::size_t(cells); }

// How a candidate's score was found. Line logic that starts from the cells known before the flip,
// but for the two lines it changes, settles at least what it settles from nothing (the flipped
// grid answers those cells too), so its gain is a bound on the true one, found in far fewer line
// solves.
enum class Scored { Stale, Bound, Exact };

struct Candidate {
  double score;
  int gain;  // how much nearer line logic came to solving the puzzle, when it was scored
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
  Repairer(const Solution& grid, std::span<const float> costs, const RepairOptions& options, int attempt,
           const SolveDeadline& deadline)
      : costs_(costs),
        options_(options),
        scoring_(kScorings[attempt - 1]),
        attempt_(attempt),
        deadline_(deadline),
        puzzles_(std::min<std::size_t>(platform::UsableCores(), kRescoreBatch), FlippedPuzzle(grid)),
        workers_(puzzles_.size()),
        flipped_(grid.cells.size(), 0),
        queued_(grid.cells.size(), 0) {}

  // The cells to flip, or nothing when no repair was found.
  std::optional<std::vector<int>> Run() {
    Settle();
    // Room for the flips that pruning takes back.
    const int limit = MaxRepairFlips(puzzles_[0].CellCount());
    const std::size_t trials = TrialsFor(puzzles_[0].CellCount());
    while (!open_.empty()) {
      if (int(flips_.size()) >= 2 * limit || trials_ > trials) return std::nullopt;
      ++round_;
      reach_ = 1;
      AddCandidates();
      const std::optional<Candidate> best = Choose();
      if (!best) return std::nullopt;
      Apply(best->cell);
    }
    std::vector<int> kept = PruneFlips(puzzles_[0], flips_, costs_, deadline_);
    if (int(kept.size()) > limit) {
      tooManyFlips_ = int(kept.size());
      return std::nullopt;
    }
    return kept;
  }

  int FewestOpen() const { return fewestOpen_; }
  int TooManyFlips() const { return tooManyFlips_; }
  const Solution& Grid() const { return puzzles_[0].Grid(); }
  double CostOf(int cell) const { return costs_.empty() ? 1.0 : double(costs_[std::size_t(cell)]); }

 private:
  bool Kept(int cell) const { return !options_.keep.empty() && options_.keep[std::size_t(cell)] != 0; }

  int Measured(FlippedPuzzle::Openness openness) const {
    return scoring_.blockRoom ? kOpenCellWeight * openness.open + openness.room : openness.open;
  }

  double Score(int gain, int cell) const {
    const double cost = (scoring_.costs ? CostOf(cell) : 1.0) + kCostFloor;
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
    trials_ += cells.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int gain = openness_ - opens[i];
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
    FlippedPuzzle::Openness openness{};
    open_ = puzzles_[0].OpenCells(deadline_, openness);
    openness_ = Measured(openness);
    std::vector<std::uint8_t> known(Grid().cells.size(), 1);
    for (const int cell : open_) known[std::size_t(cell)] = 0;
    workers_.Run(puzzles_.size(), [&](std::size_t thread) { puzzles_[thread].SetKnown(known); });
    fewestOpen_ = std::min(fewestOpen_, int(open_.size()));
    if (options_.progress)
      options_.progress({int(open_.size()), int(flips_.size()), deadline_.Seconds(), attempt_, kAttempts});
  }

  // For each cell, the open cells after flipping it alone (or, not `exact`, their bound), the cells
  // shared out between threads.
  std::vector<int> OpenCountsAfterFlipping(const std::vector<int>& cells, bool exact) {
    std::vector<int> opens(cells.size(), 0);
    const std::size_t threads = std::min(puzzles_.size(), cells.size());
    workers_.Run(threads, [&](std::size_t thread) {
      FlippedPuzzle& puzzle = puzzles_[thread];
      for (std::size_t i = thread; i < cells.size(); i += threads) {
        puzzle.Flip(cells[i]);
        opens[i] = Measured(exact ? puzzle.Measure(deadline_) : puzzle.MeasureFrom(cells[i], deadline_));
        puzzle.Flip(cells[i]);
      }
    });
    return opens;
  }

  std::span<const float> costs_;
  const RepairOptions& options_;
  const Scoring scoring_;
  const int attempt_;  // from 1, in kScorings
  const SolveDeadline& deadline_;
  std::vector<FlippedPuzzle> puzzles_;  // the same grid, one for each thread
  RepairWorkers workers_;
  std::vector<std::uint8_t> flipped_;
  std::vector<std::uint8_t> queued_;
  std::vector<int> flips_;
  std::vector<int> open_;
  int openness_ = 0;              // of the grid as it stands
  std::vector<Candidate> queue_;  // a heap, best at the front
  int round_ = 0;
  int reach_ = 1;
  int lastGain_ = 0;
  int refreshedRound_ = 0;
  int fewestOpen_ = std::numeric_limits<int>::max();
  int tooManyFlips_ = 0;
  std::size_t trials_ = 0;  // flips tried
};

// The last attempt: the plain greedy, its flips pruned and held to the limit as the search's are.
std::optional<std::vector<int>> GreedyRepair(const Solution& grid, std::span<const float> costs,
                                             const RepairOptions& options, const SolveDeadline& deadline,
                                             int& tooManyFlips) {
  FlippedPuzzle puzzle(grid);
  const int limit = MaxRepairFlips(int(grid.cells.size()));
  if (options.progress)
    options.progress({int(puzzle.OpenCells(deadline).size()), 0, deadline.Seconds(), kAttempts, kAttempts});
  const std::optional<std::vector<int>> flips =
      OpenCellGreedy(puzzle, options.keep, std::size_t(2 * limit), TrialsFor(int(grid.cells.size())), deadline);
  if (!flips) return std::nullopt;
  std::vector<int> kept = PruneFlips(puzzle, *flips, costs, deadline);
  if (int(kept.size()) > limit) {
    tooManyFlips = int(kept.size());
    return std::nullopt;
  }
  return kept;
}

}  // namespace

int MaxRepairFlips(int cells) { return std::max(1, cells * 3 / 100); }

RepairReport RepairPuzzle(const Solution& grid, std::span<const float> costs, const SolveLimits& limits,
                          const RepairOptions& options) {
  if (!options.keep.empty() && options.keep.size() != grid.cells.size())
    throw std::invalid_argument("the keep mask does not match the grid");
  const SolveDeadline deadline(limits);
  RepairReport report;
  int fewestOpen = int(grid.cells.size()), tooManyFlips = 0;
  const auto fewer = [&](int flips) {
    if (flips > 0) tooManyFlips = tooManyFlips == 0 ? flips : std::min(tooManyFlips, flips);
  };
  try {
    for (int attempt = 1; attempt <= int(std::size(kScorings)) && report.verdict != Verdict::LINE; ++attempt) {
      Repairer repairer(grid, costs, options, attempt, deadline);
      std::optional<std::vector<int>> flips;
      try {
        flips = repairer.Run();
      } catch (const SolveStopped&) {
        fewestOpen = std::min(fewestOpen, repairer.FewestOpen());
        throw;
      }
      fewestOpen = std::min(fewestOpen, repairer.FewestOpen());
      fewer(repairer.TooManyFlips());
      if (flips) report = CheckedRepair(grid, std::move(*flips), costs, limits, deadline);
    }
    if (report.verdict != Verdict::LINE) {
      int greedyTooMany = 0;
      if (std::optional<std::vector<int>> flips = GreedyRepair(grid, costs, options, deadline, greedyTooMany))
        report = CheckedRepair(grid, std::move(*flips), costs, limits, deadline);
      fewer(greedyTooMany);
    }
  } catch (const SolveStopped&) {
  }
  if (report.verdict != Verdict::LINE) {
    report.openCells = fewestOpen;
    report.tooManyFlips = tooManyFlips;
  }
  report.cancelled = deadline.Cancelled();
  report.seconds = deadline.Seconds();
  return report;
}

}  // namespace talvek
