#include "nonogram/PuzzleLineCache.h"

#include <algorithm>

namespace talvek {

PuzzleLineCache::PuzzleLineCache(std::size_t longestState, std::size_t slots)
    : width_(std::max<std::size_t>(longestState, 1)),
      slots_(std::max<std::size_t>(slots, 1)),
      words_(std::make_unique_for_overwrite<LineWord[]>(slots_.size() * 2 * width_)) {}

std::size_t PuzzleLineCache::SlotOf(int line, std::span<const LineWord> state) const {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull * std::uint64_t(line + 1);
  for (const LineWord word : state) hash = (hash ^ word) * 0x100000001B3ull;
  hash = (hash ^ hash >> 33) * 0xFF51AFD7ED558CCDull;  // the high cells reach the low bits too
  hash ^= hash >> 33;
  return std::size_t(hash % slots_.size());
}

bool PuzzleLineCache::Find(int line, std::span<const LineWord> state, std::span<LineWord> result,
                           bool& contradiction) const {
  const std::size_t slot = SlotOf(line, state);
  if (slots_[slot].line != line) return false;
  const LineWord* stored = &words_[slot * 2 * width_];
  if (!std::equal(state.begin(), state.end(), stored)) return false;
  contradiction = slots_[slot].contradiction;
  if (!contradiction) std::copy(stored + width_, stored + width_ + state.size(), result.begin());
  return true;
}

void PuzzleLineCache::Store(int line, std::span<const LineWord> before, std::span<const LineWord> after,
                            bool contradiction) {
  const std::size_t slot = SlotOf(line, before);
  slots_[slot] = {line, contradiction};
  LineWord* stored = &words_[slot * 2 * width_];
  std::copy(before.begin(), before.end(), stored);
  if (!contradiction) std::copy(after.begin(), after.end(), stored + width_);
}

}  // namespace talvek
