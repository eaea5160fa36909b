// The repair's benchmark: puzzles of the kinds makers draw (outlines, lettering, scattered shapes,
// silhouettes, photographs thresholded, dithered, with noise) and real pictures from Debian's
// packages, 20 x 20 to 200 x 200 cells, each MULT, BRANCH or UNKNOWN one repaired with the picture's costs
// and, for comparison, by the plain greedy that flips the one open cell leaving the fewest open,
// until logic alone solves the puzzle.
//
//   talvek-repair-bench [--list | --no-greedy | --trace | --cancel | --only NAME]...
//       prints NAME,KIND,COLSxROWS,VERDICT,CELLS, then for ours and the greedy
//       VERDICT,FLIPS,COST,SECONDS,SHAPES_BEFORE,SHAPES_AFTER,BROKEN,ERASED,STARTED,OPEN, per puzzle
//       (VERDICT OVER: a repair of FLIPS cells, more than the repair may flip; UNKNOWN: none, OPEN
//       cells still open at best);
//       --list prints the names only, --only repairs only the puzzles named, --no-greedy leaves
//       the greedy out, --trace tells on standard error the cells still open after each flip
//       and shows the grid with the repair's flips, --cancel prints instead how long each repair
//       took to stop once cancelled (the longest of a few cancels at different times)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchPictures.h"
#include "bench/PictureKinds.h"
#include "bench/RealPictures.h"
#include "bench/ShapeFigures.h"
#include "codecs/PictureCodecs.h"
#include "nonogram/PuzzleSolver.h"
#include "nonogram/SolveDeadline.h"
#include "picture/PixelSource.h"
#include "puzzle/AutoWhiteLevel.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/GridPuzzle.h"
#include "repair/FlippedPuzzle.h"
#include "repair/OpenCellGreedy.h"
#include "repair/PuzzleRepair.h"

