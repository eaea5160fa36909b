#include "nonogram/LinePins.h"

#include <algorithm>

namespace talvek {

void LinePins::FitPrefixes(std::span<const int> clue, const std::vector<std::uint8_t>& filled,
                           const std::vector<std::uint8_t>& empty, std::vector<std::uint8_t>& fits) {
  const std::size_t length = filled.size(), blocks = clue.size(), width = blocks + 1;
  fits.assign((length + 1) * width, 0);
  fits[0] = 1;
  std::size_t emptyRun = 0;  // cells up to i not known empty, ending at i
  for (std::size_t i = 1; i <= length; ++i) {
    emptyRun = empty[i - 1] ? 0 : emptyRun + 1;
    for (std::size_t b = 0; b <= blocks; ++b) {
      bool fit = !filled[i - 1] && fits[(i - 1) * width + b];
      // Or block b - 1 ends at cell i - 1, after an empty cell or at the line's start.
      if (!fit && b > 0 && std::size_t(clue[b - 1]) <= emptyRun) {
        const std::size_t start = i - std::size_t(clue[b - 1]);
        fit = start == 0 ? b == 1 : !filled[start - 1] && fits[(start - 1) * width + b - 1];
      }
      fits[i * width + b] = fit ? 1 : 0;
    }
  }
}

void LinePins::Find(std::span<const int> clue, int length, std::span<const LineWord> filled,
                    std::span<const LineWord> empty, std::span<LineWord> pinned) {
  const std::size_t n = std::size_t(length), blocks = clue.size(), width = blocks + 1;
  std::fill(pinned.begin(), pinned.end(), LineWord(0));
  const auto bit = [](std::span<const LineWord> words, std::size_t i) {
    return std::uint8_t(words[i / 64] >> (i % 64) & 1u);
  };
  filled_.resize(n);
  empty_.resize(n);
  reversedFilled_.resize(n);
  reversedEmpty_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    filled_[i] = reversedFilled_[n - 1 - i] = bit(filled, i);
    empty_[i] = reversedEmpty_[n - 1 - i] = bit(empty, i);
  }
  reversedClue_.assign(clue.rbegin(), clue.rend());
  FitPrefixes(clue, filled_, empty_, prefixes_);
  FitPrefixes(reversedClue_, reversedFilled_, reversedEmpty_, suffixes_);
  // The cells from `start` on hold the blocks from `b` on.
  const auto fitsFrom = [&](std::size_t start, std::size_t b) {
    return suffixes_[(n - start) * width + blocks - b] != 0;
  };

  // A filled cell is free when the line fits with it empty: some blocks before it, the rest after.
  for (std::size_t x = 0; x < n; ++x) {
    if (!filled_[x]) continue;
    bool free = false;
    for (std::size_t b = 0; b <= blocks && !free; ++b) free = prefixes_[x * width + b] && fitsFrom(x + 1, b);
    if (!free) pinned[x / 64] |= LineWord(1) << (x % 64);
  }
  // An empty cell is free when some block fits over it and over no other empty cell.
  emptiesBefore_.assign(n + 1, 0);
  nextEmpty_.assign(n + 1, int(n));
  for (std::size_t i = 0; i < n; ++i) emptiesBefore_[i + 1] = emptiesBefore_[i] + empty_[i];
  for (std::size_t i = n; i-- > 0;) nextEmpty_[i] = empty_[i] ? int(i) : nextEmpty_[i + 1];
  freeEmpty_.assign(n, 0);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t size = std::size_t(clue[b]);
    for (std::size_t start = 0; start + size <= n; ++start) {
      const std::size_t end = start + size;
      if (emptiesBefore_[end] - emptiesBefore_[start] != 1) continue;
      const bool before = start == 0 ? b == 0 : !filled_[start - 1] && prefixes_[(start - 1) * width + b];
      const bool after = end == n ? b + 1 == blocks : !filled_[end] && fitsFrom(end + 1, b + 1);
      if (before && after) freeEmpty_[std::size_t(nextEmpty_[start])] = 1;
    }
  }
  for (std::size_t x = 0; x < n; ++x)
    if (empty_[x] && !freeEmpty_[x]) pinned[x / 64] |= LineWord(1) << (x % 64);
}

}  // namespace talvek
