/*
 * Chooses which coefficients to try around a given one, and solves the puzzle a picture gives at
 * one of them.
 */
#include "puzzle/CoefficientScan.h"

#include <algorithm>
#include <cstdlib>

namespace talvek {

namespace {

// With 1000 x 800 pixels and 10 chosen, 4 is dropped: it is 6 away and its grid is 250 cells wide.
bool Wanted(int k, int chosen, int width, int height) {
  const int cols = width / k, rows = height / k;
  if (cols == 0 || rows == 0 || cols > MaxGridSide || rows > MaxGridSide) return false;
  return std::abs(k - chosen) <= kScanReach || (cols <= kScanGridSide && rows <= kScanGridSide);
}

}  // namespace

std::vector<int> CoefficientsAround(int chosen, int width, int height) {
  std::vector<int> coefficients;
  for (int k = MinCoefficient; k <= MaxCoefficient; ++k)
    if (Wanted(k, chosen, width, height)) coefficients.push_back(k);
  // Stable over an ascending list, so around 10 the 8 stays before the 12.
  std::stable_sort(coefficients.begin(), coefficients.end(),
                   [chosen](int a, int b) { return std::abs(a - chosen) < std::abs(b - chosen); });
  return coefficients;
}

SolveReport CheckCoefficient(int k, const std::filesystem::path& picture, const CellRule& rule,
                             const SolveLimits& limits) {
  return SolveNonogram(NonogramOf(PictureCells(k, picture, rule)), limits);
}

}  // namespace talvek