namespace {

using namespace talvek;
using namespace talvek::bench;

// Ours gets the tools' budget of a large puzzle; the greedy, which tries every open cell each
// time, runs out of its own on the hardest puzzles.
constexpr std::chrono::seconds kBudget{60};
constexpr std::chrono::seconds kGreedyBudget{20};

struct Puzzle {
  std::string name;
  std::string kind;
  Solution grid;
  std::vector<float> costs;
};

// Cells of k x k pixels by the converter's own rule, and what flipping each costs.
Puzzle Cells(const std::string& name, const std::string& kind, const Pixels& white, int k) {
  CellWhites whites{k, std::int32_t(white[0].size()) / k, std::int32_t(white.size()) / k, {}, FillShare()};
  Puzzle puzzle{name, kind, Solution(whites.cols, whites.rows), {}};
  for (int row = 0; row < whites.rows; ++row)
    for (int col = 0; col < whites.cols; ++col) {
      std::uint32_t count = 0;
      for (int y = 0; y < k; ++y)
        for (int x = 0; x < k; ++x) count += white[row * k + y][col * k + x] ? 1 : 0;
      whites.counts.push_back(std::uint16_t(count));
      puzzle.grid.At(col, row) = IsCellFilled(count, k) ? 1 : 0;
    }
  puzzle.costs = FlipCosts(whites);
  return puzzle;
}

std::string SizeName(int cols, int rows, int k) {
  return std::to_string(cols) + "x" + std::to_string(rows) + "-k" + std::to_string(k);
}

// The drawn kinds at each size; k 4 as makers mostly use, and 8 and 16 at the smaller sizes.
void AddDrawn(const std::set<std::string>& only, std::vector<Puzzle>& puzzles) {
  std::uint64_t seed = 40;
  const struct {
    int cols, rows, k;
  } sizes[] = {{20, 20, 4}, {30, 25, 16}, {60, 50, 8}, {60, 50, 4}, {100, 100, 4}, {120, 100, 4}, {200, 200, 4}};
  for (const auto& drawn : sizes) {
    // Plain copies: clang 14 cannot capture structured bindings in the lambdas below.
    const int cols = drawn.cols, rows = drawn.rows, k = drawn.k;
    ++seed;
    const std::string size = SizeName(cols, rows, k);
    const auto add = [&](const std::string& kind, const auto& draw) {
      const std::string name = kind + "-" + size;
      if (!only.empty() && !only.contains(name)) return;
      puzzles.push_back(Cells(name, kind, draw(), k));
    };
    const auto grey = [&] { return GreyPicture(cols * k, rows * k, 6, seed); };
    add("silhouette", [&] { return Threshold(grey()); });
    add("photo", [&] { return Threshold(GreyPicture(cols * k, rows * k, 14, seed, 0.6)); });
    add("noisy", [&] { return Specks(Threshold(grey()), k, 0.03, seed); });
    add("dithered", [&] { return Dithered(grey(), std::max(1, k / 4)); });
    for (const int thickness : {1, 2, 3})
      add("rings" + std::to_string(thickness), [&] { return Outlines(cols, rows, k, thickness, false, seed); });
    add("strokes1", [&] { return Outlines(cols, rows, k, 1, true, seed); });
    add("strokes2", [&] { return Outlines(cols, rows, k, 2, true, seed); });
    for (const int dot : {1, 2, 3})
      if (9 * dot < rows) add("letters" + std::to_string(dot), [&] { return Lettering(cols, rows, k, dot); });
    add("squares", [&] { return ScatteredSquares(cols, rows, k, 2, 0.08, seed); });
    add("dots", [&] { return ScatteredSquares(cols, rows, k, 1, 0.05, seed); });
  }
}

// Each real picture at a coefficient for each puzzle size it reaches, its long side from 40 to
// 200 cells.
void AddReal(const std::set<std::string>& only, std::vector<Puzzle>& puzzles) {
  for (const RealPicture& picture : InstalledRealPictures()) {
    const PixelSource source(picture.file, PictureCodecs());
    const int side = std::max(source.Width(), source.Height());
    std::set<int> coefficients;
    for (const int cells : {40, 120, 200})
      if (side >= cells) coefficients.insert((side + cells - 1) / cells);
    const WhiteLevel level = picture.photograph ? AutoWhiteLevel(picture.file) : WhiteLevel{};
    for (const int k : coefficients) {
      CellWhites whites;
      ConvertPicture(k, picture.file, whites, level);
      const std::string name = std::string(picture.name) + "-" + SizeName(PuzzleGrid.Cols, PuzzleGrid.Rows, k);
      if (!only.empty() && !only.contains(name)) continue;
      puzzles.push_back({name, picture.kind, SolutionOf(PuzzleGrid), FlipCosts(whites)});
    }
  }
}

struct Outcome {
  bool line = false;
  bool over = false;  // a repair found, but flipping too many cells: `flips` of them
  int open = 0;       // without a repair: the cells line logic left open at best
  int flips = 0;
  double cost = 0;
  double seconds = 0;
  Solution grid;
};

// Flips the open cell that leaves the fewest cells open, again and again, costs aside.
Outcome Greedy(const Puzzle& puzzle) {
  const SolveDeadline deadline({.budget = kGreedyBudget});
  Outcome outcome;
  try {
    FlippedPuzzle flipped(puzzle.grid);
    const std::size_t unbounded = std::numeric_limits<std::size_t>::max();
    if (const std::optional<std::vector<int>> flips = OpenCellGreedy(flipped, {}, unbounded, unbounded, deadline)) {
      outcome.flips = int(flips->size());
      for (const int cell : *flips) outcome.cost += puzzle.costs[std::size_t(cell)];
      outcome.line = SolveNonogram(NonogramOf(flipped.Grid())).verdict == Verdict::LINE;
      outcome.grid = flipped.Grid();
    }
  } catch (const SolveStopped&) {
  }
  outcome.seconds = deadline.Seconds();
  return outcome;
}

// The grid on standard error, '#' filled, '.' empty, and where `after` differs '+' for a cell
// filled by the repair and '-' for one it emptied.
void Show(const Solution& before, const Solution& after) {
  for (int row = 0; row < before.rows; ++row) {
    std::string line;
    for (int col = 0; col < before.cols; ++col) {
      const bool was = before.At(col, row) != 0, now = after.cells.empty() ? was : after.At(col, row) != 0;
      line += was == now ? (was ? '#' : '.') : (now ? '+' : '-');
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// With `trace`, standard error gets the cells still open after each flip.
Outcome Ours(const Puzzle& puzzle, bool trace) {
  RepairOptions options;
  if (trace)
    options.progress = [](const RepairProgress& progress) {
      std::fprintf(stderr, "%d open after %d flips, %.3f s\n", progress.openCells, progress.flips, progress.seconds);
    };
  const RepairReport report = RepairPuzzle(puzzle.grid, puzzle.costs, {.budget = kBudget}, options);
  return {report.verdict == Verdict::LINE,
          report.tooManyFlips > 0,
          report.openCells,
          report.tooManyFlips > 0 ? report.tooManyFlips : int(report.flips.size()),
          report.cost,
          report.seconds,
          report.repaired};
}

// How long a repair takes to stop once cancelled, after `after` of work: the window's Back waits
// that long.
double CancelSeconds(const Puzzle& puzzle, std::chrono::milliseconds after) {
  std::atomic<bool> cancel{false};
  std::thread repair([&] { RepairPuzzle(puzzle.grid, puzzle.costs, {.budget = kBudget, .cancel = &cancel}); });
  std::this_thread::sleep_for(after);
  const auto start = std::chrono::steady_clock::now();
  cancel = true;
  repair.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Print(const Puzzle& puzzle, const Outcome& outcome) {
  const ShapeFigures shapes = outcome.line ? ShapesChanged(puzzle.grid, outcome.grid) : ShapeFigures{};
  std::printf(",%s,%d,%.3f,%.3f,%d,%d,%d,%d,%d,%d",
              outcome.line   ? "LINE"
              : outcome.over ? "OVER"
                             : "UNKNOWN",
              outcome.flips, outcome.cost, outcome.seconds, shapes.before, shapes.after, shapes.broken, shapes.erased,
              shapes.started, outcome.open);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::set<std::string> only;
    bool list = false, greedy = true, trace = false, cancel = false;
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--list") {
        list = true;
      } else if (argument == "--cancel") {
        cancel = true;
      } else if (argument == "--trace") {
        trace = true;
      } else if (argument == "--no-greedy") {
        greedy = false;
      } else if (argument == "--only" && i + 1 < argc) {
        only.insert(argv[++i]);
      } else {
        std::fprintf(stderr,
                     "usage: talvek-repair-bench [--list | --no-greedy | --trace | --cancel | --only NAME]...\n");
        return 2;
      }
    }
    std::vector<Puzzle> puzzles;
    AddDrawn(only, puzzles);
    AddReal(only, puzzles);
    for (const Puzzle& puzzle : puzzles) {
      if (list) {
        std::printf("%s\n", puzzle.name.c_str());
        continue;
      }
      if (cancel) {
        double slowest = 0;
        for (const int ms : {50, 200, 500, 1000})
          slowest = std::max(slowest, CancelSeconds(puzzle, std::chrono::milliseconds(ms)));
        std::printf("%s,stopped within %.4f s of the cancel\n", puzzle.name.c_str(), slowest);
        continue;
      }
      const Verdict verdict = SolveNonogram(NonogramOf(puzzle.grid)).verdict;
      std::printf("%s,%s,%dx%d,%s,%zu", puzzle.name.c_str(), puzzle.kind.c_str(), puzzle.grid.cols, puzzle.grid.rows,
                  VerdictName(verdict), puzzle.grid.cells.size());
      // A puzzle the solver could not decide in its time is repaired too: it is rarely LINE.
      if (verdict != Verdict::LINE && verdict != Verdict::NONE) {
        const Outcome ours = Ours(puzzle, trace);
        Print(puzzle, ours);
        if (trace) Show(puzzle.grid, ours.grid);
        if (greedy) Print(puzzle, Greedy(puzzle));
      }
      std::printf("\n");
      std::fflush(stdout);
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "talvek-repair-bench: %s\n", error.what());
    return 1;
  }
}
