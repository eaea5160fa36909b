// The solver's side of the solver benchmark: writes the benchmark puzzles, and solves puzzle
// files one by one, as its own process, like the peer it is compared with.
//
//   talvek-solver-bench make FOLDER     writes the puzzles made from pictures, random and large ones as .non
//   talvek-solver-bench solve FILE...   prints NAME,COLSxROWS,VERDICT,SECONDS,LEVEL,OVERLAPSECONDS per puzzle:
//                                       the difficulty level (0 without one answer), and the time the
//                                       difficulty's own check, whether overlaps alone settle it, takes

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPictures.h"
#include "bench/SplitMix.h"
#include "formats/NonWriter.h"
#include "formats/PuzzleFileIo.h"
#include "nonogram/Difficulty.h"
#include "nonogram/PuzzleSolver.h"
#include "platform/NativeFile.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"

namespace {

using namespace talvek;
using namespace talvek::bench;
namespace fs = std::filesystem;

// Cells of k x k pixels, filled by the converter's own rule.
Solution Cells(const Pixels& white, int k) {
  Solution grid(int(white[0].size()) / k, int(white.size()) / k);
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) {
      std::uint32_t whites = 0;
      for (int y = 0; y < k; ++y)
        for (int x = 0; x < k; ++x) whites += white[row * k + y][col * k + x] ? 1 : 0;
      grid.At(col, row) = IsCellFilled(whites, k) ? 1 : 0;
    }
  return grid;
}

Solution RandomGrid(int cols, int rows, double filled, std::uint64_t seed) {
  SplitMix random(seed);
  Solution grid(cols, rows);
  for (std::uint8_t& cell : grid.cells) cell = random.Unit() < filled ? 1 : 0;
  return grid;
}

void Write(const fs::path& folder, const Nonogram& puzzle) {
  SavePuzzleBytes(folder / (puzzle.title + ".non"), NonText(puzzle));
}

void Write(const fs::path& folder, const std::string& name, const Solution& grid) {
  Write(folder, NonogramOf(grid, name));
}

// The first run of the first line from `line` on that has one, one longer.
void Lengthen(std::vector<LineClue>& clues, std::size_t line) {
  while (clues.at(line).empty()) ++line;
  ++clues[line][0];
}

// The clues of `grid` with a run of a row from `row` on one longer, and with `col` one of a column
// too, which keeps the totals equal; without a goal, as after a typing slip.
void WriteChanged(const fs::path& folder, const std::string& name, const Solution& grid, int row, int col = -1) {
  Nonogram puzzle = NonogramOf(grid, name);
  puzzle.goal.reset();
  Lengthen(puzzle.rowClues, std::size_t(row));
  if (col >= 0) Lengthen(puzzle.colClues, std::size_t(col));
  Write(folder, puzzle);
}

// A checkerboard with one cell in a hundred turned: about 500 runs in every line, little room to move.
Solution NearlyChecked(int side, std::uint64_t seed) {
  SplitMix random(seed);
  Solution grid(side, side);
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) grid.At(col, row) = ((row + col) % 2 == 0) != (random.Unit() < 0.01);
  return grid;
}

void Make(const fs::path& folder) {
  fs::create_directories(folder);
  struct Picture {
    const char* name;
    int cols, rows, k;
    char kind;  // t threshold, n noisy, d dithered
    double contrast = 1;
    double noise = 0.03;
  };
  // The dull ones, dithered at a small coefficient, give cells as mixed as noise.
  const Picture pictures[] = {
      {"shapes-30x30", 30, 30, 4, 't'},
      {"shapes-100x100", 100, 100, 4, 't'},
      {"noisy-30x30", 30, 30, 1, 'n'},
      {"noisy-60x50", 60, 50, 1, 'n'},
      {"noisy-100x100", 100, 100, 1, 'n'},
      {"dithered-30x30", 30, 30, 4, 'd'},
      {"dithered-60x50", 60, 50, 4, 'd'},
      {"dithered-100x100", 100, 100, 4, 'd'},
      {"dithered-120x100", 120, 100, 4, 'd'},
      {"dull-dithered-k2-120x100", 120, 100, 2, 'd', 0.3},
      {"dull-dithered-k3-120x100", 120, 100, 3, 'd', 0.3},
      {"dull-dithered-k4-120x100", 120, 100, 4, 'd', 0.3},
      {"dull-dithered-k2-133x133", 133, 133, 2, 'd', 0.3},
      {"dull-dithered-k2-150x150", 150, 150, 2, 'd', 0.3},
      {"dull-dithered-k3-150x150", 150, 150, 3, 'd', 0.3},
      {"dull-dithered-k4-150x150", 150, 150, 4, 'd', 0.3},
      {"dull-dithered-k2-200x200", 200, 200, 2, 'd', 0.3},
      {"dull-dithered-k4-200x200", 200, 200, 4, 'd', 0.3},
      {"noisy-k2-150x150", 150, 150, 2, 'n', 1, 0.25},
      {"noisy-k3-120x100", 120, 100, 3, 'n', 1, 0.3},
  };
  std::uint64_t seed = 1;
  for (const Picture& p : pictures) {
    const GreyPicture grey(p.cols * p.k, p.rows * p.k, 6, ++seed, p.contrast);
    const Pixels white = p.kind == 'd'   ? Dithered(grey)
                         : p.kind == 'n' ? Noisy(Threshold(grey), p.noise, seed)
                                         : Threshold(grey);
    Write(folder, p.name, Cells(white, p.k));
  }
  Write(folder, "random-15x15", RandomGrid(15, 15, 0.5, 101));
  Write(folder, "random-25x25", RandomGrid(25, 25, 0.6, 102));
  for (const int side : {30, 50, 100})
    Write(folder, "random-" + std::to_string(side) + "x" + std::to_string(side), RandomGrid(side, side, 0.5, 104));
  const Solution dithered = Cells(Dithered(GreyPicture(240, 200, 6, 8)), 4);
  WriteChanged(folder, "changed-once-60x50", dithered, 20);
  WriteChanged(folder, "changed-twice-60x50", dithered, 20, 30);
  WriteChanged(folder, "changed-twice-30x30", RandomGrid(30, 30, 0.5, 105), 10, 10);
  Write(folder, "shapes-1001x1001", Cells(Threshold(GreyPicture(1001, 1001, 60, 103)), 1));
  Write(folder, "checked-1001x1001", NearlyChecked(1001, 106));
}

int Solve(int count, char** files) {
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    try {
      const Nonogram puzzle = ReadPuzzleFile(files[i]);
      const SolveReport report = SolveNonogram(puzzle, {.budget = std::chrono::seconds(60)});
      const auto start = std::chrono::steady_clock::now();
      [[maybe_unused]] const volatile bool overlaps = OverlapSettles(puzzle);  // volatile: timed, not dropped
      const std::chrono::duration<double> overlapTime = std::chrono::steady_clock::now() - start;
      std::printf("%s,%dx%d,%s,%.6f,%d,%.6f\n", fs::path(files[i]).filename().string().c_str(), puzzle.Cols(),
                  puzzle.Rows(), VerdictName(report.verdict), report.seconds, report.level, overlapTime.count());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 3) {
    Make(argv[2]);
    return 0;
  }
  if (mode == "solve" && argc > 2) return Solve(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: talvek-solver-bench make FOLDER | solve FILE...\n");
  return 2;
}
