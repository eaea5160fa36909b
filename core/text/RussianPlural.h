#pragma once

#include <cstdint>

namespace talvek {

// Which form a Russian noun takes after `count`: "1 лист", "2 листа", "5 листов".
template <typename Word>
const Word& RussianPlural(std::uint64_t count, const Word& one, const Word& few, const Word& many) {
  const std::uint64_t last = count % 10, lastTwo = count % 100;
  if (last == 1 && lastTwo != 11) return one;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return few;
  return many;
}

}  // namespace talvek
