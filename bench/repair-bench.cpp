// The repair's benchmark: puzzles made from thresholded, noisy and dithered pictures at
// coefficients 4, 8 and 16, each MULT or BRANCH one repaired with the picture's costs and, for
// comparison, by the plain greedy that flips the one open cell leaving the fewest open, until
// logic alone solves the puzzle.
//
//   talvek-repair-bench     prints NAME,COLSxROWS,VERDICT,CELLS, then for ours and the greedy
//                           VERDICT,FLIPS,COST,SECONDS, per puzzle

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchPictures.h"
#include "nonogram/PuzzleSolver.h"
#include "nonogram/SolveDeadline.h"
#include "puzzle/ConvertPicture.h"
#include "repair/FlippedPuzzle.h"
#include "repair/PuzzleRepair.h"

namespace {

using namespace talvek;
using namespace talvek::bench;

// Ours and the greedy's; the greedy, which tries every open cell each time, runs out of it on the
// noisiest puzzles.
constexpr std::chrono::seconds kBudget{30};

struct Puzzle {
  std::string name;
  Solution grid;
  std::vector<float> costs;
};

// Cells of k x k pixels by the converter's own rule, and what flipping each costs.
Puzzle Cells(const std::string& name, const Pixels& white, int k) {
  Puzzle puzzle{name, Solution(int(white[0].size()) / k, int(white.size()) / k), {}};
  for (int row = 0; row < puzzle.grid.rows; ++row)
    for (int col = 0; col < puzzle.grid.cols; ++col) {
      std::uint32_t whites = 0;
      for (int y = 0; y < k; ++y)
        for (int x = 0; x < k; ++x) whites += white[row * k + y][col * k + x] ? 1 : 0;
      puzzle.grid.At(col, row) = IsCellFilled(whites, k) ? 1 : 0;
      puzzle.costs.push_back(FlipCost(whites, k));
    }
  return puzzle;
}

// Each kind of picture at each coefficient, for puzzles of each size: the speckles as large as a
// cell and the dots a quarter of one, so that they survive the averaging at every coefficient.
std::vector<Puzzle> Puzzles() {
  std::vector<Puzzle> puzzles;
  std::uint64_t seed = 40;
  for (const auto& [cols, rows] : {std::pair{30, 30}, std::pair{60, 50}, std::pair{100, 100}, std::pair{120, 100}})
    for (const int k : {4, 8, 16}) {
      const GreyPicture grey(cols * k, rows * k, 6, ++seed);
      const std::pair<const char*, Pixels> kinds[] = {{"shapes", Threshold(grey)},
                                                      {"noisy", Specks(Threshold(grey), k, 0.03, seed)},
                                                      {"dithered", Dithered(grey, k / 4)}};
      for (const auto& [kind, white] : kinds)
        puzzles.push_back(Cells(
            std::string(kind) + "-" + std::to_string(cols) + "x" + std::to_string(rows) + "-k" + std::to_string(k),
            white, k));
    }
  return puzzles;
}

struct Outcome {
  bool line = false;
  int flips = 0;
  double cost = 0;
  double seconds = 0;
};

// Flips the open cell that leaves the fewest cells open, again and again, costs aside.
Outcome Greedy(const Puzzle& puzzle) {
  const SolveDeadline deadline({.budget = kBudget});
  Outcome outcome;
  try {
    FlippedPuzzle flipped(puzzle.grid);
    for (std::vector<int> open = flipped.OpenCells(deadline); !open.empty(); open = flipped.OpenCells(deadline)) {
      int best = -1, fewest = 0;
      for (const int cell : open) {
        flipped.Flip(cell);
        const int left = flipped.OpenCount(deadline);
        flipped.Flip(cell);
        if (best < 0 || left < fewest) best = cell, fewest = left;
      }
      flipped.Flip(best);
      ++outcome.flips;
      outcome.cost += puzzle.costs[std::size_t(best)];
    }
    outcome.line = SolveNonogram(NonogramOf(flipped.Grid())).verdict == Verdict::LINE;
  } catch (const SolveStopped&) {
  }
  outcome.seconds = deadline.Seconds();
  return outcome;
}

Outcome Ours(const Puzzle& puzzle) {
  const RepairReport report = RepairPuzzle(puzzle.grid, puzzle.costs, {.budget = kBudget});
  return {report.verdict == Verdict::LINE, int(report.flips.size()), report.cost, report.seconds};
}

void Print(const Outcome& outcome) {
  std::printf(",%s,%d,%.3f,%.3f", outcome.line ? "LINE" : "UNKNOWN", outcome.flips, outcome.cost, outcome.seconds);
}

}  // namespace

int main() {
  for (const Puzzle& puzzle : Puzzles()) {
    const Verdict verdict = SolveNonogram(NonogramOf(puzzle.grid)).verdict;
    std::printf("%s,%dx%d,%s,%zu", puzzle.name.c_str(), puzzle.grid.cols, puzzle.grid.rows, VerdictName(verdict),
                puzzle.grid.cells.size());
    if (verdict == Verdict::MULT || verdict == Verdict::BRANCH) {
      Print(Ours(puzzle));
      Print(Greedy(puzzle));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
