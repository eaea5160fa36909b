#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/PuzzleFileIo.h"
#include "nonogram/GridLogic.h"
#include "nonogram/NearbyAnswer.h"
#include "nonogram/Probing.h"
#include "nonogram/PuzzleSolver.h"
#include "nonogram/Regions.h"
#include "nonogram/SatAnswers.h"
#include "nonogram/Search.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

using test::SolutionOfRows;

Nonogram Clues(std::vector<LineClue> rows, std::vector<LineClue> cols) {
  Nonogram puzzle;
  puzzle.rowClues = std::move(rows);
  puzzle.colClues = std::move(cols);
  return puzzle;
}

Nonogram WithoutGoal(Nonogram puzzle) {
  puzzle.goal.reset();
  return puzzle;
}

Nonogram WithGoal(Nonogram puzzle, Solution goal) {
  puzzle.goal = std::move(goal);
  return puzzle;
}

// Two answers: the corners on one diagonal or on the other; the middle row is empty either way.
const std::vector<std::string> kTwoWays = {"#.", "..", ".#"};
// One answer, but each of the two lower rows fits three ways on its own.
const std::vector<std::string> kNeedsAGuess = {"....", "....", "#..#", ".##."};

struct Case {
  const char* name;
  Nonogram puzzle;
  Verdict verdict;
  std::vector<Solution> answers;  // in order
  std::vector<CellPosition> differing;
  std::vector<CellPosition> open;
};

std::vector<Case> Cases() {
  const Solution twoWaysOther = SolutionOfRows({".#", "..", "#."});
  const std::vector<CellPosition> corners = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
  std::vector<CellPosition> lowerRows;
  for (int row = 2; row < 4; ++row)
    for (int col = 0; col < 4; ++col) lowerRows.push_back({col, row});
  return {
      {"plus",
       NonogramOf(SolutionOfRows({".#.", "###", ".#."})),
       Verdict::LINE,
       {SolutionOfRows({".#.", "###", ".#."})},
       {},
       {}},
      {"no cells", Clues({}, {}), Verdict::LINE, {Solution(0, 0)}, {}, {}},
      {"rows without columns", Clues({{}, {}}, {}), Verdict::LINE, {Solution(0, 2)}, {}, {}},
      {"needs a guess",
       NonogramOf(SolutionOfRows(kNeedsAGuess)),
       Verdict::BRANCH,
       {SolutionOfRows(kNeedsAGuess)},
       {},
       lowerRows},
      {"needs a guess, no goal",
       WithoutGoal(NonogramOf(SolutionOfRows(kNeedsAGuess))),
       Verdict::BRANCH,
       {SolutionOfRows(kNeedsAGuess)},
       {},
       lowerRows},
      {"a goal that breaks the clues is not the answer",
       WithGoal(NonogramOf(SolutionOfRows(kNeedsAGuess)), SolutionOfRows({"....", "....", "....", "####"})),
       Verdict::BRANCH,
       {SolutionOfRows(kNeedsAGuess)},
       {},
       lowerRows},
      {"two ways, the goal first",
       NonogramOf(SolutionOfRows(kTwoWays)),
       Verdict::MULT,
       {SolutionOfRows(kTwoWays), twoWaysOther},
       corners,
       corners},
      {"two ways, the other as goal",
       NonogramOf(twoWaysOther),
       Verdict::MULT,
       {twoWaysOther, SolutionOfRows(kTwoWays)},
       corners,
       corners},
      {"clue longer than its line", Clues({{3}, {}}, {{1}, {}}), Verdict::NONE, {}, {}, {}},
      {"zero-length run", Clues({{0}}, {{}}), Verdict::NONE, {}, {}, {}},
      {"rows and columns disagree", Clues({{1}, {}}, {{}, {}}), Verdict::NONE, {}, {}, {}},
      {"no answer, found by search",
       Clues({{2}, {1, 1}, {2}, {1}}, {{1, 1}, {1}, {2}, {2}}),
       Verdict::NONE,
       {},
       {},
       {}},
  };
}

