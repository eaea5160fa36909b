#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "nonogram/LinePins.h"
#include "nonogram/LineSolver.h"
#include "nonogram/Nonogram.h"

namespace talvek {
namespace {

struct KnownLine {
  std::vector<LineWord> filled, empty;
};

bool Has(const std::vector<LineWord>& words, int i) { return (words[std::size_t(i / 64)] >> (i % 64) & 1u) != 0; }
void Toggle(std::vector<LineWord>& words, int i) { words[std::size_t(i / 64)] ^= LineWord(1) << (i % 64); }

// `line` with each cell known at random, as `known` in 4 says.
KnownLine Partly(const std::vector<std::uint8_t>& line, std::mt19937& random, unsigned known) {
  const std::size_t words = std::size_t(LineWords(int(line.size())));
  KnownLine partly{std::vector<LineWord>(words), std::vector<LineWord>(words)};
  for (int i = 0; i < int(line.size()); ++i)
    if (random() % 4 < known) Toggle(line[std::size_t(i)] ? partly.filled : partly.empty, i);
  return partly;
}

// What the pins must be: the known cells that line logic finds again once each alone is forgotten.
std::vector<LineWord> PinsBySolving(const LineClue& clue, int length, const KnownLine& line) {
  LineSolver solver;
  std::vector<BlockRange> ranges(clue.size());
  std::vector<LineWord> pins(line.filled.size(), 0);
  for (int i = 0; i < length; ++i) {
    const bool filled = Has(line.filled, i);
    if (!filled && !Has(line.empty, i)) continue;
    KnownLine forgotten = line;
    Toggle(filled ? forgotten.filled : forgotten.empty, i);
    EXPECT_TRUE(solver.Solve(clue, {length, forgotten.filled, forgotten.empty}, ranges));
    if (Has(filled ? forgotten.filled : forgotten.empty, i)) Toggle(pins, i);
  }
  return pins;
}

// Lines of every length up to 10 and a few past one word, each cell known or not at random, from
// none known to all: the pins are what the line solver finds again.
TEST(LinePinsTest, PinsWhatLineLogicFindsAgainOnceForgotten) {
  std::mt19937 random(5);
  LinePins pins;
  for (const int length : {1, 2, 3, 5, 8, 10, 63, 64, 65, 130})
    for (int sample = 0; sample < 60; ++sample) {
      std::vector<std::uint8_t> cells(std::size_t(length), 0);
      const unsigned density = 1 + unsigned(sample) % 3;  // a quarter to three quarters filled
      for (std::uint8_t& cell : cells) cell = random() % 4 < density ? 1 : 0;
      const LineClue clue = RunsOf(cells);
      const KnownLine line = Partly(cells, random, unsigned(sample) % 5);
      std::vector<LineWord> found(line.filled.size(), ~LineWord(0));
      pins.Find(clue, length, line.filled, line.empty, found);
      EXPECT_EQ(found, PinsBySolving(clue, length, line)) << "length " << length << ", sample " << sample;
    }
}

}  // namespace
}  // namespace talvek
