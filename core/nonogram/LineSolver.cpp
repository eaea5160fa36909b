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

bool LineSolver::Solve(std::span<const int> clue, std::span<Cell> line, std::span<BlockRange> ranges) {
  if (!Fits(clue, line, ranges)) return false;
  Narrow(clue, line, ranges);
  return true;
}

bool LineSolver::CanFill(int from, int to) const { return emptiesBefore_[to] == emptiesBefore_[from]; }

bool LineSolver::Before(int b, int i) const {
  return i >= low_[b] && i <= high_[b] && before_[std::size_t(b) * std::size_t(stride_) + std::size_t(i)] != 0;
}

bool LineSolver::After(int b, int i) const {
  return i >= AfterLow(b) && i <= high_[b] && after_[std::size_t(b) * std::size_t(stride_) + std::size_t(i)] != 0;
}

int LineSolver::AfterLow(int b) const { return b == 0 ? 0 : low_[b] + 1; }

bool LineSolver::Fits(std::span<const int> clue, std::span<const Cell> line, std::span<const BlockRange> ranges) {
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
  // The windows of the two tables: outside them no arrangement passes.
  low_.resize(std::size_t(k) + 1);
  high_.resize(std::size_t(k) + 1);
  for (int b = 0; b <= k; ++b) {
    low_[b] = b == 0 ? 0 : ranges[b - 1].firstStart + clue[b - 1];
    high_[b] = b < k ? ranges[b].lastStart : n;
  }
  stride_ = n + 2;
  before_.resize(std::size_t(k + 1) * std::size_t(stride_));
  after_.resize(before_.size());

  for (int b = 0; b <= k; ++b) {
    const int low = low_[b], high = high_[b];
    std::uint8_t* row = &before_[b * stride_];
    for (int i = low; i <= high; ++i) {
      bool fits = b == 0 && i == 0;
      if (!fits && i > low && line[i - 1] != Cell::Filled) fits = row[i - 1] != 0;
      if (!fits && b > 0) {  // block b - 1 ends at i
        const int s = i - clue[b - 1];
        fits = s >= ranges[b - 1].firstStart && s <= ranges[b - 1].lastStart && CanFill(s, i) &&
               (s == 0 ? b == 1 : line[s - 1] != Cell::Filled && Before(b - 1, s - 1));
      }
      row[i] = fits ? 1 : 0;
    }
  }
  if (!Before(k, n)) return false;

  for (int b = k; b >= 0; --b) {
    const int low = AfterLow(b), high = high_[b];
    std::uint8_t* row = &after_[b * stride_];
    for (int i = high; i >= low; --i) {
      bool fits = b == k && i == n;
      if (!fits && i < n && line[i] != Cell::Filled) fits = i + 1 <= high && row[i + 1] != 0;
      if (!fits && b < k) {  // block b starts at i
        const int end = i + clue[b];
        fits = i >= ranges[b].firstStart && i <= ranges[b].lastStart && CanFill(i, end) &&
               (end == n ? b == k - 1 : line[end] != Cell::Filled && After(b + 1, end + 1));
      }
      row[i] = fits ? 1 : 0;
    }
  }
  return true;
}

void LineSolver::Narrow(std::span<const int> clue, std::span<Cell> line, std::span<BlockRange> ranges) {
  const int n = int(line.size());
  const int k = int(clue.size());

  coverStarts_.assign(std::size_t(n) + 1, 0);
  mayBeEmpty_.assign(std::size_t(n), 0);
  // Empty cells first: they read the windows as they were.
  for (int b = 0; b <= k; ++b) {
    const int high = std::min(high_[b], n - 1);
    for (int j = low_[b]; j <= high; ++j)
      if (line[j] != Cell::Filled && Before(b, j) && After(b, j + 1)) mayBeEmpty_[j] = 1;
  }
  narrowed_.resize(ranges.size());
  for (int b = 0; b < k; ++b) {
    int first = INT_MAX, last = -1;
    for (int s = ranges[b].firstStart; s <= ranges[b].lastStart; ++s) {
      const int end = s + clue[b];
      const bool placed = CanFill(s, end) && (s == 0 ? b == 0 : line[s - 1] != Cell::Filled && Before(b, s - 1)) &&
                          (end == n ? b == k - 1 : line[end] != Cell::Filled && After(b + 1, end + 1));
      if (!placed) continue;
      ++coverStarts_[s];
      --coverStarts_[end];
      first = std::min(first, s);
      last = s;
    }
    narrowed_[b] = {first, last};
  }
  std::copy(narrowed_.begin(), narrowed_.end(), ranges.begin());
  int covering = 0;
  for (int j = 0; j < n; ++j) {
    covering += coverStarts_[j];
    if (line[j] != Cell::Unknown) continue;
    if (covering == 0)
      line[j] = Cell::Empty;
    else if (mayBeEmpty_[j] == 0)
      line[j] = Cell::Filled;
  }
}

}  // namespace talvek
