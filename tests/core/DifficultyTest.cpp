/*
 * Checks the level of difficulty reported for a puzzle, from whole solves down to the rules on
 * their own. Two tests pass clues to SolveNonogram and read the level from its report, where 0
 * means that no level applies. The other two skip the solver: one gives DifficultyLevel ready-made
 * work figures, the other asks OverlapSettles about clues alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nonogram/Difficulty.h"
#include "nonogram/PuzzleSolver.h"
#include "tests/support/SolutionRows.h"

namespace talvek {
namespace {

using test::SolutionOfRows;

// The clues of a grid, without the grid: the solver finds the answer itself.
Nonogram CluesOf(const std::vector<std::string>& rows) {
  Nonogram puzzle = NonogramOf(SolutionOfRows(rows));
  puzzle.goal.reset();
  return puzzle;
}

TEST(DifficultyTest, RisesWithTheReasoningEachPuzzleNeeds) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    Verdict verdict;
  } puzzles[] = {
      {"overlaps alone", {"##.#", "###.", "#.##", "####"}, Verdict::LINE},
      {"line logic", {".#.#", ".###", "###.", "#..."}, Verdict::LINE},
      {"probing", {"#..#", "#..#", "#..#", ".##."}, Verdict::BRANCH},
      {"search",
       {".##.#.#.#..#.", "#...#...#...#", "#.#......#.#.", ".#.###.##.#..", "###......####", "...#..##..#..",
        "#.###.#......", "....##..#.#.#", "......##.#.#.", ".#.#.##.##...", "##.###.#.....", "#...#.#.#....",
        "#..#..##.#..."},
       Verdict::BRANCH},
  };
  // Starting from 0 makes the first puzzle earn a real level. The table must stay in rising order,
  // since each level has to exceed the one before.
  int below = 0;
  for (const auto& puzzle : puzzles) {
    SCOPED_TRACE(puzzle.what);
    const SolveReport report = SolveNonogram(CluesOf(puzzle.rows));
    EXPECT_EQ(report.verdict, puzzle.verdict);
    EXPECT_GT(report.level, below);
    EXPECT_LE(report.level, kHardestLevel);
    EXPECT_EQ(SolveNonogram(CluesOf(puzzle.rows)).level, report.level) << "the same every time";
    below = report.level;
  }
  EXPECT_EQ(SolveNonogram(CluesOf(puzzles[0].rows)).level, kEasiestLevel);
  EXPECT_EQ(below, kHardestLevel);
}

TEST(DifficultyTest, NoLevelWithoutOneAnswer) {
  // Every row and column has the clue 1, so the other diagonal fits as well.
  EXPECT_EQ(SolveNonogram(CluesOf({"#.", ".#"})).level, 0);                  // two answers
  EXPECT_EQ(SolveNonogram(Nonogram{{}, {{1}, {}}, {{}, {}}, {}}).level, 0);  // none
}

// Neighbouring cases sit on both sides of a step: 2 and 3 passes, 8 and 9, 16 and 17, or shares of
// 0.25 and 0.26. The 9999 passes show line logic staying at 6.
TEST(DifficultyTest, LevelsOfTheWork) {
  const struct {
    SolveWork work;
    int level;
  } cases[] = {
      {{Reasoning::Overlap, 1, 0}, 1},    {{Reasoning::LineLogic, 1, 0}, 2},  {{Reasoning::LineLogic, 2, 0}, 2},
      {{Reasoning::LineLogic, 3, 0}, 3},  {{Reasoning::LineLogic, 8, 0}, 4},  {{Reasoning::LineLogic, 9, 0}, 5},
      {{Reasoning::LineLogic, 16, 0}, 5}, {{Reasoning::LineLogic, 17, 0}, 6}, {{Reasoning::LineLogic, 9999, 0}, 6},
      {{Reasoning::Probing, 0, 0.25}, 7}, {{Reasoning::Probing, 0, 0.26}, 8}, {{Reasoning::Search, 0, 0.01}, 9},
      {{Reasoning::Search, 0, 0.5}, 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DifficultyLevel(c.work), c.level)
        << int(c.work.hardest) << " " << c.work.passes << " " << c.work.openShare;
}

TEST(DifficultyTest, OverlapsSettleFullAndEmptyLinesAndLongRuns) {
  EXPECT_TRUE(OverlapSettles(CluesOf({"###", "...", "#.#"})));
  EXPECT_TRUE(OverlapSettles(CluesOf({"####", ".##.", "####"})));  // a run of 2 in 4 overlaps in the middle
  // Empty rows and columns settle eight cells, but the corner's run of 1 in 3 has no overlap
  // either way.
  EXPECT_FALSE(OverlapSettles(CluesOf({"#..", "...", "..."})));
  EXPECT_TRUE(OverlapSettles(Nonogram{}));
}

}  // namespace
}  // namespace talvek
