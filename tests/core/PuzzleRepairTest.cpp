/*
 * Drives the repair of grids whose clues line logic cannot settle: RepairPuzzle flips cells until
 * the solver's verdict on the new clues is LINE. Successful reports go through ExpectSoundRepair,
 * which rebuilds the repaired grid from the flips and solves it again instead of trusting the
 * report. CheckedRepair and PruneFlips are also called directly; they take flips as cell indexes,
 * row * cols + col, while reports carry column and row. The noisy grids come from fixed seeds, and
 * the tests check that a grid has the verdict they rely on before they judge its repair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "nonogram/PuzzleSolver.h"
#include "repair/CheckedRepair.h"
#include "repair/FlippedPuzzle.h"
#include "repair/PruneFlips.h"
#include "repair/PuzzleRepair.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

using test::SolutionOfRows;

// The grid is taken by value, so the caller's copy stays as it was. A cell listed twice would flip
// back to its old value.
Solution Flipped(Solution grid, const std::vector<CellPosition>& flips) {
  for (const CellPosition& cell : flips) grid.At(cell.col, cell.row) ^= 1;
  return grid;
}

// What every repair must be: the grid with exactly the reported flips, which the solver finds LINE,
// at the reported cost.
void ExpectSoundRepair(const Solution& grid, const std::vector<float>& costs, const RepairReport& report) {
  // A fatal failure here leaves this helper only; the calling test runs on.
  ASSERT_EQ(report.verdict, Verdict::LINE);
  EXPECT_FALSE(report.cancelled);
  EXPECT_EQ(report.repaired, Flipped(grid, report.flips));
  // The clues are taken afresh from the repaired grid, so this verdict does not depend on the one
  // in the report.
  EXPECT_EQ(SolveNonogram(NonogramOf(report.repaired)).verdict, Verdict::LINE);
  // Without costs a flip counts as 1. With them, cell {0, 1} of a grid 2 wide is index 1 * 2 + 0 =
  // 2, so costs {0.9, 0.8, 0.1, 0.7} give 0.1.
  double cost = 0;
  for (const CellPosition& cell : report.flips)
    cost += costs.empty() ? 1.0 : costs[std::size_t(cell.row * grid.cols + cell.col)];
  EXPECT_DOUBLE_EQ(report.cost, cost);
}

struct RepairCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<float> costs;  // row by row; none for equal costs
  Verdict before;
  std::size_t flipCount;
  // Written {col, row}. Left empty, only the number of flips is checked.
  std::vector<CellPosition> flips;  // the cells that must flip, where the costs decide
};

TEST(PuzzleRepairTest, FlipsFewCheapCellsUntilLogicAloneSolvesThePuzzle) {
  const std::vector<std::string> swap = {"#.", ".#"};
  // In the swap every clue is 1, so the other diagonal fits as well. Filling the top right cell
  // gives rows 2, 1 and columns 1, 2, which have one answer. With the first costs the cheapest is
  // index 2, column 0 of row 1; with the second it is index 1, column 1 of row 0.
  const RepairCase cases[] = {
      {"a 2 x 2 swap: one flip of any cell", swap, {}, Verdict::MULT, 1, {}},
      {"the costs decide which cell of the swap flips", swap, {0.9f, 0.8f, 0.1f, 0.7f}, Verdict::MULT, 1, {{0, 1}}},
      {"and again with other costs", swap, {0.6f, 0.2f, 0.5f, 0.3f}, Verdict::MULT, 1, {{1, 0}}},
      {"one answer, but logic stalls",
       {"#.....", "#..###", ".##.#.", "#....#", ".####.", ".#...#"},
       {},
       Verdict::BRANCH,
       1,
       {}},
      {"logic alone solves it already", {".#.", "###", ".#."}, {}, Verdict::LINE, 0, {}},
      {"an empty grid", {"...", "..."}, {}, Verdict::LINE, 0, {}},
      {"an all-filled grid", {"###", "###"}, {}, Verdict::LINE, 0, {}},
      {"no cells at all", {}, {}, Verdict::LINE, 0, {}},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Solution grid = SolutionOfRows(c.rows);
    // Confirms the starting verdict, so that a case expecting a flip really starts from a puzzle
    // that needs one.
    EXPECT_EQ(SolveNonogram(NonogramOf(grid)).verdict, c.before);
    const RepairReport report = RepairPuzzle(grid, c.costs);
    ExpectSoundRepair(grid, c.costs, report);
    EXPECT_EQ(report.flips.size(), c.flipCount);
    // With equal costs several cells may serve equally well, so a position is compared only where
    // the case names one.
    if (!c.flips.empty()) {
      EXPECT_EQ(report.flips, c.flips);
    }
  }
}

// A noisy grid, like a photograph thresholded: several answers, and far from line logic.
Solution NoisyGrid(int cols, int rows, unsigned seed) {
  std::mt19937 random(seed);
  Solution grid(cols, rows);
  // Fills about 45 cells in 100. The output of std::mt19937 is fixed by the standard, and plain
  // modulo keeps it so; the standard distributions may give other values from one library to the
  // next.
  for (std::uint8_t& cell : grid.cells) cell = random() % 100 < 45 ? 1 : 0;
  return grid;
}

TEST(PuzzleRepairTest, RepairsANoisyGridTheSameWayEveryTime) {
  const Solution grid = NoisyGrid(20, 15, 7);
  std::vector<float> costs;
  std::mt19937 random(8);
  // Costs run from 0 to 0.999 in steps of 0.001, so a flip may cost nothing and two cells may cost
  // the same.
  for (std::size_t i = 0; i < grid.cells.size(); ++i) costs.push_back(float(random() % 1000) / 1000.0f);
  ASSERT_EQ(SolveNonogram(NonogramOf(grid)).verdict, Verdict::MULT);

  const RepairReport first = RepairPuzzle(grid, costs);
  ExpectSoundRepair(grid, costs, first);
  EXPECT_FALSE(first.flips.empty());
  // None of the flips could be left out.
  for (const CellPosition& cell : first.flips) {
    // Takes back one flip at a time and expects the puzzle to stop being LINE. This shows that no
    // single flip is spare, not that the repair is the smallest possible.
    std::vector<CellPosition> fewer = first.flips;
    std::erase(fewer, cell);
    EXPECT_NE(SolveNonogram(NonogramOf(Flipped(grid, fewer))).verdict, Verdict::LINE) << cell.col << "," << cell.row;
  }
  // The same grid and costs must give the same flips in the same order, since the vectors are
  // compared element by element.
  const RepairReport second = RepairPuzzle(grid, costs);
  EXPECT_EQ(second.flips, first.flips);
  EXPECT_EQ(second.repaired, first.repaired);
}

TEST(PuzzleRepairTest, NeverFlipsAKeptCell) {
  const Solution swap = SolutionOfRows({"#.", ".#"});
  // The cheapest cell kept: the next cheapest flips.
  const std::vector<float> costs = {0.9f, 0.8f, 0.1f, 0.7f};
  // The flags run row by row like the costs. Index 2, the cheapest at 0.1, is kept, so the flip
  // moves to index 3 at 0.7, which is column 1 of row 1.
  const std::vector<std::uint8_t> keepCheapest = {0, 0, 1, 0};
  const RepairReport kept = RepairPuzzle(swap, costs, {}, {.keep = keepCheapest, .progress = {}});
  ExpectSoundRepair(swap, costs, kept);
  EXPECT_EQ(kept.flips, (std::vector<CellPosition>{{1, 1}}));

  // With no cell free to flip the repair gives up as UNKNOWN without counting as cancelled. All
  // four cells stay open, because a line of two cells with clue 1 fits both ways.
  const std::vector<std::uint8_t> keepAll(4, 1);
  const RepairReport none = RepairPuzzle(swap, costs, {}, {.keep = keepAll, .progress = {}});
  EXPECT_EQ(none.verdict, Verdict::UNKNOWN);
  EXPECT_FALSE(none.cancelled);
  EXPECT_TRUE(none.flips.empty());
  EXPECT_EQ(none.openCells, 4);

  // A noisy grid with a band of rows kept: the repair goes round it.
  const Solution noisy = NoisyGrid(20, 15, 7);
  // Rows 6 and 7 of a grid 20 wide are indexes 120 to 159.
  std::vector<std::uint8_t> band(noisy.cells.size(), 0);
  for (int row = 6; row < 8; ++row)
    for (int col = 0; col < noisy.cols; ++col) band[std::size_t(row * noisy.cols + col)] = 1;
  const RepairReport around = RepairPuzzle(noisy, {}, {}, {.keep = band, .progress = {}});
  ExpectSoundRepair(noisy, {}, around);
  for (const CellPosition& cell : around.flips) EXPECT_TRUE(cell.row < 6 || cell.row >= 8) << cell.row;
}

TEST(PuzzleRepairTest, TellsItsProgressAndStopsWhenCancelledFromIt) {
  const Solution grid = NoisyGrid(20, 15, 7);
  // The count of cells line logic leaves open in the untouched grid, which the first progress
  // report must repeat.
  const int openAtFirst = int(SolveNonogram(NonogramOf(grid)).openAfterLineLogic.size());
  std::vector<RepairProgress> told;
  const RepairReport report = RepairPuzzle(
      grid, {}, {}, {.keep = {}, .progress = [&](const RepairProgress& progress) { told.push_back(progress); }});
  ExpectSoundRepair(grid, {}, report);
  // At least two reports: one before the first flip and one with nothing left open.
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front().openCells, openAtFirst);
  EXPECT_EQ(told.front().flips, 0);
  EXPECT_EQ(told.front().attempt, 1);
  EXPECT_GT(told.front().attempts, 1);
  EXPECT_EQ(told.back().openCells, 0);
  // The flip counts must run 0, 1, 2 and so on without a gap or a restart, while the time may
  // stand still between two reports but not go back.
  for (std::size_t i = 1; i < told.size(); ++i) {
    EXPECT_EQ(told[i].flips, told[i - 1].flips + 1);
    EXPECT_GE(told[i].seconds, told[i - 1].seconds);
  }

  // The flag is raised inside the first progress call, before a flip is made. The repair must
  // notice it before it reports again, so there is one call and the open cells are still those of
  // the start.
  std::atomic<bool> cancel{false};
  int calls = 0;
  const RepairReport cancelled =
      RepairPuzzle(grid, {}, {.cancel = &cancel}, {.keep = {}, .progress = [&](const RepairProgress&) {
                                                     ++calls;
                                                     cancel = true;
                                                   }});
  EXPECT_EQ(cancelled.verdict, Verdict::UNKNOWN);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cancelled.openCells, openAtFirst);
}

// Does the work of Flipped for cell indexes, the form that CheckedRepair and PruneFlips use, and
// asks the solver directly.
bool LineAlone(const Solution& grid, const std::vector<int>& flips) {
  Solution flipped = grid;
  for (const int cell : flips) flipped.cells[std::size_t(cell)] ^= 1;
  return SolveNonogram(NonogramOf(flipped)).verdict == Verdict::LINE;
}

TEST(PuzzleRepairTest, ReportsARepairOnlyWhenTheSolverFindsItLineAlone) {
  const Solution grid = NoisyGrid(20, 15, 7);
  const SolveDeadline deadline({});
  const std::vector<int> none;
  // In a grid 20 wide these are column 3 of row 0, columns 0 and 1 of row 2, and column 17 of row
  // 8.
  const std::vector<int> some = {3, 40, 41, 177};
  // Both lists must really fail to repair the grid, or the refusals expected below would prove
  // nothing.
  ASSERT_FALSE(LineAlone(grid, none));
  ASSERT_FALSE(LineAlone(grid, some));
  for (const std::vector<int>* flips : {&none, &some}) {
    const RepairReport report = CheckedRepair(grid, *flips, {}, {}, deadline);
    EXPECT_EQ(report.verdict, Verdict::UNKNOWN);
    EXPECT_TRUE(report.flips.empty());
    EXPECT_EQ(report.repaired, Solution());
  }
  // A good repair, its flips in any order, is reported with its flipped grid and its cost.
  const RepairReport found = RepairPuzzle(grid, {});
  ASSERT_EQ(found.verdict, Verdict::LINE);
  std::vector<int> flips;
  // Inserting at the front reverses the reported order, so the last comparison holds only if
  // CheckedRepair restores that order itself.
  for (const CellPosition& cell : found.flips) flips.insert(flips.begin(), cell.row * grid.cols + cell.col);
  std::vector<float> costs(grid.cells.size(), 0.5f);
  const RepairReport checked = CheckedRepair(grid, flips, costs, {}, deadline);
  ExpectSoundRepair(grid, costs, checked);
  EXPECT_EQ(checked.flips, found.flips);
}

TEST(PuzzleRepairTest, PruningTakesBackTheDearerOfTwoFlipsEitherOfWhichRepairs) {
  // Either flip of the top row alone repairs the swap, and both together do too.
  const Solution swap = SolutionOfRows({"#.", ".#"});
  // Cells 0 and 1 cost 0.9 and 0.1. Keeping either one alone would solve the swap, so only the
  // costs decide that 0 is taken back and 1 stays, whichever was flipped first.
  const std::vector<float> costs = {0.9f, 0.1f, 0.5f, 0.5f};
  ASSERT_TRUE(LineAlone(swap, {0, 1}));
  for (const std::vector<int>& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
    FlippedPuzzle puzzle(swap);
    // The flips are made before pruning, and PruneFlips undoes the spare ones in the puzzle
    // itself: the grid checked below holds the flip of cell 1 alone.
    for (const int cell : order) puzzle.Flip(cell);
    EXPECT_EQ(PruneFlips(puzzle, order, costs, SolveDeadline({})), std::vector<int>{1});
    EXPECT_EQ(puzzle.Grid(), SolutionOfRows({"##", ".#"}));
  }
}

// Flips of the grid's repair, and extra ones that keep it solved by line logic alone.
std::vector<int> RepairWithExtraFlips(const Solution& grid) {
  const RepairReport repair = RepairPuzzle(grid, {});
  std::vector<int> flips;
  for (const CellPosition& cell : repair.flips) flips.push_back(cell.row * grid.cols + cell.col);
  std::mt19937 random(5);
  // Stops at six extra flips or after 400 draws, whichever comes first; a draw that is skipped or
  // rejected counts too.
  for (int tries = 0, extra = 0; tries < 400 && extra < 6; ++tries) {
    const int cell = int(random() % grid.cells.size());
    // A cell already in the list would be flipped twice, which undoes it.
    if (std::find(flips.begin(), flips.end(), cell) != flips.end()) continue;
    flips.push_back(cell);
    if (LineAlone(grid, flips)) {
      ++extra;
    } else {
      // Dropping the failed cell keeps the list solvable by line logic before the next draw.
      flips.pop_back();
    }
  }
  return flips;
}

TEST(PuzzleRepairTest, PruningLeavesNoFlipThatCanGoWhateverTheOrder) {
  const Solution grid = NoisyGrid(20, 15, 11);
  const std::vector<int> flips = RepairWithExtraFlips(grid);
  const RepairReport repair = RepairPuzzle(grid, {});
  // Without at least one extra flip, pruning would have nothing to take back and the loop would
  // test nothing.
  ASSERT_GT(flips.size(), repair.flips.size());
  // Costs in several orders, so that the flips are taken back in several orders.
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<float> costs;
    for (std::size_t i = 0; i < grid.cells.size(); ++i) costs.push_back(float(random() % 1000) / 1000.0f);
    FlippedPuzzle puzzle(grid);
    for (const int cell : flips) puzzle.Flip(cell);
    const std::vector<int> kept = PruneFlips(puzzle, flips, costs, SolveDeadline({}));
    EXPECT_LT(kept.size(), flips.size());
    ASSERT_TRUE(LineAlone(grid, kept));
    // Each remaining flip must be needed given the others. Different costs may leave different
    // sets, so the sets are not compared with each other.
    for (const int cell : kept) {
      std::vector<int> fewer = kept;
      std::erase(fewer, cell);
      EXPECT_FALSE(LineAlone(grid, fewer)) << cell;
    }
  }
}

TEST(PuzzleRepairTest, StopsWhenTheBudgetIsSpentOrTheCallerCancels) {
  const Solution grid = NoisyGrid(60, 50, 3);
  // A spent budget and a cancel both end as UNKNOWN; the cancelled flag is what tells them apart.
  // Neither may leave flips in the report.
  const RepairReport spent = RepairPuzzle(grid, {}, {.budget = std::chrono::milliseconds(0)});
  EXPECT_EQ(spent.verdict, Verdict::UNKNOWN);
  EXPECT_FALSE(spent.cancelled);
  EXPECT_TRUE(spent.flips.empty());
  EXPECT_EQ(spent.repaired, Solution());

  const std::atomic<bool> cancel{true};
  const RepairReport cancelled = RepairPuzzle(grid, {}, {.cancel = &cancel});
  EXPECT_EQ(cancelled.verdict, Verdict::UNKNOWN);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_TRUE(cancelled.flips.empty());
}

}  // namespace
}  // namespace talvek
