#include "LineSolver.h"

#include <algorithm>
#include <climits>

namespace talvek {

bool PackedRanges(std::span<const int> clue, int length, std::span<BlockRange> ranges) {
  const int k = int(clue.size());
  long long used = 0;  // the cells the blocks and one gap between each two need
  for (int b = 0; b < k; ++b) {
    if (clue[b] <= 0) return false;
    used += clue[b] + (b > 0 ? 1 : 0);
  }
  if (used > length) return false;
  const int slack = length - int(used);
  int start = 0;
  for (int b = 0; b < k; ++b) {
    ranges[b] = {start, start + slack};
    start += clue[b] + 1;
  }
  return true;
}

bool LineSolver::Solve(std::span<const int> clue, std::span<Cell> line) {
  packed_.resize(clue.size());
  return PackedRanges(clue, int(line.size()), packed_) && Solve(clue, line, packed_);
}

inline bool LineSolver::CanFill(int from, int to) const { return emptiesBefore_[to] == emptiesBefore_[from]; }

inline bool LineSolver::Before(int b, int i) const {
  return i >= low_[b] && i <= high_[b] && before_[std::size_t(b) * std::size_t(stride_) + std::size_t(i)] != 0;
}

inline bool LineSolver::After(int b, int i) const {
  return i >= low_[b] && i <= high_[b] && after_[std::size_t(b) * std::size_t(stride_) + std::size_t(i)] != 0;
}

bool LineSolver::Solve(std::span<const int> clue, std::span<Cell> line, std::span<BlockRange> ranges) {
  if (!Prepare(clue, line, ranges) || !FitsBefore(clue, line, ranges)) return false;
  ArrangeAfter(clue, line, ranges);
  const int n = int(line.size());
  int covering = 0;
  for (int j = 0; j < n; ++j) {
    covering += coverStarts_[j];
    if (line[j] != Cell::Unknown) continue;
    if (covering == 0)
      line[j] = Cell::Empty;
    else if (mayBeEmpty_[j] == 0)
      line[j] = Cell::Filled;
  }
  std::copy(narrowed_.begin(), narrowed_.end(), ranges.begin());
  return true;
}

bool LineSolver::Prepare(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges) {
  const int n = int(line.size());
  const int k = int(clue.size());
  for (int b = 0; b < k; ++b) {
    const BlockRange r = ranges[b];
    if (r.firstStart < 0 || r.firstStart > r.lastStart || r.lastStart + clue[b] > n) return false;
    if (b > 0 && r.firstStart < ranges[b - 1].firstStart + clue[b - 1] + 1) return false;
  }
  emptiesBefore_.resize(std::size_t(n) + 1);
  emptiesBefore_[0] = 0;
  for (int i = 0; i < n; ++i) emptiesBefore_[i + 1] = emptiesBefore_[i] + (line[i] == Cell::Empty ? 1 : 0);
  // The window of both tables for block b: outside it no arrangement passes.
  low_.resize(std::size_t(k) + 1);
  high_.resize(std::size_t(k) + 1);
  for (int b = 0; b <= k; ++b) {
    low_[b] = b == 0 ? 0 : ranges[b - 1].firstStart + clue[b - 1];
    high_[b] = b < k ? ranges[b].lastStart : n;
  }
  stride_ = n + 1;
  before_.resize(std::size_t(k + 1) * std::size_t(stride_));
  after_.resize(before_.size());
  coverStarts_.assign(std::size_t(n) + 1, 0);
  mayBeEmpty_.assign(std::size_t(n), 0);
  narrowed_.resize(std::size_t(k));
  return true;
}

bool LineSolver::FitsBefore(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges) {
  const int n = int(line.size());
  const int k = int(clue.size());
  for (int b = 0; b <= k; ++b) {
    const int low = low_[b], high = high_[b];
    std::uint8_t* row = &before_[std::size_t(b) * std::size_t(stride_)];
    for (int i = low; i <= high; ++i) {
      bool fits = (b == 0 && i == 0) || (i > low && line[i - 1] != Cell::Filled && row[i - 1] != 0);
      if (!fits && b > 0) {  // block b - 1 ends at i
        const int s = i - clue[b - 1];
        fits = s >= ranges[b - 1].firstStart && s <= ranges[b - 1].lastStart && CanFill(s, i) &&
               (s == 0 ? b == 1 : line[s - 1] != Cell::Filled && Before(b - 1, s - 1));
      }
      row[i] = fits ? 1 : 0;
    }
  }
  return Before(k, n);
}

// From the right: which placements of blocks b.. fit, and with the table from the left, which
// cells some arrangement leaves empty and where each block can start.
void LineSolver::ArrangeAfter(std::span<const int> clue, std::span<const Cell> line,
                              std::span<const BlockRange> ranges) {
  const int n = int(line.size());
  const int k = int(clue.size());
  for (int b = k; b >= 0; --b) {
    const int low = low_[b], high = high_[b];
    const std::uint8_t* left = &before_[std::size_t(b) * std::size_t(stride_)];
    std::uint8_t* row = &after_[std::size_t(b) * std::size_t(stride_)];
    int first = INT_MAX, last = -1;
    for (int i = high; i >= low; --i) {
      const bool empty = (b == k && i == n) || (i < n && line[i] != Cell::Filled && i < high && row[i + 1] != 0);
      if (empty && i < n && left[i] != 0) mayBeEmpty_[i] = 1;
      bool starts = false;
      if (b < k && i >= ranges[b].firstStart) {  // block b starts at i
        const int end = i + clue[b];
        starts = CanFill(i, end) && (end == n ? b == k - 1 : line[end] != Cell::Filled && After(b + 1, end + 1));
        if (starts && (i == 0 ? b == 0 : line[i - 1] != Cell::Filled && i - 1 >= low && left[i - 1] != 0)) {
          ++coverStarts_[i];
          --coverStarts_[end];
          first = i;
          last = std::max(last, i);
        }
      }
      row[i] = empty || starts ? 1 : 0;
    }
    if (b < k) narrowed_[b] = {first, last};
  }
}

}  // namespace talvek
