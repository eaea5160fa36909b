#pragma once

#include <gtest/gtest.h>

#include <string>

#include "simd/VectorUnit.h"

namespace talvek::test {

inline const char* VectorUnitName(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::Portable:
      return "portable";
    case VectorUnit::Sse2:
      return "SSE2";
    case VectorUnit::Avx2:
      return "AVX2";
  }
  return "?";
}

// Runs `check` once with each vector unit this machine has, the portable one first, and
// leaves the widest one active.
template <class Check>
void ForEachVectorUnit(Check check) {
  struct Restore {
    ~Restore() { UseVectorUnit(UsableVectorUnits().back()); }
  } restore;
  for (VectorUnit unit : UsableVectorUnits()) {
    SCOPED_TRACE(std::string("vector unit ") + VectorUnitName(unit));
    UseVectorUnit(unit);
    check();
  }
}

}  // namespace talvek::test
