#include "nonogram/PuzzleSolver.h"

#include "nonogram/Difficulty.h"
#include "nonogram/GridLogic.h"
#include "nonogram/NearbyAnswer.h"
#include "nonogram/Probing.h"
#include "nonogram/Regions.h"
#include "nonogram/SatAnswers.h"
#include "nonogram/Search.h"
#include "nonogram/SolveDeadline.h"

namespace talvek {

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::LINE:
      return "LINE";
    case Verdict::BRANCH:
      return "BRANCH";
    case Verdict::MULT:
      return "MULT";
    case Verdict::NONE:
      return "NONE";
    case Verdict::UNKNOWN:
      break;
  }
  return "UNKNOWN";
}

namespace {

// Each filled cell counts once in its row's clue and once in its column's: totals that differ
// leave no answer, and neither line logic nor SAT sees that quickly.
bool TotalsAgree(const Nonogram& puzzle) {
  const auto total = [](const std::vector<LineClue>& clues) {
    long long sum = 0;
    for (const LineClue& clue : clues)
      for (const int run : clue) sum += run;
    return sum;
  };
  return total(puzzle.rowClues) == total(puzzle.colClues);
}

std::vector<CellPosition> UnknownCells(const GridLogic& grid) {
  std::vector<CellPosition> cells;
  for (int index = 0; index < grid.CellCount(); ++index)
    if (grid.At(index) == Cell::Unknown) cells.push_back({index % grid.Cols(), index / grid.Cols()});
  return cells;
}

std::vector<CellPosition> DifferingCells(const Solution& a, const Solution& b) {
  std::vector<CellPosition> cells;
  for (int row = 0; row < a.rows; ++row)
    for (int col = 0; col < a.cols; ++col)
      if (a.At(col, row) != b.At(col, row)) cells.push_back({col, row});
  return cells;
}

// After line logic stalls: no answer, one, or two. The report says NONE until an answer is found.
void Decide(GridLogic& grid, const Nonogram& puzzle, const SolveDeadline& deadline, SolveReport& report) {
  const Solution* goal = puzzle.goal && Satisfies(puzzle, *puzzle.goal) ? &*puzzle.goal : nullptr;
  if (!Probe(grid, deadline)) return;
  std::vector<Solution> answers;
  const bool probed = grid.Unknowns() == 0;
  if (probed) {
    answers = SearchAnswers(grid, goal, deadline);  // it only reads the answer off
  } else {
    const std::vector<Region> regions = SplitRegions(grid);
    for (const Region& region : regions)
      if (!CountsAgree(grid, region)) return;
    // SAT decides the regions left, one at a time; where a region is too large for it, another
    // answer may still lie near the goal, and search is the last resort.
    if (SatFits(grid, regions)) {
      answers = SatAnswers(grid, regions, goal, deadline);
    } else if (std::optional<Solution> nearby = goal != nullptr ? NearbyAnswer(grid, *goal, deadline) : std::nullopt) {
      answers.push_back(std::move(*nearby));
    } else {
      answers = SearchAnswers(grid, goal, deadline);
    }
  }
  if (goal != nullptr) answers.insert(answers.begin(), *goal);
  if (answers.empty()) return;
  if (answers.size() == 1) {
    report.verdict = Verdict::BRANCH;
    const double openShare = double(report.openAfterLineLogic.size()) / double(grid.CellCount());
    report.level = DifficultyLevel({probed ? Reasoning::Probing : Reasoning::Search, 0, openShare});
  } else {
    report.verdict = Verdict::MULT;
    report.differing = DifferingCells(answers[0], answers[1]);
  }
  report.answers = std::move(answers);
}

// Each stage says NONE as soon as it finds a contradiction.
void Judge(const Nonogram& puzzle, const SolveDeadline& deadline, SolveReport& report) {
  report.verdict = Verdict::NONE;
  if (!TotalsAgree(puzzle)) return;
  GridLogic grid(puzzle);
  if (!grid.Propagate(deadline)) return;
  if (grid.Unknowns() == 0) {
    report.verdict = Verdict::LINE;
    report.answers.push_back(grid.ToSolution());
    report.level =
        DifficultyLevel({OverlapSettles(puzzle) ? Reasoning::Overlap : Reasoning::LineLogic, grid.Passes(), 0});
    return;
  }
  report.openAfterLineLogic = UnknownCells(grid);
  Decide(grid, puzzle, deadline, report);
}

}  // namespace

SolveReport SolveNonogram(const Nonogram& puzzle, const SolveLimits& limits) {
  const SolveDeadline deadline(limits);
  SolveReport report;
  try {
    Judge(puzzle, deadline, report);
  } catch (const SolveStopped&) {
    report = SolveReport{};
    report.cancelled = deadline.Cancelled();
  }
  report.seconds = deadline.Seconds();
  return report;
}

}  // namespace talvek
