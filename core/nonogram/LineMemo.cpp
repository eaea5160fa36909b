#include "nonogram/LineMemo.h"

#include <algorithm>

namespace talvek {

LineMemo::LineMemo(std::size_t slots) : entries_(std::max<std::size_t>(slots, 1)) {}

std::size_t LineMemo::SlotOf(std::span<const int> clue, int length, std::span<const LineWord> state) const {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull * std::uint64_t(length + 1);
  for (const int run : clue) hash = (hash ^ std::uint64_t(run)) * 0x100000001B3ull;
  for (const LineWord word : state) hash = (hash ^ word) * 0x100000001B3ull;
  hash = (hash ^ hash >> 33) * 0xFF51AFD7ED558CCDull;  // the high cells reach the low bits too
  hash ^= hash >> 33;
  return std::size_t(hash % entries_.size());
}

bool LineMemo::Find(std::span<const int> clue, int length, std::span<const LineWord> state, std::span<LineWord> result,
                    std::span<BlockRange> ranges, bool& contradiction) const {
  const Entry& entry = entries_[SlotOf(clue, length, state)];
  if (!entry.used || entry.length != length || !std::ranges::equal(entry.clue, clue) ||
      !std::ranges::equal(entry.before, state))
    return false;
  contradiction = entry.contradiction;
  if (!contradiction) {
    std::ranges::copy(entry.after, result.begin());
    std::ranges::copy(entry.ranges, ranges.begin());
  }
  return true;
}

void LineMemo::Store(std::span<const int> clue, int length, std::span<const LineWord> before,
                     std::span<const LineWord> after, std::span<const BlockRange> ranges, bool contradiction) {
  Entry& entry = entries_[SlotOf(clue, length, before)];
  entry.used = true;
  entry.contradiction = contradiction;
  entry.length = length;
  entry.clue.assign(clue.begin(), clue.end());
  entry.before.assign(before.begin(), before.end());
  if (contradiction) {
    entry.after.clear();
    entry.ranges.clear();
  } else {
    entry.after.assign(after.begin(), after.end());
    entry.ranges.assign(ranges.begin(), ranges.end());
  }
}

}  // namespace talvek
