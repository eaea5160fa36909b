#include "LineCache.h"

#include <algorithm>

namespace talvek {

LineCache::LineCache(int longestLine, std::size_t slots)
    : width_(std::size_t(std::max(longestLine, 1))),
      slots_(std::max<std::size_t>(slots, 1)),
      cells_(std::make_unique_for_overwrite<Cell[]>(slots_.size() * 2 * width_)) {}

std::size_t LineCache::SlotOf(int line, std::span<const Cell> cells) const {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull * std::uint64_t(line + 1);
  for (const Cell cell : cells) hash = (hash ^ std::uint64_t(cell)) * 0x100000001B3ull;
  hash ^= hash >> 29;
  return std::size_t(hash % slots_.size());
}

bool LineCache::Find(int line, std::span<Cell> cells, bool& contradiction) {
  const std::size_t slot = SlotOf(line, cells);
  if (slots_[slot].line != line) return false;
  const Cell* state = &cells_[slot * 2 * width_];
  if (!std::equal(cells.begin(), cells.end(), state)) return false;
  contradiction = slots_[slot].contradiction;
  if (!contradiction) std::copy(state + width_, state + width_ + cells.size(), cells.begin());
  return true;
}

void LineCache::Store(int line, std::span<const Cell> before, std::span<const Cell> after, bool contradiction) {
  const std::size_t slot = SlotOf(line, before);
  slots_[slot] = {line, contradiction};
  Cell* state = &cells_[slot * 2 * width_];
  std::copy(before.begin(), before.end(), state);
  if (!contradiction) std::copy(after.begin(), after.end(), state + width_);
}

}  // namespace talvek
