#include "nonogram/LineSolver.h"

#include <climits>

#include "nonogram/LineBits.h"

namespace talvek {

namespace {

// The cells the blocks and one gap between each two need; more than any line for a run that is not positive.
long long CellsNeeded(std::span<const int> clue) {
  long long needed = 0;
  for (std::size_t b = 0; b < clue.size(); ++b) {
    if (clue[b] <= 0) return LLONG_MAX;
    needed += clue[b] + (b > 0 ? 1 : 0);
  }
  return needed;
}

}  // namespace

bool PackedRanges(std::span<const int> clue, int length, std::span<BlockRange> ranges) {
  const long long needed = CellsNeeded(clue);
  if (needed > length) return false;
  const int slack = length - int(needed);
  int start = 0;
  for (std::size_t b = 0; b < clue.size(); ++b) {
    ranges[b] = {start, start + slack};
    start += clue[b] + 1;
  }
  return true;
}

bool LineSolver::Solve(std::span<const int> clue, LineState line, std::span<BlockRange> ranges) {
  if (CellsNeeded(clue) > line.length) return false;
  const int words = LineWords(line.length);
  // Fixed word counts for the common sizes, up to 127 cells.
  if (words == 1) return SolveIn<1>(clue, line, ranges);
  if (words == 2) return SolveIn<2>(clue, line, ranges);
  return SolveIn<0>(clue, line, ranges);
}

// The dynamic programming over (position, block) from both ends, with a line's positions as bits,
// a word of them at a time: which starts of each block the cells before it allow (the pass from the
// left), which the cells after it allow (from the right), and which cells may be empty between two
// blocks either way. An arrangement uses a start exactly when both passes allow it.
template <int Fixed>
bool LineSolver::SolveIn(std::span<const int> clue, LineState line, std::span<BlockRange> ranges) {
  const LineBits<Fixed> bits(LineWords(line.length));
  const int n = line.length;
  const int k = int(clue.size());
  const std::size_t w = std::size_t(bits.Words());
  words_.resize((3 * std::size_t(k) + 12) * w);
  LineWord* next = words_.data();
  const auto take = [&](std::size_t sets) {
    LineWord* taken = next;
    next += sets * w;
    return taken;
  };
  LineWord *notFilled = take(1), *notEmpty = take(1), *mayFill = take(1), *mayEmpty = take(1);
  LineWord *from = take(1), *gap = take(1), *rightFits = take(1), *used = take(1), *scratch = take(1);
  LineWord *scratch2 = take(1), *scratch3 = take(1);
  LineWord* runs = take(std::size_t(k));      // per block: the starts where it covers no empty cell
  LineWord* leftFits = take(std::size_t(k));  // per block: the starts the cells before it allow
  // Per gap, before each block and after the last: the cells that may be empty there, as far as
  // the cells before them go.
  LineWord* leftGaps = take(std::size_t(k) + 1);
  const auto block = [w](LineWord* sets, int b) { return sets + std::size_t(b) * w; };
  for (std::size_t i = 0; i < w; ++i) {
    const LineWord cells = bits.Below(int(i), n);
    notFilled[i] = cells & ~line.filled[i];
    notEmpty[i] = cells & ~line.empty[i];
  }

  // From the left: `from` is where the next block may start, then where it may end.
  bits.Clear(from);
  bits.Set(from, 0);
  bits.FillUp(leftGaps, from, notFilled);
  bits.Up(scratch, leftGaps, 1);
  bits.Or(from, scratch);
  for (int b = 0; b < k; ++b) {
    bits.Runs(block(runs, b), notEmpty, clue[b], scratch);
    bits.And(block(leftFits, b), from, block(runs, b));
    bits.Up(from, block(leftFits, b), clue[b]);
    bits.FillUp(block(leftGaps, b + 1), from, notFilled);
    if (b + 1 < k) bits.Up(from, block(leftGaps, b + 1), 1);
  }
  // The last block ends at the end of the line, or only cells that may be empty follow it.
  if (!bits.Has(from, n) && !(n > 0 && bits.Has(block(leftGaps, k), n - 1))) return false;

  // From the right: `gap` is the cells of the gap after a block that may be empty as far as the
  // cells after them go, `from` where the block may end.
  bits.Clear(scratch);
  if (n > 0) bits.Set(scratch, n - 1);
  bits.FillDown(gap, scratch, notFilled, n, scratch2, scratch3);
  bits.Clear(mayFill);
  bits.Clear(mayEmpty);
  for (int b = k - 1; b >= -1; --b) {
    bits.OrAnd(mayEmpty, block(leftGaps, b + 1), gap);
    if (b < 0) break;
    bits.Down(from, gap, clue[b]);
    if (b == k - 1) bits.Set(from, n - clue[b]);  // the last block may end the line
    bits.And(rightFits, from, block(runs, b));
    bits.And(used, rightFits, block(leftFits, b));
    ranges[b] = {bits.Lowest(used), bits.Highest(used)};
    bits.Spread(scratch, used, clue[b], scratch2);
    bits.Or(mayFill, scratch);
    bits.Down(scratch, rightFits, 1);
    bits.FillDown(gap, scratch, notFilled, n, scratch2, scratch3);
  }
  for (std::size_t i = 0; i < w; ++i) {
    const LineWord unknown = notFilled[i] & notEmpty[i];
    line.empty[i] |= unknown & ~mayFill[i];
    line.filled[i] |= unknown & mayFill[i] & ~mayEmpty[i];
  }
  return true;
}

}  // namespace talvek
