#include "simd/VectorUnit.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "simd/BitCount.h"

namespace talvek {

namespace {

std::atomic<VectorUnit>& Chosen() {
  static std::atomic<VectorUnit> chosen{UsableVectorUnits().back()};
  return chosen;
}

}  // namespace

std::vector<VectorUnit> UsableVectorUnits() {
  std::vector<VectorUnit> units{VectorUnit::Portable};
#ifdef TALVEK_HAS_SSE2
  units.push_back(VectorUnit::Sse2);
#endif
#ifdef TALVEK_HAS_AVX2
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) units.push_back(VectorUnit::Avx2);
#endif
  return units;
}

#ifdef TALVEK_POPCNT_AT_RUN_TIME
bool HasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}
#endif

VectorUnit ActiveVectorUnit() { return Chosen().load(std::memory_order_relaxed); }

void UseVectorUnit(VectorUnit unit) {
  const std::vector<VectorUnit> usable = UsableVectorUnits();
  if (std::find(usable.begin(), usable.end(), unit) == usable.end())
    throw std::invalid_argument("this machine cannot run that vector unit");
  Chosen().store(unit, std::memory_order_relaxed);
}

}  // namespace talvek
