#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "nonogram/LineSolver.h"
#include "nonogram/Nonogram.h"

namespace talvek {
namespace {

using Line = std::vector<Cell>;

std::string Text(const Line& line) {
  std::string text;
  for (const Cell cell : line) text += cell == Cell::Filled ? '#' : cell == Cell::Empty ? '.' : '?';
  return text;
}

std::string Text(const LineClue& clue) {
  std::string text;
  for (const int run : clue) text += std::to_string(run) + ' ';
  return text;
}

// A line as the solver's sets of words, and back.
struct Words {
  std::vector<LineWord> filled, empty;
  bool operator==(const Words&) const = default;
};

Words WordsOf(const Line& line) {
  const int length = int(line.size());
  Words words{std::vector<LineWord>(std::size_t(LineWords(length))),
              std::vector<LineWord>(std::size_t(LineWords(length)))};
  for (int i = 0; i < length; ++i) {
    if (line[std::size_t(i)] == Cell::Filled) words.filled[std::size_t(i / 64)] |= LineWord(1) << (i % 64);
    if (line[std::size_t(i)] == Cell::Empty) words.empty[std::size_t(i / 64)] |= LineWord(1) << (i % 64);
  }
  return words;
}

// False when the solver finds no arrangement; it must then leave the words as they were.
bool Solve(LineSolver& solver, const LineClue& clue, Line& line, std::vector<BlockRange>& ranges) {
  Words words = WordsOf(line);
  if (!solver.Solve(clue, {int(line.size()), words.filled, words.empty}, ranges)) {
    EXPECT_EQ(words, WordsOf(line));
    return false;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool filled = (words.filled[i / 64] >> (i % 64) & 1u) != 0,
               empty = (words.empty[i / 64] >> (i % 64) & 1u) != 0;
    EXPECT_FALSE(filled && empty) << "cell " << i;
    line[i] = filled ? Cell::Filled : empty ? Cell::Empty : Cell::Unknown;
  }
  EXPECT_EQ(WordsOf(line), words) << "a cell past the end";
  return true;
}

// Bit i of `bits` is cell i.
LineClue RunsOfBits(unsigned bits, int length, std::vector<int>* starts) {
  LineClue runs;
  for (int i = 0; i < length; ++i) {
    if (!(bits >> i & 1u)) continue;
    if (i == 0 || !(bits >> (i - 1) & 1u)) {
      runs.push_back(0);
      starts->push_back(i);
    }
    ++runs.back();
  }
  return runs;
}

// What all full lines with the clue that agree with the known cells have in common.
struct Expected {
  unsigned anyFilled = 0, allFilled = ~0u;
  int arrangements = 0;
  std::vector<BlockRange> ranges;
};

struct Arrangement {
  unsigned bits;
  int clue;  // index into the clue list
  std::vector<int> starts;
};

Line PartialLine(int length, std::mt19937& random, long long index, bool every) {
  Line line(std::size_t(length), Cell::Unknown);
  for (int i = 0; i < length; ++i) {
    const long long digit = every ? index % 3 : random() % 3;
    index /= 3;
    line[std::size_t(i)] = Cell(digit);
  }
  return line;
}

// Every partial line (or a sample of them) against every clue that fits its length, and a few that do not.
TEST(LineSolverTest, FindsExactlyWhatEveryArrangementAgreesOn) {
  struct Case {
    int length;
    int sampledPartials;  // 0: all of them
  };
  const Case cases[] = {{0, 0}, {1, 0},   {2, 0},   {3, 0},   {4, 0},   {5, 0},
                        {6, 0}, {7, 600}, {8, 400}, {9, 300}, {10, 300}};
  std::mt19937 random(7);
  LineSolver solver;
  for (const auto& [length, sampled] : cases) {
    std::map<LineClue, int> clueIndex;
    std::vector<LineClue> clues;
    std::vector<Arrangement> arrangements;
    for (unsigned bits = 0; bits < (1u << length); ++bits) {
      std::vector<int> starts;
      const LineClue clue = RunsOfBits(bits, length, &starts);
      const auto [it, added] = clueIndex.emplace(clue, int(clues.size()));
      if (added) clues.push_back(clue);
      arrangements.push_back({bits, it->second, starts});
    }
    const int fitting = int(clues.size());
    clues.push_back({length + 1});
    if (length >= 2) clues.push_back({1, length - 1});

    long long partials = 1;
    for (int i = 0; i < length; ++i) partials *= 3;
    if (sampled > 0) partials = sampled;
    for (long long p = 0; p < partials; ++p) {
      const Line partial = PartialLine(length, random, p, sampled == 0);
      unsigned knownMask = 0, filledMask = 0;
      for (int i = 0; i < length; ++i) {
        if (partial[std::size_t(i)] != Cell::Unknown) knownMask |= 1u << i;
        if (partial[std::size_t(i)] == Cell::Filled) filledMask |= 1u << i;
      }
      std::vector<Expected> expected(clues.size());
      for (const Arrangement& a : arrangements) {
        if ((a.bits & knownMask) != filledMask) continue;
        Expected& e = expected[std::size_t(a.clue)];
        e.anyFilled |= a.bits;
        e.allFilled &= a.bits;
        if (e.arrangements++ == 0) e.ranges.assign(a.starts.size(), {INT_MAX, -1});
        for (std::size_t b = 0; b < a.starts.size(); ++b)
          e.ranges[b] = {std::min(e.ranges[b].firstStart, a.starts[b]), std::max(e.ranges[b].lastStart, a.starts[b])};
      }
      for (std::size_t c = 0; c < clues.size(); ++c) {
        const LineClue& clue = clues[c];
        const Expected& e = expected[c];
        SCOPED_TRACE("clue " + Text(clue) + "over " + Text(partial));
        std::vector<BlockRange> ranges(clue.size());
        const bool packed = PackedRanges(clue, length, ranges);
        EXPECT_EQ(packed, int(c) < fitting);
        Line wanted = partial;
        for (int i = 0; i < length; ++i) {
          if (!(e.anyFilled >> i & 1u)) wanted[std::size_t(i)] = Cell::Empty;
          if (e.allFilled >> i & 1u) wanted[std::size_t(i)] = Cell::Filled;
        }
        // Alone, and between empty cells that put it across the machine words of a long line.
        for (const int before : {0, 60}) {
          SCOPED_TRACE("after " + std::to_string(before) + " empty cells");
          const auto padded = [before](const Line& middle) {
            Line whole(std::size_t(before), Cell::Empty);
            whole.insert(whole.end(), middle.begin(), middle.end());
            whole.insert(whole.end(), std::size_t(before), Cell::Empty);
            return whole;
          };
          Line line = padded(partial);
          const bool solved = packed && Solve(solver, clue, line, ranges);
          ASSERT_EQ(solved, e.arrangements > 0);
          if (!solved) continue;
          ASSERT_EQ(Text(line), Text(padded(wanted)));
          for (std::size_t b = 0; b < clue.size(); ++b) {
            EXPECT_EQ(ranges[b].firstStart, before + e.ranges[b].firstStart) << "block " << b;
            EXPECT_EQ(ranges[b].lastStart, before + e.ranges[b].lastStart) << "block " << b;
          }
          // The line is at its fixpoint: solving again changes nothing.
          Line again = line;
          ASSERT_TRUE(Solve(solver, clue, again, ranges));
          EXPECT_EQ(Text(again), Text(line));
        }
      }
    }
  }
}

}  // namespace
}  // namespace talvek