TEST(SolveNonogramTest, VerdictAnswersAndCells) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const SolveReport report = SolveNonogram(c.puzzle);
    EXPECT_EQ(VerdictName(report.verdict), std::string(VerdictName(c.verdict)));
    EXPECT_EQ(report.answers, c.answers);
    EXPECT_EQ(report.differing, c.differing);
    if (c.verdict != Verdict::NONE) {
      EXPECT_EQ(report.openAfterLineLogic, c.open);
    }
    EXPECT_FALSE(report.cancelled);
  }
}

// 14 x 14 noise with the first run of more than one cell in its top rows shortened by one: line
// logic and probing find no contradiction, SAT does, and the clue totals differ by one.
Nonogram NoiseWithAShortRun() {
  std::mt19937 random(9);
  Solution grid(14, 14);
  for (std::uint8_t& cell : grid.cells) cell = random() % 2;
  Nonogram puzzle = WithoutGoal(NonogramOf(grid));
  for (LineClue& clue : puzzle.rowClues)
    if (!clue.empty() && clue[0] > 1) {
      --clue[0];
      break;
    }
  return puzzle;
}

// Puzzles without an answer, each named by the first stage that sees it, and checked to be so.
TEST(SolveNonogramTest, NoAnswerAtEachStage) {
  enum Stage { kTotals, kLineLogic, kProbing, kSat };
  const struct {
    const char* name;
    Nonogram puzzle;
    Stage stage;
  } cases[] = {
      {"the totals differ", NoiseWithAShortRun(), kTotals},
      {"line logic", Clues({{3}, {1, 2}, {4}, {2}, {3, 1}}, {{2, 2}, {1, 2}, {1, 1, 1}, {3}, {2, 1}}), kLineLogic},
      {"probing", Clues({{1, 1, 1}, {2}, {1, 1}, {1, 3}, {1}}, {{1, 1}, {2}, {2, 1}, {1, 1}, {1}, {1, 1}}), kProbing},
      {"SAT",
       Clues({{2}, {4, 1, 1}, {1, 1}, {1, 1, 1}, {2, 1}, {3, 1}, {1, 1, 1}, {2, 1, 2}, {1, 1, 1}},
             {{1, 1, 1}, {1, 1, 2}, {2, 1}, {1, 2, 1}, {1, 1, 1}, {1, 1, 2}, {1, 1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
       kSat},
  };
  const SolveDeadline deadline(SolveLimits{.budget = std::chrono::hours(1)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolveReport report = SolveNonogram(c.puzzle);
    EXPECT_STREQ(VerdictName(report.verdict), "NONE");
    EXPECT_TRUE(report.answers.empty());
    GridLogic grid(c.puzzle);
    const bool lineLogicPasses = grid.Propagate(deadline);
    EXPECT_EQ(lineLogicPasses, c.stage != kLineLogic);
    if (lineLogicPasses) {
      EXPECT_EQ(Probe(grid, deadline), c.stage != kProbing);
    }
  }
}

// Totals that differ are seen before any stage that heeds the budget or the cancel flag: cancelled
// before it starts, the solve still says NONE.
TEST(SolveNonogramTest, TotalsThatDifferAreNoneAtOnce) {
  const std::atomic<bool> cancelled = true;
  const SolveReport report = SolveNonogram(NoiseWithAShortRun(), {.cancel = &cancelled});
  EXPECT_STREQ(VerdictName(report.verdict), "NONE");
  EXPECT_FALSE(report.cancelled);
}

// Line logic that looks its line solves up in a memo, one shared by the puzzles a cell flip apart
// and by a memo small enough for its slots to collide, settles the same cells with the same block
// ranges as line logic without, and a contradiction found in the memo is still one.
TEST(SolveNonogramTest, LineMemoGivesTheSolvesThemselves) {
  const SolveDeadline deadline(SolveLimits{});
  for (const std::size_t slots : {std::size_t(3), std::size_t(4096)}) {
    SCOPED_TRACE(slots);
    LineMemo memo(slots);
    std::mt19937 random(5);
    Solution grid(23, 17);
    for (std::uint8_t& cell : grid.cells) cell = random() % 3 == 0 ? 0 : 1;
    for (int flip = 0; flip < 12; ++flip) {
      grid.cells[random() % grid.cells.size()] ^= 1;
      const Nonogram puzzle = WithoutGoal(NonogramOf(grid));
      GridLogic plain(puzzle), memoised(puzzle, &memo);
      ASSERT_TRUE(plain.Propagate(deadline));
      ASSERT_TRUE(memoised.Propagate(deadline));
      EXPECT_EQ(memoised.Unknowns(), plain.Unknowns());
      for (int index = 0; index < plain.CellCount(); ++index) EXPECT_EQ(memoised.At(index), plain.At(index));
      for (int line = 0; line < plain.LineCount(); ++line) {
        const std::vector<BlockRange>& want = plain.RangesOf(line);
        const std::vector<BlockRange>& got = memoised.RangesOf(line);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t b = 0; b < want.size(); ++b) {
          EXPECT_EQ(got[b].firstStart, want[b].firstStart);
          EXPECT_EQ(got[b].lastStart, want[b].lastStart);
        }
      }
    }
    const Nonogram none = Clues({{3}, {1, 2}, {4}, {2}, {3, 1}}, {{2, 2}, {1, 2}, {1, 1, 1}, {3}, {2, 1}});
    for (int time = 0; time < 2; ++time) {
      GridLogic logic(none, &memo);
      EXPECT_FALSE(logic.Propagate(deadline)) << time;
    }
  }
}

// `side` x `side`: full rows under an empty one, and above it a diagonal pair of cells in the left
// corner and, when asked, one in the right corner. Each pair fits its lines two ways, and line logic
// settles everything else.
Solution CornerPairs(int side, bool right) {
  std::vector<std::string> rows(std::size_t(side), std::string(std::size_t(side), '#'));
  rows[0] = rows[1] = rows[2] = std::string(std::size_t(side), '.');
  rows[0][0] = rows[1][1] = '#';
  if (right) rows[0][side - 2] = rows[1][side - 1] = '#';
  return SolutionOfRows(rows);
}

std::vector<CellPosition> PairCells(int col) { return {{col, 0}, {col + 1, 0}, {col, 1}, {col + 1, 1}}; }

TEST(SolveNonogramTest, RegionsAreDecidedApart) {
  const SolveDeadline deadline(SolveLimits{});
  {
    SCOPED_TRACE("two pairs in the same two rows: two regions, and the second answer differs in both");
    const Nonogram puzzle = NonogramOf(CornerPairs(12, true));
    GridLogic grid(puzzle);
    ASSERT_TRUE(grid.Propagate(deadline));
    EXPECT_EQ(SplitRegions(grid).size(), 2u);
    const SolveReport report = SolveNonogram(puzzle);
    EXPECT_STREQ(VerdictName(report.verdict), "MULT");
    std::vector<CellPosition> both = PairCells(0);
    for (const CellPosition cell : PairCells(10)) both.push_back(cell);
    std::sort(both.begin(), both.end(),
              [](CellPosition a, CellPosition b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });
    EXPECT_EQ(report.differing, both);
    ASSERT_EQ(report.answers.size(), 2u);
    EXPECT_TRUE(Satisfies(puzzle, report.answers[1]));
  }
  {
    SCOPED_TRACE("one pair in a large settled grid: only its cells and their blocks' starts are encoded");
    const Nonogram puzzle = NonogramOf(CornerPairs(60, false));
    GridLogic grid(puzzle);
    ASSERT_TRUE(grid.Propagate(deadline));
    const std::vector<Region> regions = SplitRegions(grid);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(SatVariableCount(grid, regions[0]), 4 + 4);  // each of the four lines' block has two starts
    const SolveReport report = SolveNonogram(puzzle);
    EXPECT_STREQ(VerdictName(report.verdict), "MULT");
    EXPECT_EQ(report.differing, PairCells(0));
  }
}

// Where regions are too large to encode, another answer is looked for near the goal, one window at a time.
TEST(SolveNonogramTest, NearbyAnswerDiffersInOneWindowOnly) {
  const SolveDeadline deadline(SolveLimits{});
  const Solution pairs = CornerPairs(40, true);
  const Nonogram puzzle = NonogramOf(pairs);
  GridLogic grid(puzzle);
  ASSERT_TRUE(grid.Propagate(deadline));
  const int unknowns = grid.Unknowns();
  const std::optional<Solution> other = NearbyAnswer(grid, pairs, deadline);
  ASSERT_TRUE(other.has_value());
  Solution firstPairTurned = pairs;
  for (const CellPosition cell : PairCells(0)) firstPairTurned.At(cell.col, cell.row) ^= 1;
  EXPECT_EQ(*other, firstPairTurned) << "the first window's pair alone";
  EXPECT_EQ(grid.Unknowns(), unknowns) << "the grid left at its root";

  const Solution unique = SolutionOfRows(kNeedsAGuess);
  const Nonogram uniquePuzzle = NonogramOf(unique);
  GridLogic uniqueGrid(uniquePuzzle);
  ASSERT_TRUE(uniqueGrid.Propagate(deadline));
  EXPECT_FALSE(NearbyAnswer(uniqueGrid, unique, deadline).has_value());
}

TEST(SolveNonogramTest, WithoutAGoalTwoAnswersThatBothFit) {
  const Nonogram puzzle = WithoutGoal(NonogramOf(SolutionOfRows(kTwoWays)));
  const SolveReport report = SolveNonogram(puzzle);
  ASSERT_EQ(report.verdict, Verdict::MULT);
  ASSERT_EQ(report.answers.size(), 2u);
  EXPECT_TRUE(Satisfies(puzzle, report.answers[0]));
  EXPECT_TRUE(Satisfies(puzzle, report.answers[1]));
  EXPECT_EQ(report.differing, (std::vector<CellPosition>{{0, 0}, {1, 0}, {0, 2}, {1, 2}}));
}

TEST(SolveNonogramTest, VerdictNames) {
  EXPECT_STREQ(VerdictName(Verdict::LINE), "LINE");
  EXPECT_STREQ(VerdictName(Verdict::BRANCH), "BRANCH");
  EXPECT_STREQ(VerdictName(Verdict::MULT), "MULT");
  EXPECT_STREQ(VerdictName(Verdict::NONE), "NONE");
  EXPECT_STREQ(VerdictName(Verdict::UNKNOWN), "UNKNOWN");
}

// The survey puzzles and their published verdicts; each goal must be the answer found.
TEST(SolveNonogramTest, SurveyPuzzlesGetTheirPublishedVerdicts) {
  const std::filesystem::path folder = TALVEK_NONOGRAM_DIR;
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no puzzles at " << folder;
  const std::pair<const char*, Verdict> cases[] = {
      {"webpbn-00001-dancer.non", Verdict::LINE}, {"webpbn-00006-cat.non", Verdict::LINE},
      {"webpbn-00016-knot.non", Verdict::LINE},   {"webpbn-00021-skid.non", Verdict::LINE},
      {"webpbn-00023-edge.non", Verdict::BRANCH}, {"webpbn-00027-bucks.non", Verdict::BRANCH},
      {"webpbn-00065-mum.non", Verdict::BRANCH},  {"webpbn-00436-petroglyph.non", Verdict::BRANCH},
      {"webpbn-00529-swing.non", Verdict::LINE},  {"webpbn-06574-forever.non", Verdict::BRANCH},
  };
  for (const auto& [name, verdict] : cases) {
    SCOPED_TRACE(name);
    const Nonogram puzzle = ReadPuzzleFile(folder / name);
    ASSERT_TRUE(puzzle.goal.has_value());
    // Without the goal the solver must find it; with it, show that no other answer exists.
    for (const Nonogram& asked : {WithoutGoal(puzzle), puzzle}) {
      const SolveReport report = SolveNonogram(asked);
      EXPECT_STREQ(VerdictName(report.verdict), VerdictName(verdict));
      ASSERT_EQ(report.answers.size(), 1u);
      EXPECT_EQ(report.answers[0], *puzzle.goal);
      EXPECT_EQ(report.openAfterLineLogic.empty(), verdict == Verdict::LINE);
    }
  }
}

// Search and SAT against every grid of 4 x 3: the same number of answers (up to two) as there are
// grids with those clues, each answer fitting, none equal to the goal when one is given.
TEST(SolveNonogramTest, SearchAndSatCountAnswersLikeAllGridsDo) {
  const auto gridOf = [](unsigned bits) {
    Solution grid(4, 3);
    for (int i = 0; i < 12; ++i) grid.cells[std::size_t(i)] = bits >> i & 1u;
    return grid;
  };
  std::map<std::pair<std::vector<LineClue>, std::vector<LineClue>>, int> grids;
  for (unsigned bits = 0; bits < (1u << 12); ++bits) {
    const Nonogram puzzle = NonogramOf(gridOf(bits));
    ++grids[{puzzle.rowClues, puzzle.colClues}];
  }
  const SolveDeadline deadline(SolveLimits{});
  for (unsigned bits = 0; bits < (1u << 12); bits += 5) {
    const Solution goal = gridOf(bits);
    const Nonogram puzzle = NonogramOf(goal);
    const int count = grids[{puzzle.rowClues, puzzle.colClues}];
    for (const Solution* avoided : {static_cast<const Solution*>(nullptr), &goal}) {
      GridLogic grid(puzzle);
      ASSERT_TRUE(grid.Propagate(deadline));
      const std::size_t expected = std::size_t(avoided != nullptr ? std::min(count - 1, 1) : std::min(count, 2));
      for (const auto& answers :
           {SearchAnswers(grid, avoided, deadline), SatAnswers(grid, SplitRegions(grid), avoided, deadline)}) {
        ASSERT_EQ(answers.size(), expected) << bits;
        for (const Solution& answer : answers) {
          EXPECT_TRUE(Satisfies(puzzle, answer)) << bits;
          EXPECT_TRUE(avoided == nullptr || answer != *avoided) << bits;
        }
      }
    }
  }
}

// Noise at the largest size: line logic stalls early and probing a million cells takes long.
Nonogram LargeNoise() {
  std::mt19937 random(11);
  Solution grid(1001, 1001);
  for (std::uint8_t& cell : grid.cells) cell = random() % 2;
  return NonogramOf(grid);
}

TEST(SolveNonogramTest, BudgetSpentGivesUnknown) {
  const SolveReport report = SolveNonogram(LargeNoise(), {.budget = std::chrono::milliseconds(50)});
  EXPECT_EQ(report.verdict, Verdict::UNKNOWN);
  EXPECT_FALSE(report.cancelled);
  EXPECT_TRUE(report.answers.empty());
}

// A budget spent before the first line is solved stops even a puzzle of a few lines.
TEST(SolveNonogramTest, BudgetStopsEvenAFewLines) {
  const SolveReport report =
      SolveNonogram(NonogramOf(SolutionOfRows(kTwoWays)), {.budget = std::chrono::milliseconds(0)});
  EXPECT_EQ(report.verdict, Verdict::UNKNOWN);
  EXPECT_FALSE(report.cancelled);
}

TEST(SolveNonogramTest, CancelFromAnotherThreadGivesUnknown) {
  const Nonogram puzzle = LargeNoise();
  std::atomic<bool> cancel = false;
  SolveReport report;
  std::thread solving([&] { report = SolveNonogram(puzzle, {.budget = std::chrono::hours(1), .cancel = &cancel}); });
  cancel = true;
  solving.join();
  EXPECT_EQ(report.verdict, Verdict::UNKNOWN);
  EXPECT_TRUE(report.cancelled);
}

}  // namespace
}  // namespace talvek
